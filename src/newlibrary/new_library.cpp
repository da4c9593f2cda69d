#include "new_library.h"

#include "platform/clock/clock.h"
#include "platform/db/connect_string.h"
#include "platform/db/sql.h"
#include "shared/catalogue_upkeep.h"
#include "shared/fresh_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace folivar {

namespace {

BuildStepHook& stepHook()
{
    static BuildStepHook hook;
    return hook;
}

void reached(const char* step)
{
    if (stepHook())
        stepHook()(QString::fromLatin1(step));
}

// A database file with its journal's side files.
void removeDatabaseFile(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// Where a file of the library is built before it is renamed into place.
QString partPath(const QString& path)
{
    return path + QStringLiteral(".part");
}

// Builds a database file beside its place and renames it into place only
// when it is complete; what a killed build left there is built afresh.
void buildFile(const QString& path, const std::function<void(const db::Database&)>& build)
{
    const QString part = partPath(path);
    removeDatabaseFile(part);
    try {
        db::Database db = db::Database::createFile(part);
        build(db);
        db::execute(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    } catch (...) {
        removeDatabaseFile(part);
        throw;
    }
}

void placeFile(const QString& path)
{
    removeDatabaseFile(path);
    if (!QFile::rename(partPath(path), path))
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("Cannot rename %1 to %2.").arg(partPath(path), path));
}

// The photos file, unless a whole one is there already.
bool buildPhotos(const QString& photos)
{
    if (QFileInfo::exists(photos))
        return false;
    buildFile(photos, [](const db::Database& db) { createPhotosDatabase(db); });
    reached("photos");
    return true;
}

// Statistics for the planner, of the library's own tables only: a role that
// is no superuser may analyse nothing else and would be warned of each.
void analyse(const db::Database& db)
{
    if (db.engine() == db::Engine::SQLite) {
        db::execute(db, QStringLiteral("PRAGMA optimize"));
        return;
    }
    QStringList tables;
    for (const QSqlRecord& table : db::rows(db, QStringLiteral("SELECT quote_ident(schemaname) || '.' || quote_ident(tablename) "
                                                               "FROM pg_tables WHERE schemaname = current_schema() "
                                                               "AND tableowner = current_user ORDER BY 1")))
        tables.append(table.value(0).toString());
    if (!tables.isEmpty())
        db::execute(db, QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
}

void fill(const db::Database& db, const std::optional<DemoSize>& demo)
{
    createMainDatabase(db);
    reached("schema");
    if (demo) {
        addDemoLibrary(db, *demo, clock().today());
        reached("demo");
        RefreshAllDerivedData(db);
        reached("index");
    }
    analyse(db);
    reached("analyse");
}

} // namespace

void setBuildStepHook(BuildStepHook hook)
{
    stepHook() = std::move(hook);
}

void createFileLibrary(const QString& folder, const std::optional<DemoSize>& demo)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("data")))
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("Cannot create the folder %1/data.").arg(dir.absolutePath()));
    const QString main = dir.filePath(QStringLiteral("data/Folivar.db"));
    if (QFileInfo::exists(main))
        throw db::DbError(db::ErrorClass::ExistsAlready,
                          QStringLiteral("%1 exists already; a new library needs an empty folder.").arg(QFileInfo(main).absoluteFilePath()));
    buildFile(main, [&demo](const db::Database& db) { fill(db, demo); });
    const QString photos = dir.filePath(QStringLiteral("data/Photos.db"));
    if (buildPhotos(photos))
        placeFile(photos);
    reached("photos placed");
    placeFile(main);
}

void createServerLibrary(const QString& connectString, const QString& folder, const std::optional<DemoSize>& demo)
{
    db::Database db = db::Database::openServer(db::serverAddress(db::parseConnectString(connectString)));
    // Schema, seeds and demo in one transaction: a build cut short leaves nothing.
    db::Transaction tx(db);
    if (db::scalar(db, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND tablename = 'global'")).toInt() > 0)
        throw db::DbError(db::ErrorClass::ExistsAlready, QStringLiteral("This database holds a library already."));
    fill(db, demo);
    QDir(folder).mkpath(QStringLiteral("data"));
    const QString photos = QDir(folder).filePath(QStringLiteral("data/Photos.db"));
    const bool newPhotos = buildPhotos(photos);
    tx.commit();
    reached("committed");
    if (newPhotos)
        placeFile(photos);
}

} // namespace folivar

#include "new_library.h"

#include "platform/clock/clock.h"
#include "platform/db/connect_string.h"
#include "platform/db/sql.h"
#include "shared/catalogue_upkeep.h"
#include "shared/fresh_schema.h"

#include <QDir>
#include <QFileInfo>

namespace folivar {

namespace {

void createPhotos(const QString& folder)
{
    const QString photos = QDir(folder).filePath(QStringLiteral("data/Photos.db"));
    if (QFileInfo::exists(photos))
        return;
    db::Database db = db::Database::createFile(photos);
    createPhotosDatabase(db);
}

void fill(const db::Database& db, const std::optional<DemoSize>& demo)
{
    createMainDatabase(db);
    if (demo) {
        addDemoLibrary(db, *demo, clock().today());
        RefreshAllDerivedData(db);
    }
    db::execute(db, db.engine() == db::Engine::SQLite ? QStringLiteral("PRAGMA optimize") : QStringLiteral("ANALYZE"));
}

} // namespace

void createFileLibrary(const QString& folder, const std::optional<DemoSize>& demo)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("data")))
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("Cannot create the folder %1/data.").arg(dir.absolutePath()));
    const QString main = dir.filePath(QStringLiteral("data/Folivar.db"));
    if (QFileInfo::exists(main))
        throw db::DbError(db::ErrorClass::ExistsAlready,
                          QStringLiteral("%1 exists already; a new library needs an empty folder.").arg(QFileInfo(main).absoluteFilePath()));
    try {
        db::Database db = db::Database::createFile(main);
        fill(db, demo);
        db::execute(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(main + suffix);
        throw;
    }
    createPhotos(folder);
}

void createServerLibrary(const QString& connectString, const QString& folder, const std::optional<DemoSize>& demo)
{
    db::Database db = db::Database::openServer(db::serverAddress(db::parseConnectString(connectString)));
    if (db::scalar(db, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND tablename = 'global'")).toInt() > 0)
        throw db::DbError(db::ErrorClass::ExistsAlready, QStringLiteral("This database holds a library already."));
    fill(db, demo);
    QDir(folder).mkpath(QStringLiteral("data"));
    createPhotos(folder);
}

} // namespace folivar

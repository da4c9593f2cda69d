/*
 * Builds the tables of a new database from SQL scripts and seed files held as Qt resources. Each
 * script is read whole as UTF-8 and run on the caller's connection, with the engine deciding the
 * folder and how the text is split. The main database is built in one transaction, which is
 * committed after the last step; an exception on the way skips the commit.
 */
#include "fresh_schema.h"

#include "marc21_mapping.h"
#include "seed_table.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"

#include <QFile>
#include <QStringList>

namespace folivar {

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The schema file %1 is missing.").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Runs a schema file. PostgreSQL takes the whole file at once; SQLite runs
// one statement at a time: statements end with ";" at the end of a line and
// lines starting with "--" are comments.
void runScript(const db::Database& db, const QString& path)
{
    if (db.engine() == db::Engine::PostgreSQL) {
        db::execute(db, resourceText(path));
        return;
    }
    QString statement;
    for (const QString& line : resourceText(path).split(u'\n')) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + u'\n';
        // Only the end of the line counts: "x; -- note" does not end the statement, which then
        // runs on into the next line. A ";" closing a line inside a trigger body would end it too
        // early.
        if (line.trimmed().endsWith(u';')) {
            db::execute(db, statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    // A last statement may lack its ";". The blank lines left after the final one are not run.
    if (!statement.trimmed().isEmpty())
        db::execute(db, statement);
}

QString scriptFolder(const db::Database& db)
{
    return db.engine() == db::Engine::SQLite ? QStringLiteral(":/sql/sqlite/") : QStringLiteral(":/sql/postgres/");
}

// The seed tables, in the order they are loaded.
const QStringList seedTables{
    QStringLiteral("GLOBAL"),      QStringLiteral("WORKINGDAYS"), QStringLiteral("ARNTYPES"),
    QStringLiteral("RMTRXTYPES"),  QStringLiteral("STOCKSTATUS"), QStringLiteral("TYPEMEMSTATUS"),
    QStringLiteral("TYPEMEMBERS"), QStringLiteral("TYPEPUBS"),    QStringLiteral("TYPELANG"),
    QStringLiteral("MARC"),        QStringLiteral("MARCAREAS"),   QStringLiteral("PUBMARCS"),
};

} // namespace

void createMainDatabase(const db::Database& db)
{
    db::Transaction tx(db);
    runScript(db, scriptFolder(db) + QStringLiteral("schema.sql"));
    createSearchTermTables(db);
    createSearchKeyIndexes(db);
    installServerProcedures(db);
    for (const QString& table : seedTables)
        loadSeedTable(db, table, resourceText(QStringLiteral(":/sql/seed/%1.tsv").arg(table)));
    // There is no WHERE, so this must follow the seed loading: before it, the new table would have
    // no row to update.
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = ?"), {clock().today()});
    applyMarc21Mapping(db);
    tx.commit();
}

void createSearchTermTables(const db::Database& db)
{
    runScript(db, scriptFolder(db) + QStringLiteral("search_terms.sql"));
}

void createSearchKeyIndexes(const db::Database& db)
{
    runScript(db, scriptFolder(db) + QStringLiteral("search_keys.sql"));
}

void installServerProcedures(const db::Database& db)
{
    // SQLite gets no procedures, so the call does nothing there.
    if (db.engine() != db::Engine::PostgreSQL)
        return;
    runScript(db, QStringLiteral(":/sql/postgres/procedures.sql"));
    runScript(db, QStringLiteral(":/sql/postgres/search.sql"));
}

void createPhotosDatabase(const db::Database& db)
{
    db::Transaction tx(db);
    // The script is the SQLite one whatever the engine, so the caller must pass an SQLite
    // database.
    runScript(db, QStringLiteral(":/sql/sqlite/photos.sql"));
    tx.commit();
}

} // namespace folivar

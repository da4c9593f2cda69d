/*
 * Reads a server address from the command line and creates, copies, renames, drops or looks up
 * whole databases on that server. Each of these operations opens its own short connection to the
 * "postgres" database, because PostgreSQL will not drop or rename the database a session is
 * connected to.
 */
#include "server_database.h"

#include "platform/db/sql.h"

namespace folivar::bench {

namespace {

// Database names cannot be bound as parameters, so they go into the statement as quoted
// identifiers. Quoting keeps their case; a double quote inside is dropped, so a"b becomes "ab".
QString quotedName(const QString& database)
{
    return u'"' + QString(database).remove(u'"') + u'"';
}

db::Database openMaintenance(const db::ServerAddress& address)
{
    db::ServerAddress maintenance = address;
    maintenance.database = QStringLiteral("postgres");
    return db::Database::openServer(maintenance);
}

} // namespace

std::optional<db::ServerAddress> serverOption(const QStringList& args, qsizetype at)
{
    // The last value stands at at + 4: with the option at 1, args needs at least 6 entries.
    if (at + 4 >= args.size())
        return std::nullopt;
    db::ServerAddress server;
    server.host = args[at + 1];
    server.port = args[at + 2].toInt();
    server.user = args[at + 3];
    server.database = args[at + 4];
    return server;
}

std::optional<TitlesAndServer> parseTitlesAndServer(const QStringList& args, int defaultTitles, int fewestTitles)
{
    TitlesAndServer a;
    a.titles = defaultTitles;
    // The loop has no step of its own: each option moves i past its name and values, 2 places for
    // "--titles" and 5 for "--server". An option given twice keeps its last value.
    for (qsizetype i = 1; i < args.size();) {
        if (args[i] == QLatin1String("--titles") && i + 1 < args.size()) {
            bool ok = false;
            a.titles = args[i + 1].toInt(&ok);
            if (!ok || a.titles < fewestTitles)
                return std::nullopt;
            i += 2;
        } else if (args[i] == QLatin1String("--server") && serverOption(args, i)) {
            a.server = serverOption(args, i);
            i += 5;
        } else {
            // A "--titles" without its number and a "--server" short of values end here too.
            return std::nullopt;
        }
    }
    return a;
}

QString connectString(const db::ServerAddress& s)
{
    return QStringLiteral("DSN=;UID=%1;PWD=;DATABASE=%2;SERVER=%3;PORT=%4").arg(s.user, s.database, s.host).arg(s.port);
}

bool serverDatabaseExists(const db::ServerAddress& address)
{
    db::Database db = openMaintenance(address);
    // The name is compared as a value, so case counts; count(*) answers a row even when nothing
    // matches.
    const bool exists = db::scalar(db, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {address.database}).toInt() > 0;
    db.close();
    return exists;
}

void createServerDatabase(const db::ServerAddress& address)
{
    db::Database db = openMaintenance(address);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so no db::Transaction is
    // opened here.
    db::execute(db, QStringLiteral("CREATE DATABASE %1").arg(quotedName(address.database)));
    db.close();
}

void copyServerDatabase(const db::ServerAddress& address, const QString& copy)
{
    db::Database db = openMaintenance(address);
    // CREATE DATABASE fails on a name already taken, so an earlier copy has to go first.
    db::execute(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(copy)));
    // The files copied whole: far quicker for a large database than the
    // default, which writes every page through the log.
    db::execute(db, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                        .arg(quotedName(copy), quotedName(address.database)));
    db.close();
}

void renameServerDatabase(const db::ServerAddress& address, const QString& to)
{
    db::Database db = openMaintenance(address);
    db::execute(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(address.database), quotedName(to)));
    db.close();
}

void dropServerDatabase(const db::ServerAddress& address)
{
    db::Database db = openMaintenance(address);
    db::execute(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(address.database)));
    db.close();
}

} // namespace folivar::bench

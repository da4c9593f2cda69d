/*
 * Gives each test a database of its own by copying a template that is built once per process, on
 * first use. For SQLite that is a file copied into a temporary folder, for PostgreSQL a database
 * cloned on the server through a separate connection to "postgres". The destructor lets its
 * connection go before it drops the server database.
 */
#include "test_database.h"

#include "shared/fresh_schema.h"

#include "platform/db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>

namespace folivar::test {

namespace {

std::atomic<int> counter{0};

QString processTag()
{
    return QString::number(QCoreApplication::applicationPid());
}

db::Database maintenance()
{
    QString error;
    const db::ServerAddress address = testServer(QStringLiteral("postgres"), &error);
    // testServer only reports a missing address through the text, so it is turned into an
    // exception here.
    if (!error.isEmpty())
        throw db::DbError(db::ErrorClass::Other, error);
    return db::Database::openServer(address);
}

// One schema per test process, copied for each test: a template database on
// the server, a template file for SQLite.
QString postgresTemplate()
{
    // The static runs the lambda once. The inner blocks end both connections before the name is
    // handed out, as PostgreSQL refuses to clone a template that others are connected to.
    static const QString name = [] {
        const QString tpl = QStringLiteral("folivar_tpl_%1").arg(processTag());
        {
            db::Database admin = maintenance();
            db::execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(tpl));
            db::execute(admin, QStringLiteral("CREATE DATABASE %1").arg(tpl));
        }
        {
            db::Database target = db::Database::openServer(testServer(tpl));
            createMainDatabase(target);
        }
        return tpl;
    }();
    return name;
}

QString sqliteTemplate()
{
    // Static, so the folder outlives the call; QTemporaryDir deletes it when destroyed.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("template.db"));
        db::Database target = db::Database::createFile(file);
        createMainDatabase(target);
        // Moves what is still in the write-ahead log into the main file, since only that file is
        // copied for the tests.
        db::execute(target, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        target.close();
        return file;
    }();
    return path;
}

} // namespace

db::ServerAddress testServer(const QString& database, QString* error)
{
    db::ServerAddress address;
    address.host = qEnvironmentVariable("FOLIVAR_PG_HOST");
    address.port = qEnvironmentVariable("FOLIVAR_PG_PORT").toInt();
    address.user = qEnvironmentVariable("FOLIVAR_PG_USER", QStringLiteral("postgres"));
    address.database = database;
    // A port that is unset or not a number becomes 0 and is caught here too.
    if (error && (address.host.isEmpty() || address.port <= 0))
        *error = QStringLiteral("No PostgreSQL test cluster: FOLIVAR_PG_HOST and FOLIVAR_PG_PORT are not set "
                                "(start one with scripts/pg-cluster start).");
    return address;
}

TestDatabase::TestDatabase(db::Engine engine, Content content) : engine_(engine)
{
    const int n = counter++;
    if (engine == db::Engine::SQLite) {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir(dir_->path()).mkpath(QStringLiteral("data"));
        location_ = dir_->filePath(QStringLiteral("data/Folivar.db"));
        if (content == Content::FreshSchema) {
            QFile::copy(sqliteTemplate(), location_);
            QFile::setPermissions(location_, QFile::ReadOwner | QFile::WriteOwner);
        }
        db_ = db::Database::createFile(location_);
        return;
    }
    // The process number keeps parallel test runs apart and n the databases within one: the third
    // in process 4711 is folivar_t_4711_2.
    location_ = QStringLiteral("folivar_t_%1_%2").arg(processTag()).arg(n);
    {
        db::Database admin = maintenance();
        db::execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(location_));
        if (content == Content::FreshSchema)
            db::execute(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(location_, postgresTemplate()));
        else
            db::execute(admin, QStringLiteral("CREATE DATABASE %1").arg(location_));
    }
    db_ = db::Database::openServer(testServer(location_));
}

TestDatabase::~TestDatabase()
{
    // An open connection of our own would stand in the way of the drop.
    db_ = db::Database();
    if (engine_ == db::Engine::PostgreSQL) {
        // An exception must not leave a destructor, as that would end the whole test program.
        try {
            db::Database admin = maintenance();
            // FORCE ends sessions that are still open, such as one from connectAgain.
            db::execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(location_));
        } catch (const db::DbError&) {
            // The cluster is thrown away with everything in it.
        }
    }
}

db::Database TestDatabase::connectAgain() const
{
    if (engine_ == db::Engine::SQLite)
        return db::Database::openFile(location_);
    return db::Database::openServer(testServer(location_));
}

QString TestDatabase::connectString() const
{
    const db::ServerAddress a = testServer(location_);
    return QStringLiteral("DSN=;UID=%1;PWD=;DATABASE=%2;SERVER=%3;PORT=%4").arg(a.user, location_, a.host).arg(a.port);
}

QString TestDatabase::workingFolder() const
{
    // Empty on PostgreSQL, where no folder is made.
    return dir_ ? dir_->path() : QString();
}

} // namespace folivar::test

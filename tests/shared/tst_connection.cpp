#include "platform/db/sql.h"
#include "shared/connection.h"
#include "shared/program_values.h"
#include "shared/settings.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

QStringList logged;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.append(message);
}

} // namespace

TEST(OpeningTheDatabase, AnEmptyCommandLineOpensTheFileAndItsPhotos)
{
    TestDatabase fixture(db::Engine::SQLite);
    ProgramScope scope;
    OpenMainDatabase(QStringLiteral("  "), fixture.workingFolder());
    EXPECT_FALSE(g().gODBC);
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT dbmajor FROM GLOBAL")).toInt(), 2);

    OpenPhotosDatabase(fixture.workingFolder());
    EXPECT_FALSE(g().gPhotosAvailable);  // the fixture has no photos file

    QFile::copy(fixture.location(), QDir(fixture.workingFolder()).filePath(QStringLiteral("data/photos.DB")));
    OpenPhotosDatabase(fixture.workingFolder());
    EXPECT_TRUE(g().gPhotosAvailable);
}

TEST(OpeningTheDatabase, AMissingFileEndsWithTheEnginesText)
{
    QTemporaryDir empty;
    ProgramScope scope;
    try {
        OpenMainDatabase(QString(), empty.path());
        FAIL() << "opened a missing database";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Folivar.db"))) << e.text().toStdString();
    }
}

TEST(OpeningTheDatabase, OnPostgresAConnectStringOpensBothConnectionsAndKeepsThePasswordToItself)
{
    TestDatabase fixture(db::Engine::PostgreSQL);
    QTemporaryDir dir;
    ProgramScope scope;
    g().settings = std::make_shared<SettingsStore>(dir.filePath(QStringLiteral("Folivar.ini")));
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);

    const QString secret = QStringLiteral("Sekrit-pw-42");
    const QString connect = fixture.connectString().replace(QStringLiteral("PWD="), QStringLiteral("PWD=") + secret);
    OpenMainDatabase(connect, dir.path());
    EXPECT_TRUE(g().gODBC);
    EXPECT_EQ(g().gPWD, secret);
    EXPECT_EQ(g().gDatabaseName, fixture.location());
    EXPECT_TRUE(g().gDBDirect.isOpen());
    EXPECT_EQ(db::scalar(g().gDBDirect, QStringLiteral("SELECT dbminor FROM GLOBAL")).toInt(), 1);
    LoadSettings();
    SaveSettings();

    const QString wrong = QString(connect).replace(fixture.location(), QStringLiteral("no_such_library"));
    QString failure;
    try {
        OpenMainDatabase(wrong, dir.path());
    } catch (const db::DbError& e) {
        failure = e.text();
    }
    qInstallMessageHandler(previous);

    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(failure.contains(secret));
    for (const QString& line : logged)
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    QFile ini(dir.filePath(QStringLiteral("Folivar.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(ini.readAll()).contains(secret));
}

TEST(OpeningTheDatabase, OnPostgresEachConnectValueReachesOnlyItsOwnSetting)
{
    TestDatabase fixture(db::Engine::PostgreSQL);
    const db::ServerAddress server = test::testServer(fixture.location());
    ProgramScope scope;
    const QString where = QStringLiteral("server=%1;Port=%2;").arg(server.host).arg(server.port);

    // Lower-case keys count, and a braced password may hold what looks like other items.
    OpenMainDatabase(where + QStringLiteral("uid=%1;pwd={x;SERVER=10.9.8.7;PORT=1};database=%2").arg(server.user, fixture.location()),
                     QString());
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT current_database()")).toString(), fixture.location());
    EXPECT_EQ(g().gPWD, QStringLiteral("x;SERVER=10.9.8.7;PORT=1"));

    // A service name is one value: it adds no option of its own.
    QString failure;
    try {
        OpenMainDatabase(where + QStringLiteral("DSN=nosuch dbname=postgres;UID=%1;DATABASE=%2").arg(server.user, fixture.location()),
                         QString());
    } catch (const db::DbError& e) {
        failure = e.text();
    }
    EXPECT_TRUE(failure.contains(QStringLiteral("nosuch dbname=postgres"))) << failure.toStdString();
}

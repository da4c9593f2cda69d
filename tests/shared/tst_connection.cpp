/*
 * Tests opening the library database from a file in a working folder, from a connect string to a
 * PostgreSQL server, and from files that are no library or sit in a folder without write
 * permission. Each test prepares its own database or temporary folder and declares a ProgramScope
 * before it opens anything. The outcome is then read from the shared state behind g() or from the
 * db::DbError thrown. Where a file must stay untouched, a checksum taken before the open is
 * compared with one taken afterwards.
 */
#include "platform/db/sql.h"
#include "shared/connection.h"
#include "shared/program_values.h"
#include "shared/settings.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// Lives at namespace level because qInstallMessageHandler takes a plain function pointer, so
// keepMessage cannot capture a list of the test's own.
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
    // Blanks alone count as an empty connect string, so the file in the working folder is opened.
    OpenMainDatabase(QStringLiteral("  "), fixture.workingFolder());
    EXPECT_FALSE(g().gODBC);
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT dbmajor FROM GLOBAL")).toInt(), 2);

    OpenPhotosDatabase(fixture.workingFolder());
    EXPECT_FALSE(g().gPhotosAvailable);  // the fixture has no photos file

    // A copy of the main library serves as the photos file, and the repeated call must notice that
    // it now exists.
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
        // Without this line an open that succeeds would skip the catch block and pass with nothing
        // checked.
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
    // SaveSettings below writes to this temporary file, which the test reads back at the end.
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

    // Only the database name changes, so the failing open still carries the password and its error
    // text can be searched for it.
    const QString wrong = QString(connect).replace(fixture.location(), QStringLiteral("no_such_library"));
    QString failure;
    try {
        OpenMainDatabase(wrong, dir.path());
    } catch (const db::DbError& e) {
        failure = e.text();
    }
    // The handler goes back before the checks, since a failed ASSERT returns from the test at
    // once.
    qInstallMessageHandler(previous);

    // An open that wrongly succeeds leaves the text empty, and an empty text would pass the next
    // check.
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
    // The braces go and everything between them stays. Splitting at each semicolon would cut the
    // password after its first letter and take the rest for a server and a port.
    EXPECT_EQ(g().gPWD, QStringLiteral("x;SERVER=10.9.8.7;PORT=1"));

    // A service name is one value: it adds no option of its own.
    QString failure;
    try {
        OpenMainDatabase(where + QStringLiteral("DSN=nosuch dbname=postgres;UID=%1;DATABASE=%2").arg(server.user, fixture.location()),
                         QString());
    } catch (const db::DbError& e) {
        failure = e.text();
    }
    // The error must quote the whole value. If it were split at the blank, dbname=postgres would
    // have become an option of its own.
    EXPECT_TRUE(failure.contains(QStringLiteral("nosuch dbname=postgres"))) << failure.toStdString();
}

namespace {

QByteArray checksum(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(OpeningTheDatabase, AFileThatIsNoLibraryIsRefusedAndLeftAsItWas)
{
    // SQLite takes a zero-length file for a valid database without tables, so the empty case fails
    // only when a table is read.
    const struct {
        const char* what;
        std::function<void(const QString&)> write;
        const char* engineText;  // part of the engine's text shown, if any
    } cases[] = {
        {"empty", [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); }, "no such table"},
        {"foreign", [](const QString& path) {
             db::Database other = db::Database::createFile(path);
             // Outside WAL mode all content sits in the one file, so the checksum covers it and a
             // -wal file found later comes from the open under test.
             db::execute(other, QStringLiteral("PRAGMA journal_mode=DELETE"));
             // The table exists but lacks the version column, so the failure names dbmajor and not
             // a missing table.
             db::execute(other, QStringLiteral("CREATE TABLE GLOBAL (CompanyName TEXT)"));
         }, "dbmajor"},
        {"not SQLite", [](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             // 17 bytes repeated 300 times make 5100, well past SQLite's 100-byte header, so the
             // content and not the length causes the refusal.
             f.write(QByteArray("Name,Address\nA,B\n").repeated(300));
         }, "not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool readOnly : {false, true}) {
            QTemporaryDir dir;
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
            const QString path = dir.filePath(QStringLiteral("data/Folivar.db"));
            c.write(path);
            const QByteArray before = checksum(path);
            ProgramScope scope;
            try {
                OpenMainDatabase(QString(), dir.path(), readOnly);
                // ADD_FAILURE lets the remaining checks and cases run, where FAIL would leave the
                // test.
                ADD_FAILURE() << "opened";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.text().startsWith(QFileInfo(path).absoluteFilePath() + QStringLiteral(" is not a Folivar library.")))
                    << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QLatin1String(c.engineText))) << e.text().toStdString();
            }
            EXPECT_EQ(checksum(path), before);
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-shm")));
        }
    }
}

TEST(OpeningTheDatabase, ALibraryInAFolderTheUserMayNotWriteIsReadAsItIs)
{
    TestDatabase fixture(db::Engine::SQLite);
    // Moves everything still in the write-ahead log into the main file, the only one copied below.
    db::execute(fixture.db(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
    const QString path = data + QStringLiteral("/Folivar.db");
    ASSERT_TRUE(QFile::copy(fixture.location(), path));
    const QByteArray before = checksum(path);
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // A folder needs execute permission for the files in it to be reached, so only writing is
    // withheld.
    const auto traversable = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(path, readOnly);
    QFile::setPermissions(data, traversable);
    QFile::setPermissions(dir.path(), traversable);

    // The reader terminal's user: an unprivileged one, which root becomes
    // in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group changes first, because a process that has given up root may no longer change
        // it.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        // Confirms that the folder really refuses writes to this user; otherwise the test would
        // prove nothing.
        if (access(data.toLocal8Bit().constData(), W_OK) == 0)
            _exit(4);
        ProgramScope scope;
        try {
            OpenMainDatabase(QString(), dir.path(), true);
            // _exit skips destructors, so the child does not remove the temporary folders the
            // parent still uses. Status 0 means version 2 was read, 1 another version and 2 a
            // refused open.
            _exit(db::scalar(g().gDB, QStringLiteral("SELECT dbmajor FROM GLOBAL")).toInt() == 2 ? 0 : 1);
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            _exit(2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission returns before the assertions, so the folders can be removed even if one of
    // them ends the test early.
    QFile::setPermissions(dir.path(), traversable | QFileDevice::WriteOwner);
    QFile::setPermissions(data, traversable | QFileDevice::WriteOwner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(checksum(path), before);
}

/*
 * Builds new libraries, as files and on a PostgreSQL server, and reads them back to check that
 * they are complete, repeatable and never left half made. dump() turns a whole database into
 * sorted lines of text, so that two builds can be compared with one EXPECT_EQ. buildKilledAt()
 * runs a build in a forked child that stops dead at a named step; the parent then looks at what is
 * left and builds again in the same place. The fixture fixes the clock during each test, because
 * the demo's dates must not depend on the day of the run.
 */
#include "newlibrary/new_library.h"
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "shared/copy_save_rules.h"
#include "shared/fresh_schema.h"
#include "shared/isbd.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSqlField>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// Every row of every table, in key order, as text.
QStringList dump(const db::Database& db)
{
    // Each engine lists its tables in its own catalogue. SQLite's internal tables, such as those
    // ANALYZE writes, are left out because they are not part of the library.
    const QString tablesSql = db.engine() == db::Engine::SQLite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
        : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() ORDER BY 1");
    QStringList lines;
    for (const QSqlRecord& table : db::rows(db, tablesSql)) {
        const QString name = table.value(0).toString();
        for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT * FROM %1").arg(name))) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values.append(row.field(i).name().toLower() + u'=' + row.value(i).toString());
            // The engines report names in different case, so table names are raised and column
            // names lowered. A line reads like GLOBAL:nextbrn=100300|dbmajor=2. NULL becomes empty
            // text and so looks the same as an empty string.
            lines.append(name.toUpper() + u':' + values.join(u'|'));
        }
    }
    // The SELECT has no ORDER BY, so the engine may return rows in any order; sorting the finished
    // lines makes two dumps comparable. The order is that of text, in which 10 comes before 9.
    lines.sort();
    return lines;
}

// Runs a build in a child process that is killed (exits at once, cleaning
// nothing up) when the build reaches the step; the child's exit status.
int buildKilledAt(const QString& step, const std::function<void()>& build)
{
    // The child gets a copy of the test's memory, so the hook set below exists only there and the
    // parent's later builds run through.
    const pid_t child = fork();
    if (child == 0) {
        setBuildStepHook([step](const QString& reached) {
            if (reached == step)
                _exit(9);
        });
        // No exception may leave the child, or GoogleTest would carry on with the remaining tests
        // in a second process. The exit status tells the cases apart: 9 for killed at the step, 1
        // for a build that threw, 0 for one that finished without reaching the step.
        try {
            build();
        } catch (...) {
            _exit(1);
        }
        // _exit skips destructors and exit handlers, so the child does not shut down database
        // connections it shares with the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which none of the tests accept.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A small demo for the tests that build many times over or look at each copy.
const DemoSize Small{40, 10};

class NewLibrary : public ::testing::Test {
protected:
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
    void SetUp() override { setClock(&clock); }
    // The clock is a member of the fixture, so the program must let go of it before the fixture is
    // destroyed.
    void TearDown() override { setClock(nullptr); }
};

} // namespace

TEST_F(NewLibrary, TheDemoIsTheSameOnEveryRun)
{
    QTemporaryDir first, second;
    createFileLibrary(first.path(), DemoSize{});
    createFileLibrary(second.path(), DemoSize{});
    const QStringList a = dump(db::Database::openFile(first.filePath(QStringLiteral("data/Folivar.db"))));
    const QStringList b = dump(db::Database::openFile(second.filePath(QStringLiteral("data/Folivar.db"))));
    // Two empty dumps would be equal too; the lower limit rules that out.
    EXPECT_GT(a.size(), 5000);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(QFileInfo::exists(first.filePath(QStringLiteral("data/Photos.db"))));
}

TEST_F(NewLibrary, TheDemoHoldsWhatALibraryNeeds)
{
    QTemporaryDir dir;
    createFileLibrary(dir.path(), DemoSize{});
    const db::Database db = db::Database::openFile(dir.filePath(QStringLiteral("data/Folivar.db")));
    const QDateTime now = clock.now();
    // The limits are minimums, so the demo can grow without a change here. The label in the first
    // column is what a failure prints.
    const struct {
        const char* what;
        const char* sql;
        int atLeast;
    } checks[] = {
        {"titles", "SELECT count(*) FROM PUBS", 300},
        {"linked authors", "SELECT count(*) FROM CAT WHERE MARC = '700' AND KeyValue <> ' '", 300},
        {"subject thesaurus", "SELECT count(*) FROM THESAURUS WHERE TermType = 'NT'", 5},
        {"copies at the branch", "SELECT count(*) FROM STOCK WHERE Locn = 'BRANCH'", 20},
        {"member types in use", "SELECT count(DISTINCT MemberType) FROM MEMBERS", 4},
        {"returned loans", "SELECT count(*) FROM ISSUES WHERE DateReturned IS NOT NULL", 10},
        {"bespeaks", "SELECT count(*) FROM RESERVATIONS", 1},
        {"holidays", "SELECT count(*) FROM HOLIDAYS", 4},
        {"loan rules", "SELECT count(*) FROM PRIVS", 24},
    };
    for (const auto& c : checks)
        EXPECT_GE(db::scalar(db, QString::fromLatin1(c.sql)).toInt(), c.atLeast) << c.what;
    // The demo needs both kinds of open loan. One due before the clock's 17 December 2026 is
    // overdue; one due on that day or later is not, which the next check counts.
    EXPECT_GT(db::scalar(db, QStringLiteral("SELECT count(*) FROM ISSUES WHERE DateReturned IS NULL AND DateDue < ?"),
                         {now.date()}).toInt(), 0);
    EXPECT_GT(db::scalar(db, QStringLiteral("SELECT count(*) FROM ISSUES WHERE DateReturned IS NULL AND DateDue >= ?"),
                         {now.date()}).toInt(), 0);
    // The counters stand after the numbers the demo used.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toInt(), 100300);
    // BRN is text padded with zeros to eight digits, so its greatest text is also its greatest
    // number: 100299, one below the next number, 100300.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT max(BRN) FROM PUBS")).toString(), QStringLiteral("00100299"));
}

TEST_F(NewLibrary, EveryDemoRecordHasItsDescriptionAndIndex)
{
    QTemporaryDir dir;
    createFileLibrary(dir.path(), DemoSize{});
    const db::Database db = db::Database::openFile(dir.filePath(QStringLiteral("data/Folivar.db")));
    const QVariant articles = db::scalar(db, QStringLiteral("SELECT Articles FROM GLOBAL"));
    int prefixed = 0;
    for (const QSqlRecord& pub : db::rows(db, QStringLiteral("SELECT BRN, ISBD, ISBDPrefix FROM PUBS"))) {
        const QString brn = pub.value(0).toString();
        // The description is built afresh from the stored record and split by the library's own
        // list of articles, then compared with what the build saved in PUBS.
        const StoredDescription expected = SplitLeadingArticle(BuildISBD(db, brn), articles);
        EXPECT_EQ(pub.value(1).toString(), expected.isbd) << brn.toStdString();
        EXPECT_EQ(pub.value(2).toString(), expected.prefix) << brn.toStdString();
        prefixed += expected.prefix.isEmpty() ? 0 : 1;
    }
    // Without at least one title that starts with an article, the prefix comparison above would
    // only have compared empty texts.
    EXPECT_GT(prefixed, 0);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN NOT IN (SELECT BRN FROM SEARCHINDEX)")).toInt(), 0);
}

TEST_F(NewLibrary, EveryDemoCopyIsStoredAsTheStockWindowSavesOne)
{
    QTemporaryDir dir;
    createFileLibrary(dir.path(), Small);
    const db::Database db = db::Database::openFile(dir.filePath(QStringLiteral("data/Folivar.db")));
    const auto copies = db::rows(db, QStringLiteral("SELECT AccNo, Shelf, ShelfSort, Collection, OverNight FROM STOCK"));
    ASSERT_FALSE(copies.empty());
    for (const QSqlRecord& copy : copies) {
        // The arguments run OverNight, Collection, Shelf, which are columns 4, 3 and 1 of the
        // SELECT. Swapping them would work out the sort key from the wrong cells.
        const SavedCells saved = savedCells(copy.value(4), copy.value(3), copy.value(1));
        EXPECT_EQ(copy.value(2).toString(), saved.shelfSort) << copy.value(0).toString().toStdString();
        // The comparison above would also hold if both sort keys were blank, so a blank one is
        // ruled out separately.
        EXPECT_FALSE(copy.value(2).toString().trimmed().isEmpty()) << copy.value(0).toString().toStdString();
        EXPECT_FALSE(copy.value(4).isNull()) << copy.value(0).toString().toStdString();
    }
}

TEST_F(NewLibrary, RefusesAFolderThatHoldsALibrary)
{
    QTemporaryDir dir;
    createFileLibrary(dir.path(), std::nullopt);
    EXPECT_THROW(createFileLibrary(dir.path(), std::nullopt), db::DbError);
    // The refused second build must leave the first library as it was, still with its single
    // GLOBAL row.
    EXPECT_EQ(db::scalar(db::Database::openFile(dir.filePath(QStringLiteral("data/Folivar.db"))),
                         QStringLiteral("SELECT count(*) FROM GLOBAL")).toInt(), 1);
}

TEST_F(NewLibrary, OnPostgresHoldsTheSameDemo)
{
    QTemporaryDir fileDir, photos;
    createFileLibrary(fileDir.path(), DemoSize{});
    // The database has to start empty, since a build refuses one that already holds a library, as
    // the last line of this test shows.
    TestDatabase server(db::Engine::PostgreSQL, TestDatabase::Content::Empty);
    createServerLibrary(server.connectString(), photos.path(), DemoSize{});
    const QStringList inFile = dump(db::Database::openFile(fileDir.filePath(QStringLiteral("data/Folivar.db"))));
    const QStringList onServer = dump(server.db());
    // Only the number of rows is compared, because the drivers can write the same value
    // differently, a boolean as 1 or as true for instance.
    EXPECT_EQ(inFile.size(), onServer.size());
    EXPECT_THROW(createServerLibrary(server.connectString(), photos.path(), std::nullopt), db::DbError);
}

TEST_F(NewLibrary, AKilledBuildLeavesNoLibraryAndARerunBuildsAWholeOne)
{
    QTemporaryDir whole;
    createFileLibrary(whole.path(), Small);
    const QStringList expected = dump(db::Database::openFile(whole.filePath(QStringLiteral("data/Folivar.db"))));
    for (const char* step : {"schema", "demo", "index", "analyse", "photos", "photos placed"}) {
        SCOPED_TRACE(step);
        QTemporaryDir dir;
        const QString main = dir.filePath(QStringLiteral("data/Folivar.db"));
        // The status 9 proves that the step was reached. If a step were renamed, the child would
        // finish its build and return 0.
        EXPECT_EQ(buildKilledAt(QString::fromLatin1(step), [&] { createFileLibrary(dir.path(), Small); }), 9);
        // The main file must be missing even after the kill at "photos placed", so it may only
        // appear under its final name after that step.
        EXPECT_FALSE(QFileInfo::exists(main));
        // The same folder is used again on purpose: whatever the killed build left there must not
        // hinder this one.
        createFileLibrary(dir.path(), Small);
        EXPECT_EQ(dump(db::Database::openFile(main)), expected);
        EXPECT_EQ(db::scalar(db::Database::openFile(dir.filePath(QStringLiteral("data/Photos.db"))),
                             QStringLiteral("SELECT count(*) FROM PHOTOS")).toInt(), 0);
        // Nothing else may remain in the folder, such as a working file of the killed build.
        // entryList() sorts by name, which gives the order expected here.
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files),
                  (QStringList{QStringLiteral("Folivar.db"), QStringLiteral("Photos.db")}));
    }
}

TEST_F(NewLibrary, OnPostgresAKilledBuildLeavesNothingAndARerunBuildsAWholeLibrary)
{
    TestDatabase uninterrupted(db::Engine::PostgreSQL, TestDatabase::Content::Empty);
    QTemporaryDir wholePhotos;
    createServerLibrary(uninterrupted.connectString(), wholePhotos.path(), Small);
    const QStringList expected = dump(uninterrupted.db());
    for (const char* step : {"schema", "analyse", "photos"}) {
        SCOPED_TRACE(step);
        TestDatabase server(db::Engine::PostgreSQL, TestDatabase::Content::Empty);
        QTemporaryDir dir;
        EXPECT_EQ(buildKilledAt(QString::fromLatin1(step), [&] { createServerLibrary(server.connectString(), dir.path(), Small); }), 9);
        // Tables made before the kill must not have been committed: when the connection breaks,
        // the server rolls the open transaction back.
        EXPECT_EQ(db::scalar(server.db(), QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()")).toInt(), 0);
        createServerLibrary(server.connectString(), dir.path(), Small);
        EXPECT_EQ(dump(server.db()), expected);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("data/Photos.db"))));
    }
}

TEST_F(NewLibrary, OnPostgresARoleThatIsNoSuperuserBuildsQuietly)
{
    TestDatabase server(db::Engine::PostgreSQL, TestDatabase::Content::Empty);
    // Roles belong to the whole server, not to one database, so the name is made from the test
    // database's own name to keep it distinct.
    const QString role = QStringLiteral("builder_") + server.location();
    db::execute(server.db(), QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER").arg(role));
    // A role without superuser rights can create the tables here because it owns the database and
    // the schema.
    db::execute(server.db(), QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(server.location(), role));
    db::execute(server.db(), QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(role));
    QString connect = server.connectString();
    // The pattern stops at the next semicolon, so only the user changes and the rest of the
    // connect string stays.
    connect.replace(QRegularExpression(QStringLiteral("UID=[^;]*")), QStringLiteral("UID=") + role);
    QTemporaryDir dir;
    // What the build prints on the standard error, where the driver puts the
    // server's warnings.
    const QString errors = dir.filePath(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    // The driver's library writes to the standard error itself, past Qt's and GoogleTest's output.
    // Descriptor 2 is therefore redirected, and a copy is kept to restore it.
    const int saved = dup(2);
    FILE* capture = std::fopen(errors.toLocal8Bit().constData(), "w");
    dup2(fileno(capture), 2);
    // The error is caught so that the lines below still run and put the standard error back.
    try {
        createServerLibrary(connect, dir.path(), std::nullopt);
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.what();
    }
    // Flushed before the switch, so that buffered text lands in the capture file and not on the
    // real standard error.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    QFile printed(errors);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(printed.readAll()), QString());
    // The order matters: the role's objects first pass to the test's user, then its remaining
    // privileges are dropped. PostgreSQL refuses to drop a role while anything still depends on
    // it.
    db::execute(server.db(), QStringLiteral("REASSIGN OWNED BY %1 TO CURRENT_USER").arg(role));
    db::execute(server.db(), QStringLiteral("DROP OWNED BY %1").arg(role));
    db::execute(server.db(), QStringLiteral("DROP ROLE %1").arg(role));
}

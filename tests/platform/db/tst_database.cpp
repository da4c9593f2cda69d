/*
 * Holds the database layer to the same behaviour on a file database and on the server: number
 * counters, transactions, error classes, exact money, text keys, dates, procedure calls and kept
 * statements. DatabaseLayer gives each test a test database of its own and runs it for both
 * engines. The FileDatabase tests then look at what only SQLite has, opening a file and copying
 * its write-ahead log back. For that they read the log's state from the "-shm" file and count the
 * engine's writes by standing in for one of its system calls, so they depend on SQLite's own file
 * layout and on a Unix system.
 */
#include "platform/db/counters.h"
#include "platform/db/money.h"
#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QSet>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

using namespace folivar;
using namespace folivar::db;
using folivar::test::TestDatabase;

class DatabaseLayer : public ::testing::TestWithParam<Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const Database& db = fixture.db();
};

TEST_P(DatabaseLayer, TwoConnectionsNeverTakeTheSameNumber)
{
    const qint64 start = scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong();
    // Each thread writes only to its own list and text, and they are read after both joins, so no
    // lock is needed.
    QList<qint64> taken[2];
    QString failures[2];
    // Errors are kept as text because an exception that leaves a thread's function ends the whole
    // program.
    auto taker = [&](int who) {
        try {
            // Each thread opens its own connection, as Qt allows a database connection to be used
            // only in the thread that created it.
            Database own = fixture.connectAgain();
            for (int i = 0; i < 500; ++i)
                taken[who].append(takeNextNumber(own, Counter::NextBRN));
        } catch (const DbError& e) {
            failures[who] = e.text();
        }
    };
    std::thread first(taker, 0), second(taker, 1);
    first.join();
    second.join();
    ASSERT_TRUE(failures[0].isEmpty()) << failures[0].toStdString();
    ASSERT_TRUE(failures[1].isEmpty()) << failures[1].toStdString();
    QSet<qint64> distinct;
    for (const auto& list : taken)
        for (qint64 n : list)
            distinct.insert(n);
    // With 1000 different numbers, the lowest equal to the old counter and the counter moved on by
    // 1000, none was given twice and none was skipped.
    EXPECT_EQ(distinct.size(), 1000);
    EXPECT_EQ(*std::min_element(distinct.begin(), distinct.end()), start);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong(), start + 1000);
}

TEST_P(DatabaseLayer, DocumentNumbersHaveOneSeriesPerType)
{
    EXPECT_EQ(takeNextDocNumber(db, QStringLiteral("FINES")), 100000);
    EXPECT_EQ(takeNextDocNumber(db, QStringLiteral("FINES")), 100001);
    // The type is matched in any letter case, and "cash" starts at 100000 although FINES has
    // already moved on to 100002.
    EXPECT_EQ(takeNextDocNumber(db, QStringLiteral("cash")), 100000);
    EXPECT_THROW(takeNextDocNumber(db, QStringLiteral("NOSUCH")), DbError);
}

TEST_P(DatabaseLayer, TakingANumberJoinsTheOpenTransaction)
{
    {
        Transaction tx(db);
        EXPECT_EQ(takeNextNumber(db, Counter::NextARN), 100000);
        // The rollback takes the counter's step back with it, so the same number comes out again.
        // A number may thus be handed on only once its transaction is committed.
        tx.rollback();
    }
    EXPECT_EQ(takeNextNumber(db, Counter::NextARN), 100000);
}

TEST_P(DatabaseLayer, AnEmptyCounterFailsUnlessTheCallerCountsItAsZero)
{
    // A NULL counter is refused and stays NULL. Counted as zero, it hands out 0 and then 1, after
    // which the column holds 2 and the strict call works again.
    execute(db, QStringLiteral("UPDATE GLOBAL SET NextMemberNo = NULL"));
    EXPECT_THROW(takeNextNumber(db, Counter::NextMemberNo), DbError);
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT NextMemberNo FROM GLOBAL")).isNull());
    EXPECT_EQ(takeNextNumber(db, Counter::NextMemberNo, EmptyCounter::CountsAsZero), 0);
    EXPECT_EQ(takeNextNumber(db, Counter::NextMemberNo, EmptyCounter::CountsAsZero), 1);
    EXPECT_EQ(takeNextNumber(db, Counter::NextMemberNo), 2);
    // Counting as zero covers an empty column, not a missing row: without the GLOBAL row there is
    // nowhere to keep the next number.
    execute(db, QStringLiteral("DELETE FROM GLOBAL"));
    EXPECT_THROW(takeNextNumber(db, Counter::NextMemberNo, EmptyCounter::CountsAsZero), DbError);
}

TEST_P(DatabaseLayer, TellsADuplicateKeyFromATableThatExists)
{
    execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('MAIN')"));
    try {
        execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('MAIN')"));
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        // The class is what callers can branch on, since the two engines word the same error
        // differently.
        EXPECT_EQ(e.errorClass(), ErrorClass::DuplicateKey) << e.text().toStdString();
        EXPECT_FALSE(e.text().isEmpty());
    }
    // A table, an index and a column that are there already share one class, which lets a caller
    // repeat such a statement and go on. A missing table falls under Other.
    EXPECT_EQ(tryExecute(db, QStringLiteral("CREATE TABLE LOCATIONS (Locn VARCHAR(8))")), ErrorClass::ExistsAlready);
    EXPECT_EQ(tryExecute(db, QStringLiteral("CREATE INDEX LOCATIONS_Locations ON LOCATIONS (Locn)")), ErrorClass::ExistsAlready);
    EXPECT_EQ(tryExecute(db, QStringLiteral("ALTER TABLE LOCATIONS ADD City VARCHAR(50)")), ErrorClass::ExistsAlready);
    EXPECT_EQ(tryExecute(db, QStringLiteral("SELECT * FROM NOSUCHTABLE")), ErrorClass::Other);
}

TEST_P(DatabaseLayer, ARefusedInsertDoesNotSpoilItsTransaction)
{
    execute(db, QStringLiteral("INSERT INTO HOLIDAYS (Date, Description) VALUES (?, 'Old')"), {QDate(2026, 12, 25)});
    {
        Transaction tx(db);
        QString text;
        // PostgreSQL refuses every further statement of a transaction after an error unless it is
        // rolled back to a savepoint. The insert that follows therefore succeeds only if
        // tryExecute confines the failure to its own statement.
        EXPECT_EQ(tryExecute(db, QStringLiteral("INSERT INTO HOLIDAYS (Date, Description) VALUES (?, 'Again')"),
                             {QDate(2026, 12, 25)}, &text),
                  ErrorClass::DuplicateKey);
        EXPECT_FALSE(text.isEmpty());
        execute(db, QStringLiteral("INSERT INTO HOLIDAYS (Date, Description) VALUES (?, 'New')"), {QDate(2026, 12, 26)});
        // The dialect supplies the engine's own wording for an insert that passes over a
        // duplicate. It raises nothing and changes nothing, so the row keeps 'Old'.
        execute(db, db.dialect().insertIgnoring(QStringLiteral("INTO HOLIDAYS (Date, Description) VALUES (?, 'Ignored')")),
                {QDate(2026, 12, 25)});
        tx.commit();
    }
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Description FROM HOLIDAYS WHERE Date = ?"), {QDate(2026, 12, 26)}).toString(),
              QStringLiteral("New"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Description FROM HOLIDAYS WHERE Date = ?"), {QDate(2026, 12, 25)}).toString(),
              QStringLiteral("Old"));
}

TEST_P(DatabaseLayer, AnInnerTransactionRollsBackAlone)
{
    Transaction outer(db);
    execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('zul', 'isiZulu')"));
    {
        // Left without a commit, so the end of the block rolls it back. The outer transaction
        // stays open and keeps its own row, which gives a count of 1.
        Transaction inner(db);
        execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('xho', 'isiXhosa')"));
    }
    outer.commit();
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM TYPELANG WHERE LangType IN ('zul', 'xho')")).toInt(), 1);
}

TEST_P(DatabaseLayer, MoneyRoundTripsExactly)
{
    // One unit is a ten-thousandth, so 999999999999999 units are 99999999999.9999, the largest
    // amount that fits fifteen digits.
    const QList<Money> amounts{Money::fromUnits(1), Money::fromUnits(-1), Money::fromUnits(999999999999999)};
    for (int i = 0; i < amounts.size(); ++i)
        execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, CurrentAmount) VALUES (?, 'CASH', ?)"),
                {QString::number(i), QVariant::fromValue(amounts[i])});
    for (int i = 0; i < amounts.size(); ++i)
        EXPECT_EQ(Money::fromVariant(scalar(db, QStringLiteral("SELECT CurrentAmount FROM RMTRANSACTIONS WHERE DocNumber = ?"),
                                            {QString::number(i)})),
                  amounts[i]);

    Transaction tx(db);
    // One prepared statement serves all the runs, and the single transaction spares a commit for
    // each row.
    Statement insert(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, CurrentAmount) VALUES (?, 'FINES', 'M1', ?)"));
    for (int i = 0; i < 10000; ++i)
        insert.run({QString::number(i), QVariant::fromValue(Money::fromUnits(100))});
    tx.commit();
    // 10000 rows of 100 units make 1000000 units, or 100.0000. Adding 0.01 that often as a binary
    // fraction may drift, so the sum shows whether exactness survives the engine's own arithmetic.
    EXPECT_EQ(Money::fromVariant(scalar(db, QStringLiteral("SELECT sum(CurrentAmount) FROM RMTRANSACTIONS WHERE MemberNo = 'M1'")))
                  .toString(),
              QStringLiteral("100.0000"));
}

// Both engines keep every amount of fifteen digits exactly; an amount beyond
// is refused before it is written, and one written by other means is told as
// an error when read, in file mode as on the server.
TEST_P(DatabaseLayer, AmountsAtTheLimitRoundTripAndAmountsBeyondItAreRefused)
{
    const QString insert = QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, CurrentAmount) VALUES (?, 'CASH', ?)");
    const QString read = QStringLiteral("SELECT CurrentAmount FROM RMTRANSACTIONS WHERE DocNumber = ?");
    // The values lie at and just under the limit on both sides of zero; a few odd digits in
    // between would show a rounding that a row of nines hides.
    const qint64 kept[] = {999999999999999, -999999999999999, 123456789012345, -123456789012345, 999999999999998, 1};
    for (const qint64 units : kept) {
        const QString doc = QString::number(units);
        execute(db, insert, {doc, QVariant::fromValue(Money::fromUnits(units))});
        EXPECT_EQ(Money::fromVariant(scalar(db, read, {doc})).units(), units) << units;
    }

    // These still fit a 64-bit integer, so it is the check on fifteen digits that has to refuse
    // them, not an overflow.
    const qint64 beyond[] = {1000000000000000, -1000000000000000, 1234567890123456789};
    for (const qint64 units : beyond) {
        try {
            execute(db, insert, {QStringLiteral("beyond"), QVariant::fromValue(Money::fromUnits(units))});
            ADD_FAILURE() << units << " was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), Money::tooLargeMessage(Money::fromUnits(units).toString()));
        }
    }
    // The refusal has to come before the write, so not even a rounded amount may be left behind.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE DocNumber = 'beyond'")).toInt(), 0);

    // Written by hand past the program: told, never read as another amount.
    for (const char* typed : {"123456789012345", "123456789012345.67", "-999999999999999", "100000000000"}) {
        const QString doc = QStringLiteral("raw") + QLatin1String(typed);
        // The amount is put into the statement as a literal, because a bound Money would be
        // refused on the way in. 100000000000 is the smallest case: times 10000 it has sixteen
        // digits.
        execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, CurrentAmount) VALUES (?, 'CASH', %1)")
                        .arg(QLatin1String(typed)),
                {doc});
        const QVariant stored = scalar(db, read, {doc});
        try {
            const Money amount = Money::fromVariant(stored);
            ADD_FAILURE() << typed << " read as " << amount.toString().toStdString();
        } catch (const DbError& e) {
            // Twelve characters are compared, enough to recognise the amount, since what follows
            // them may be written differently by each engine.
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("The stored amount ") + QLatin1String(typed).left(12)))
                << e.text().toStdString();
        }
    }
}

TEST_P(DatabaseLayer, TextKeysMatchInAnyLetterCase)
{
    execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname) VALUES ('ab12', 'Khumalo')"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Surname FROM MEMBERS WHERE MemberNo = ?"), {QStringLiteral("AB12")}).toString(),
              QStringLiteral("Khumalo"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM MEMBERS WHERE Surname LIKE ? ESCAPE '\\'"),
                     {likePrefix(QStringLiteral("khu"))}).toInt(),
              1);
    // likePrefix must escape the underscore. As a wildcard it would stand for any character, and
    // "K_" would then find Khumalo.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM MEMBERS WHERE Surname LIKE ? ESCAPE '\\'"),
                     {likePrefix(QStringLiteral("K_"))}).toInt(),
              0);
}

TEST_P(DatabaseLayer, ATextHoldingNulIsRefusedBeforeItReachesTheEngine)
{
    const QString refused = QStringLiteral("The text contains a character that cannot be stored.");
    // A QString carries its length, so the NUL sits inside the text. Code that takes a C string
    // would stop there and see just "Smi".
    const QString nul = QStringLiteral("Smi") + QChar(u'\0') + QStringLiteral("th");
    const QString insert = QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname) VALUES (?, ?)");
    // Covers the separate ways a value gets bound: a plain execute, a single value, a set of rows
    // and a prepared statement. Each has to make the check.
    const std::function<void()> uses[] = {
        [&] { execute(db, insert, {QStringLiteral("00000001"), nul}); },
        [&] { scalar(db, QStringLiteral("SELECT count(*) FROM MEMBERS WHERE Surname LIKE ?"), {likePrefix(nul)}); },
        [&] { rows(db, QStringLiteral("SELECT * FROM MEMBERS WHERE MemberNo = ?"), {QString(QChar(u'\0'))}); },
        [&] { Statement(db, insert).run({QStringLiteral("00000002"), nul}); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "a text with NUL was bound";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), refused);
        }
    }
    QString engineText;
    // tryExecute reports the refusal by its class and text and does not throw, like an error from
    // the engine.
    EXPECT_EQ(tryExecute(db, insert, {QStringLiteral("00000003"), nul}, &engineText), ErrorClass::Other);
    EXPECT_EQ(engineText, refused);
    // No member may have been stored, not even one with the name cut off at the NUL.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM MEMBERS")).toInt(), 0);
}

TEST_P(DatabaseLayer, ALongCatalogueValueSavesWhole)
{
    // The accented letter comes last and takes two bytes in UTF-8, so a value cut short or
    // measured in bytes would lose it.
    const QString value = QString(10000, u'x') + QStringLiteral("é");
    execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                               "VALUES ('00000001', '300', 'a', '0', '0', ?, ' ')"),
            {value});
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = '00000001'")).toString(), value);
}

TEST_P(DatabaseLayer, DatesAndTimesRoundTrip)
{
    const QDateTime issued(QDate(2026, 2, 28), QTime(17, 45, 30));
    execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, DateIssued, DateDue) VALUES ('1', 'A1', ?, ?)"),
            {issued, QDate(2026, 3, 14)});
    const auto all = rows(db, QStringLiteral("SELECT DateIssued, DateDue FROM ISSUES"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(readDateTime(all[0].value(0)), issued);
    EXPECT_EQ(readDate(all[0].value(1)), QDate(2026, 3, 14));
    // The comparison is made by the engine, so stored and bound dates must share a form that
    // orders correctly, with and without a time.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM ISSUES WHERE DateIssued < ? AND DateDue = ?"),
                     {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDate(2026, 3, 14)}).toInt(),
              1);
}

TEST_P(DatabaseLayer, ALogRecordsTheProcedureCallsSentInOrder)
{
    // Logs nest: while the inner one lives it takes the calls, and the outer one sees none of
    // them. Once it is gone the outer log records again.
    ProcedureCallLog outer;
    {
        ProcedureCallLog inner;
        const auto call = [this](const QString& name, const QVariantList& arguments) {
            try {
                callProcedure(db, name, arguments);
            } catch (const DbError&) {
                // Refused here or by the server; the log shows whether it was sent.
            }
        };
        call(QStringLiteral("UpdateARN"), {QStringLiteral("PERS"), QStringLiteral("00000002")});
        // An unknown name is refused before anything is sent, so it leaves no entry in the log.
        call(QStringLiteral("NoSuchProcedure"), {1});
        call(QStringLiteral(" updateThesaurus "), {QStringLiteral("SUBJ"), QStringLiteral("00000001")});
        call(QStringLiteral("updateARN"), {QStringLiteral("PERS")});  // one value short: sent, refused by the server
        if (GetParam() == Engine::SQLite) {
            EXPECT_TRUE(inner.calls().isEmpty());  // nothing reaches a file database
        } else {
            // Names are logged trimmed and in lower case. The call that is one value short appears
            // as well, since the log records what was sent, not what succeeded.
            EXPECT_EQ(inner.names(), (QStringList{QStringLiteral("updatearn"), QStringLiteral("updatethesaurus"), QStringLiteral("updatearn")}));
            ASSERT_EQ(inner.calls().size(), 3);
            EXPECT_EQ(inner.calls()[0].arguments, (QVariantList{QStringLiteral("PERS"), QStringLiteral("00000002")}));
            EXPECT_EQ(inner.calls()[2].arguments, QVariantList{QStringLiteral("PERS")});
        }
        EXPECT_TRUE(outer.calls().isEmpty());
    }
    if (GetParam() == Engine::PostgreSQL) {
        callProcedure(db, QStringLiteral("updatearn"), {QStringLiteral("PERS"), QStringLiteral("00000003")});
        EXPECT_EQ(outer.names(), QStringList{QStringLiteral("updatearn")});
    }
}

TEST_P(DatabaseLayer, AKeptStatementAnswersEachRunAndOutlivesAFailedOne)
{
    execute(db, QStringLiteral("CREATE TABLE KEPT (Code varchar(8) NOT NULL PRIMARY KEY, Name varchar(20))"));
    execute(db, QStringLiteral("INSERT INTO KEPT (Code, Name) VALUES ('A', 'first'), ('B', 'second'), ('C', 'third')"));
    const QString byCode = QStringLiteral("SELECT Name FROM KEPT WHERE Code >= ? ORDER BY Code");
    // The same SQL text is passed on each call, which lets keptRows find the statement again; just
    // the bound value changes.
    const auto names = [&](const QString& from) {
        QStringList found;
        for (const QSqlRecord& row : keptRows(db, byCode, {from}))
            found << row.value(0).toString();
        return found;
    };
    EXPECT_EQ(names(QStringLiteral("B")), (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(names(QStringLiteral("C")), QStringList{QStringLiteral("third")});
    // Refused before it reaches the engine, so this call does not add to the number of runs
    // checked at the end.
    EXPECT_THROW(names(QStringLiteral("A") + QChar(u'\0')), DbError);
    {
        // A run the engine refuses inside a transaction: the server takes
        // nothing more until the rollback, and the statement stays usable.
        Transaction tx(db);
        // Dropped again when the transaction ends without a commit, which is why C still reads
        // 'third' afterwards.
        execute(db, QStringLiteral("UPDATE KEPT SET Name = 'changed' WHERE Code = 'C'"));
        EXPECT_THROW(keptRows(db, QStringLiteral("INSERT INTO KEPT (Code, Name) VALUES (?, ?)"),
                              {QStringLiteral("A"), QStringLiteral("again")}),
                     DbError);
    }
    EXPECT_EQ(names(QStringLiteral("B")), (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(names(QStringLiteral("D")), QStringList{});
    if (GetParam() == Engine::PostgreSQL) {
        // Prepared once for all its runs.
        const auto kept = rows(db, QStringLiteral("SELECT generic_plans + custom_plans FROM pg_prepared_statements "
                                                  "WHERE statement LIKE '%FROM KEPT WHERE Code >= %'"));
        ASSERT_EQ(kept.size(), 1u);
        // PostgreSQL counts the runs of a prepared statement by kind of plan, so the sum is its
        // number of runs: B, C, B again and D make 4. A statement prepared anew would show a lower
        // count.
        EXPECT_EQ(kept.front().value(0).toInt(), 4);
    }
}

FOLIVAR_BOTH_ENGINES(DatabaseLayer);

TEST(FileDatabase, AMissingFileIsAnErrorNotANewDatabase)
{
    QTemporaryDir dir;
    // Neither the file nor its folder exists. SQLite can create a missing file on opening, so an
    // error is needed here to keep a wrong path from looking like an empty library.
    const QString path = dir.filePath(QStringLiteral("data/Folivar.db"));
    EXPECT_THROW(Database::openFile(path), DbError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(FileDatabase, AReadOnlyOpeningWritesNothing)
{
    TestDatabase fixture(Engine::SQLite);
    // The second argument asks for a read-only connection. Reading works as usual, and a write is
    // refused by the engine.
    Database reader = Database::openFile(fixture.location(), true);
    EXPECT_GT(scalar(reader, QStringLiteral("SELECT count(*) FROM MARC")).toInt(), 0);
    EXPECT_THROW(execute(reader, QStringLiteral("UPDATE GLOBAL SET CompanyName = 'x'")), DbError);
}

namespace {

// The write-ahead log's length in pages and how many of them are copied back
// into the file, from the wal-index header of the "-shm" file (mxFrame at
// byte 16, nBackfill at byte 96, in the machine's byte order).
struct LogState {
    quint32 pages = 0;
    quint32 copied = 0;
};

LogState logState(const QString& file)
{
    QFile shm(file + QStringLiteral("-shm"));
    if (!shm.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = shm.read(100);
    // A file that cannot be read or is too short yields zeros, which look like a log that is
    // copied back in full. The tests therefore check the page count before they wait on these
    // numbers.
    if (header.size() < 100)
        return {};
    LogState state;
    // Copied byte by byte into the field, as a pointer into the array need not be aligned for a
    // 32-bit number.
    std::memcpy(&state.pages, header.constData() + 16, sizeof state.pages);
    std::memcpy(&state.copied, header.constData() + 96, sizeof state.copied);
    return state;
}

// Writes about `pages` pages in one transaction.
void writePages(const Database& db, int pages)
{
    // One transaction means one commit, so a checkpoint tied to commits gets a single chance after
    // all the pages are written. A blob of 3900 bytes nearly fills a page of SQLite's default
    // 4096.
    Transaction tx(db);
    for (int i = 0; i < pages; ++i)
        execute(db, QStringLiteral("INSERT INTO scratch (b) VALUES (randomblob(3900))"));
    tx.commit();
}

// Counts the engine's writes into one file made on the thread that counts:
// in WAL mode only a checkpoint writes into the database file itself. Takes
// the place of the engine's pwrite64 while it lives.
class WritesIntoFile {
public:
    explicit WritesIntoFile(const QString& file) : vfs_(sqlite3_vfs_find("unix"))
    {
        struct stat about {};
        // The file is known by its inode because the hook sees a descriptor and not a name. The
        // log beside it has another inode, so ordinary commits are not counted.
        if (::stat(QFile::encodeName(file).constData(), &about) == 0)
            inode_ = about.st_ino;
        // Set before the hook goes in, since counted() uses this pointer without a check and may
        // be called as soon as it is installed.
        counting_ = this;
        original_ = vfs_->xGetSystemCall(vfs_, "pwrite64");
        if (original_)
            vfs_->xSetSystemCall(vfs_, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&counted));
    }
    ~WritesIntoFile()
    {
        // The engine gets its own function back before the pointer is cleared; the other order
        // would let a write meet a null pointer.
        if (original_)
            vfs_->xSetSystemCall(vfs_, "pwrite64", original_);
        counting_ = nullptr;
    }
    // Copying is ruled out because the hook and counting_ are shared by the whole process: a
    // copy's destructor would remove the hook while the first object still relies on it.
    WritesIntoFile(const WritesIntoFile&) = delete;
    WritesIntoFile& operator=(const WritesIntoFile&) = delete;

    // Whether the engine writes through pwrite64, which is counted.
    bool counts() const { return original_ && inode_ != 0; }
    int onThisThread() const { return here_; }

private:
    // SQLite calls a plain C function without any context, so this must be static and finds its
    // object through counting_. The write is passed on in every case, so the database behaves as
    // usual.
    static ssize_t counted(int fd, const void* bytes, size_t size, off64_t at)
    {
        WritesIntoFile* self = counting_;
        struct stat about {};
        // Writes from another thread, such as one that does the checkpoints, pass through
        // uncounted. A file is compared only for writes from the thread that built the object.
        if (std::this_thread::get_id() == self->thread_ && ::fstat(fd, &about) == 0 && about.st_ino == self->inode_)
            ++self->here_;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(self->original_)(fd, bytes, size, at);
    }

    static inline std::atomic<WritesIntoFile*> counting_ = nullptr;
    sqlite3_vfs* vfs_;
    sqlite3_syscall_ptr original_ = nullptr;
    ino_t inode_ = 0;
    // Filled in when the object is built, so the object has to be created on the thread whose
    // commits are to be watched.
    std::thread::id thread_ = std::this_thread::get_id();
    std::atomic<int> here_ = 0;
};

} // namespace

TEST(FileDatabase, ADeskCommitAfterABulkJobLeavesTheLogToTheCheckpointThread)
{
    TestDatabase fixture(Engine::SQLite);
    execute(fixture.db(), QStringLiteral("CREATE TABLE scratch (b BLOB)"));
    Database desk = fixture.connectAgain();
    desk.checkpointOffCommits();
    // A bulk job while a window reads: its own checkpoints cannot copy the
    // log back past the reader, so the log stays long when it ends.
    Database window = fixture.connectAgain();
    // BEGIN alone takes no snapshot in SQLite; the SELECT after it does. From then on a checkpoint
    // may not copy back pages newer than what this reader sees.
    execute(window, QStringLiteral("BEGIN"));
    scalar(window, QStringLiteral("SELECT count(*) FROM scratch"));
    writePages(fixture.db(), 3000);
    execute(window, QStringLiteral("COMMIT"));
    const LogState left = logState(fixture.location());
    // Makes sure the scene is set: the log is long and partly uncopied. Without that, the desk's
    // commit would have nothing to copy and the test would pass for no reason.
    ASSERT_GE(left.pages, 3000u);
    ASSERT_LT(left.copied, left.pages);

    {
        // The log is already far beyond SQLite's default limit of 1000 pages, so a connection with
        // ordinary settings would checkpoint within this one-page commit and be counted.
        const WritesIntoFile checkpoints(fixture.location());
        ASSERT_TRUE(checkpoints.counts());
        writePages(desk, 1);
        EXPECT_EQ(checkpoints.onThisThread(), 0) << "the desk's commit copied the log back itself";
    }
    QElapsedTimer waited;
    waited.start();
    LogState now = logState(fixture.location());
    // The copying goes on outside this thread, so its state is polled, for at most 30 seconds; the
    // check after the loop decides.
    while (now.copied < now.pages && waited.elapsed() < 30000) {
        QThread::msleep(10);
        now = logState(fixture.location());
    }
    EXPECT_EQ(now.copied, now.pages) << "the log is never copied back";
}

TEST(FileDatabase, ACheckpointOffTheCommitsStillCopiesTheLogBack)
{
    TestDatabase fixture(Engine::SQLite);
    execute(fixture.db(), QStringLiteral("CREATE TABLE scratch (b BLOB)"));
    Database desk = fixture.connectAgain();
    desk.checkpointOffCommits();
    // Zero turns off the checkpoint that SQLite otherwise runs inside a commit on this connection.
    EXPECT_EQ(scalar(desk, QStringLiteral("PRAGMA wal_autocheckpoint")).toInt(), 0) << "the commits checkpoint";

    // 1200 pages are more than the default limit of 1000, so the log has reached the length at
    // which copying back is due.
    writePages(desk, 1200);
    const LogState written = logState(fixture.location());
    EXPECT_GE(written.pages, 1200u);
    QElapsedTimer waited;
    waited.start();
    LogState now = written;
    while (now.copied < now.pages && waited.elapsed() < 30000) {
        QThread::msleep(10);
        now = logState(fixture.location());
    }
    EXPECT_EQ(now.copied, now.pages) << "the log is never copied back";

    // Closing while a checkpoint may be under way loses nothing.
    writePages(desk, 3000);
    // The close follows the large commit at once, when copying may still be going on. All 1200 +
    // 3000 = 4200 rows must then be visible to another connection, and the file must pass SQLite's
    // own check.
    desk.close();
    EXPECT_EQ(scalar(fixture.db(), QStringLiteral("SELECT count(*) FROM scratch")).toInt(), 4200);
    EXPECT_EQ(scalar(fixture.db(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

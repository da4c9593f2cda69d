/*
 * Exercises compaction of a live SQLite file: taking it exclusively, writing a compacted copy,
 * rewriting it in place and sharing it again. The fixture gives each test its own database and
 * temporary folder. Holding comes first and sharing last, and the results are judged from outside,
 * through second connections, file sizes and integrity checks. Two tests force failures, after
 * which the database must still work and keep its rows.
 */
#include "platform/db/db_error.h"
#include "platform/db/file_compaction.h"
#include "platform/db/sql.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace folivar;
using namespace folivar::db;
using folivar::test::TestDatabase;

namespace {

class FileCompaction : public ::testing::Test {
protected:
    TestDatabase fixture{Engine::SQLite};
    const Database& db = fixture.db();
    QTemporaryDir folder;

    // A table of some size whose rows are then deleted, leaving free pages.
    void fillAndEmpty()
    {
        execute(db, QStringLiteral("CREATE TABLE FILLER (Body TEXT)"));
        // One transaction spans the 3000 inserts; without it each would commit by itself and the
        // test would crawl.
        Transaction t(db);
        for (int i = 0; i < 3000; ++i)
            execute(db, QStringLiteral("INSERT INTO FILLER (Body) VALUES (?)"), {QString(800, QChar(u'a' + i % 26))});
        t.commit();
        execute(db, QStringLiteral("DELETE FROM FILLER"));
        // In WAL mode recent changes sit in a side file. The checkpoint moves them into the main
        // file, so that the size measured afterwards includes the emptied pages.
        scalar(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
};

// Whether a connection that does not wait for locks can read the file.
bool readableElsewhere(const QString& path)
{
    bool read = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        other.setDatabaseName(path);
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QSqlQuery q(other);
        read = other.open() && q.exec(QStringLiteral("SELECT count(*) FROM GLOBAL")) && q.next();
    }
    // A connection may be removed only once no QSqlDatabase or QSqlQuery uses it, hence the inner
    // block, with the result kept outside it.
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    return read;
}

QString integrityOf(const QString& path)
{
    const Database copy = Database::openFile(path, true);
    // SQLite answers with the single row "ok" for a sound file and with descriptions of the damage
    // otherwise.
    return scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString();
}

} // namespace

TEST_F(FileCompaction, HeldFileIsCompactedIntoACopyAndInPlaceThenSharedAgain)
{
    fillAndEmpty();
    const qint64 before = QFileInfo(fixture.location()).size();
    const QString copy = folder.filePath(QStringLiteral("OldFolivar.db"));
    {
        // These bytes are no database, so the integrity check on the copy can pass only if the
        // older file was really replaced.
        QFile older(copy);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older copy");
    }
    holdFileExclusively(db);
    // Held: no other connection reads the file meanwhile.
    EXPECT_FALSE(readableElsewhere(fixture.location()));
    compactInto(db, copy);
    compactInPlace(db);
    shareFileAgain(db);

    EXPECT_TRUE(readableElsewhere(fixture.location()));
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_LT(QFileInfo(fixture.location()).size(), before);
    EXPECT_EQ(integrityOf(copy), QStringLiteral("ok"));
    EXPECT_EQ(integrityOf(fixture.location()), QStringLiteral("ok"));
    // A write through one connection and a read through the other show that no lock lingers. The
    // table was emptied, so the count is exactly 1.
    const Database other = fixture.connectAgain();
    execute(other, QStringLiteral("INSERT INTO FILLER (Body) VALUES ('after')"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM FILLER")).toInt(), 1);
}

TEST_F(FileCompaction, AFileAnotherConnectionHasOpenIsNotTakenAndStaysShared)
{
    const Database other = fixture.connectAgain();
    // The read makes the connection really use the file; in WAL mode SQLite then keeps a shared
    // lock for as long as it stays open.
    scalar(other, QStringLiteral("SELECT count(*) FROM GLOBAL"));
    EXPECT_THROW(holdFileExclusively(db), DbError);
    execute(other, QStringLiteral("UPDATE GLOBAL SET CompanyName = 'Other'"));
    execute(db, QStringLiteral("UPDATE GLOBAL SET Tel = '1'"));
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT CompanyName FROM GLOBAL")).toString(), QStringLiteral("Other"));
}

TEST_F(FileCompaction, AFailedCompactionLeavesTheFileAsItWas)
{
    fillAndEmpty();
    execute(db, QStringLiteral("INSERT INTO FILLER (Body) VALUES ('kept')"));
    holdFileExclusively(db);
    // A folder where the copy should go cannot be replaced.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("OldFolivar.db")));
    EXPECT_THROW(compactInto(db, folder.filePath(QStringLiteral("OldFolivar.db"))), DbError);
    {
        // A statement still reading keeps the file from being rewritten.
        QSqlQuery reading(db.handle());
        ASSERT_TRUE(reading.exec(QStringLiteral("SELECT Body FROM FILLER")));
        ASSERT_TRUE(reading.next());
        EXPECT_THROW(compactInPlace(db), DbError);
    }
    // The reading query has gone out of scope by now, so its statement no longer holds the file
    // when it is shared again.
    shareFileAgain(db);
    EXPECT_EQ(integrityOf(fixture.location()), QStringLiteral("ok"));
    EXPECT_EQ(scalar(fixture.connectAgain(), QStringLiteral("SELECT Body FROM FILLER")).toString(), QStringLiteral("kept"));
}

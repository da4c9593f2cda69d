/*
 * Tests the functions that look copies up, change their barcodes and fill in their shelf sort
 * keys, without any window. Each test adds its own rows to STOCK, calls the function and then
 * reads the rows back, so that a return value or message which disagrees with what was stored
 * shows up. Most run on either engine; the one about two connections needs PostgreSQL's row and
 * lock behaviour.
 */
#include "catalogue_tools_fixture.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/shelf_mark.h"
#include "stackhold/tools/copy_updates.h"
#include "support/refuse_statements.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;

namespace {

class CopyUpdates : public ::testing::TestWithParam<db::Engine> {
protected:
    test::TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;

    // An empty shelf is stored as a null of string type, not as an empty text. The barcode comes
    // as a QVariant so that a test can pass a null as well.
    void addCopy(const QString& accNo, const QString& brn, const QVariant& barCode, const QString& shelf = {})
    {
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Shelf) VALUES (?, ?, ?, ?)"),
                    {accNo, brn, barCode, shelf.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(shelf)});
    }
    QVariant sortKeyOf(const QString& accNo)
    {
        return db::scalar(db, QStringLiteral("SELECT ShelfSort FROM STOCK WHERE AccNo = ?"), {accNo});
    }
};

} // namespace

TEST_P(CopyUpdates, FindsByBarcodeFirstThenByAccessionNumber)
{
    test::addBareRecords(db, 1, 2);
    db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = 'Heron' WHERE BRN = '00000001'"));
    addCopy(QStringLiteral("7"), QStringLiteral("00000001"), QStringLiteral("X1"));
    // The barcode of copy 3 equals the accession number of copy 7. Typing "7" has to give copy 3,
    // because barcodes are tried first.
    addCopy(QStringLiteral("3"), QStringLiteral("00000002"), QStringLiteral("7"));
    // Without a barcode, this copy can be found by its accession number alone.
    addCopy(QStringLiteral("9"), QStringLiteral("00000001"), QVariant(QMetaType::fromType<QString>()));
    // Record 99 does not exist, so this copy is not found although its barcode matches.
    addCopy(QStringLiteral("5"), QStringLiteral("00000099"), QStringLiteral("ORPHAN"));
    const struct {
        const char* typed;
        const char* accNo;
        const char* barCode;
    } cases[] = {{"7", "3", "7"}, {"x1", "7", "X1"}, {"9", "9", ""}, {"ORPHAN", nullptr, nullptr}, {"none", nullptr, nullptr}};
    for (const auto& c : cases) {
        const std::optional<tools::FoundCopy> copy = tools::findCopy(db, QString::fromLatin1(c.typed));
        ASSERT_EQ(copy.has_value(), c.accNo != nullptr) << c.typed;
        if (!copy)
            continue;
        EXPECT_EQ(copy->accNo, QString::fromLatin1(c.accNo)) << c.typed;
        // A null barcode compares equal to the empty text expected for copy 9.
        EXPECT_EQ(copy->barCode, QString::fromLatin1(c.barCode)) << c.typed;
    }
    EXPECT_EQ(tools::findCopy(db, QStringLiteral("X1"))->isbd, QStringLiteral("Heron"));

    EXPECT_TRUE(tools::updateBarcode(db, QStringLiteral("9"), QStringLiteral("N9")));
    EXPECT_EQ(tools::findCopy(db, QStringLiteral("N9"))->accNo, QStringLiteral("9"));
    // Comes after the update that succeeds, since from here on the database refuses every change
    // to STOCK. The failed call has to hand back the database's own text and leave N9 in place.
    test::refuseStatements(db, test::Statement::Update, QStringLiteral("STOCK"));
    QString why;
    EXPECT_FALSE(tools::updateBarcode(db, QStringLiteral("9"), QStringLiteral("N10"), &why));
    EXPECT_TRUE(why.contains(QLatin1String(test::RefusedText))) << why.toStdString();
    EXPECT_TRUE(tools::findCopy(db, QStringLiteral("N9")));
}

// The barcode another copy holds, compared as the look-up compares it, is
// refused; a copy may keep its own barcode or change its case.
TEST_P(CopyUpdates, ABarcodeAnotherCopyHoldsIsRefused)
{
    test::addBareRecords(db, 1, 1);
    addCopy(QStringLiteral("2026/500000"), QStringLiteral("00000001"), QStringLiteral("2026/500000"));
    addCopy(QStringLiteral("2026/500001"), QStringLiteral("00000001"), QStringLiteral("2026/500001"));
    addCopy(QStringLiteral("2026/500002"), QStringLiteral("00000001"), QStringLiteral("NEWBC1"));
    const struct {
        const char* accNo;
        const char* barCode;
        bool stored;
    } cases[] = {
        {"2026/500001", "2026/500000", false},
        {"2026/500001", "newbc1", false},
        {"2026/500002", "newbc1", true},
        {"2026/500001", "2026/500001", true},
        {"2026/500001", "FRESH", true},
    };
    // The rows run in order on the same copies, so the present barcode is read afresh before each
    // call and a refused one is compared with that. The third row changes only the case of the
    // copy's own NEWBC1 and is stored as typed.
    for (const auto& c : cases) {
        const QString accNo = QString::fromLatin1(c.accNo);
        const QString before = db::scalar(db, QStringLiteral("SELECT BarCode FROM STOCK WHERE AccNo = ?"), {accNo}).toString();
        EXPECT_EQ(tools::updateBarcode(db, accNo, QString::fromLatin1(c.barCode)), c.stored) << c.accNo << " " << c.barCode;
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BarCode FROM STOCK WHERE AccNo = ?"), {accNo}).toString(),
                  c.stored ? QString::fromLatin1(c.barCode) : before)
            << c.accNo << " " << c.barCode;
    }
    // The copy whose barcode was asked for twice over still answers to it.
    EXPECT_EQ(tools::findCopy(db, QStringLiteral("2026/500000"))->accNo, QStringLiteral("2026/500000"));
}

// Two workstations giving one barcode to two copies take turns: while one
// has stored it and not yet committed, the other waits (here until its lock
// times out); once the first has committed, the other finds it taken.
TEST(CopyUpdatesOnPostgres, TwoWorkstationsGivingOneBarcodeTakeTurns)
{
    test::TestDatabase fixture(db::Engine::PostgreSQL);
    const db::Database& db = fixture.db();
    test::addBareRecords(db, 1, 1);
    for (const char* accNo : {"A1", "A2"})
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES (?, '00000001')"), {QString::fromLatin1(accNo)});
    // A second connection is needed, because a transaction does not wait for its own locks.
    const db::Database other = fixture.connectAgain();
    db::Transaction first(other);
    ASSERT_TRUE(tools::updateBarcode(other, QStringLiteral("A1"), QStringLiteral("B9")));

    // Everything runs in one thread, so the first transaction cannot commit while the second call
    // waits. The timeout ends that wait with an error instead of hanging the test.
    db::execute(db, QStringLiteral("SET lock_timeout = '300ms'"));
    QString why;
    EXPECT_FALSE(tools::updateBarcode(db, QStringLiteral("A2"), QStringLiteral("B9"), &why));
    // A filled text means that the database failed; after the commit the same call is refused with
    // the text left empty, which means that another copy holds the barcode.
    EXPECT_FALSE(why.isEmpty());
    db::execute(db, QStringLiteral("RESET lock_timeout"));
    first.commit();

    why.clear();
    EXPECT_FALSE(tools::updateBarcode(db, QStringLiteral("A2"), QStringLiteral("B9"), &why));
    EXPECT_TRUE(why.isEmpty());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM STOCK WHERE BarCode = 'B9'")).toInt(), 1);
}

TEST_P(CopyUpdates, ShelfRunFoldsOnlyAsciiLettersAndStoresTheSortKeys)
{
    // With the range "0" to "ZZZ", "qa76.9" counts as "QA76.9" and is inside. "ZZZ1" is longer
    // than the upper end and so lies after it, the leading blank of " QA1" sorts before "0", and
    // "éa1" sorts after the ASCII letters.
    const struct {
        const char* accNo;
        const char* shelf;
        bool inRange;
    } copies[] = {{"1", "QA76.9 D3", true}, {"2", "qa76.9", true}, {"3", "B12", true}, {"4", "ZZZ1", false},
                  {"5", " QA1", false},      {"6", "éa1", false}};
    for (const auto& c : copies)
        addCopy(QString::fromLatin1(c.accNo), QStringLiteral("00000001"), QString::fromLatin1(c.accNo),
                QString::fromUtf8(c.shelf));
    QStringList shown;
    const int stored = tools::runShelfOrderUpdate(db, QStringLiteral("0"), QStringLiteral("ZZZ"),
                                                  [&](const QString& shelf) { shown.append(shelf); });
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Completed  3 records")});
    // The order is that of the folded marks: "QA76.9" is the beginning of "QA76.9 D3" and comes
    // before it, though it is written in small letters.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("B12"), QStringLiteral("qa76.9"), QStringLiteral("QA76.9 D3")}));
    EXPECT_EQ(sortKeyOf(QStringLiteral("1")).toString(), QStringLiteral("QA 76.9 D3"));
    for (const auto& c : copies) {
        const QVariant key = sortKeyOf(QString::fromLatin1(c.accNo));
        if (c.inRange)
            EXPECT_EQ(key.toString(), ShelfSortKey(QString::fromUtf8(c.shelf))) << c.shelf;
        else
            EXPECT_TRUE(key.isNull()) << c.shelf;
    }

    // "é" is not folded, so it sorts after "É" and after every ASCII letter.
    responder.clear();
    // The higher end takes in "ZZZ1" besides the three from before, which makes four. The mark
    // with the leading blank still lies below "0".
    EXPECT_EQ(tools::runShelfOrderUpdate(db, QStringLiteral("0"), QString::fromUtf8("Éz"), [](const QString&) {}), 4);
    EXPECT_TRUE(sortKeyOf(QStringLiteral("6")).isNull());
    // An empty range is no error: the run stores nothing and still reports its completion.
    EXPECT_EQ(tools::runShelfOrderUpdate(db, QStringLiteral("ZZZZ"), QStringLiteral("ZZZZZ"), [](const QString&) {}), 0);
    EXPECT_EQ(responder.messageTexts(), (QStringList{QStringLiteral("Completed  4 records"), QStringLiteral("Completed  0 records")}));
}

TEST_P(CopyUpdates, AFailingCopyEndsTheShelfRunWithTheCopiesBeforeItStored)
{
    // Accession number, barcode and shelf mark are the same text, so the run's order by shelf is
    // A1, B1, C1.
    for (const char* shelf : {"A1", "B1", "C1"})
        addCopy(QString::fromLatin1(shelf), QStringLiteral("00000001"), QString::fromLatin1(shelf), QString::fromLatin1(shelf));
    // Only the middle copy is refused, which leaves one before it and one after it to compare.
    test::refuseStatements(db, test::Statement::Update, QStringLiteral("STOCK"), QStringLiteral("NEW.AccNo = 'B1'"));
    EXPECT_EQ(tools::runShelfOrderUpdate(db, QStringLiteral("0"), QStringLiteral("ZZZ"), [](const QString&) {}), 1);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("Cannot update the shelf order of B1\r\n")));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    // The key of A1 outlives the failure, so the run is not undone as a whole; C1 was never
    // reached.
    EXPECT_FALSE(sortKeyOf(QStringLiteral("A1")).isNull());
    EXPECT_TRUE(sortKeyOf(QStringLiteral("C1")).isNull());
}

FOLIVAR_BOTH_ENGINES(CopyUpdates);

/*
 * Covers the life of a stock copy: finding its title from typed text, numbering and adding it,
 * preparing edited cells for saving, and retiring it to the audit table. The tests call the
 * functions directly on the fixture's database and read the tables back. Several refuse one kind
 * of statement to show that a failed add or retirement leaves everything as it was, the accession
 * counter included. One test runs two connections in parallel against the shared counter in
 * GLOBAL.
 */
#include "stock_fixture.h"

#include "stackhold/stock/stock_copies.h"
#include "support/refuse_statements.h"

#include <QSqlField>

#include <atomic>
#include <set>
#include <thread>

namespace folivar::test {
namespace {

using namespace folivar::stock;

class StockCopies : public StockTest {
protected:
    void setNextAccNo(qint64 value) { db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextAccNo = ?"), {value}); }
    qint64 nextAccNo() const { return db::scalar(db, QStringLiteral("SELECT NextAccNo FROM GLOBAL")).toLongLong(); }
    int count(const QString& sql, const QVariantList& values = {}) const
    {
        return db::scalar(db, sql, values).toInt();
    }
};

TEST_P(StockCopies, KeyBoxTriesAccessionNumberThenBarcodeThenBrn)
{
    addTitle(QStringLiteral("00000001"));
    addTitle(QStringLiteral("00000002"));
    addTitle(QStringLiteral("00000123"));
    // "00000002" is a BRN and also the accession number of a copy of title 1.
    addCopy(QStringLiteral("00000002"), QStringLiteral("00000001"));
    addCopy(QStringLiteral("A7"), QStringLiteral("00000002"), QStringLiteral("B-77"));
    // The first text is both an accession number and a BRN, and the accession number wins, giving
    // title 1. "123" is padded with zeros to the eight digits of a BRN. Text that matches nothing
    // comes back as typed, quotes included.
    const struct {
        QString typed;
        QString brn;
    } cases[] = {
        {QStringLiteral("00000002"), QStringLiteral("00000001")},
        {QStringLiteral("B-77"), QStringLiteral("00000002")},
        {QStringLiteral("123"), QStringLiteral("00000123")},
        {QStringLiteral("x' OR '1'='1"), QStringLiteral("x' OR '1'='1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveKeyBox(db, c.typed), c.brn) << c.typed.toStdString();
    EXPECT_TRUE(readTitle(db, QStringLiteral("00000123")).has_value());
    // resolveKeyBox can return a BRN that no title has, so it is readTitle's empty result that
    // tells whether the title exists.
    EXPECT_FALSE(readTitle(db, QStringLiteral("00000999")).has_value());
}

TEST_P(StockCopies, AddTakesYearAndCounterAndLeavesTheNextNumber)
{
    addTitle(QStringLiteral("00000001"));
    setNextAccNo(57);
    // The year in the number comes from the time passed in, not from the machine's clock: 2002 and
    // counter 57 give "2002/57".
    const QDateTime now(QDate(2002, 5, 6), QTime(9, 30));
    // The qualifier is needed because the fixture's own addCopy would otherwise hide this
    // function.
    const QString accNo = stock::addCopy(db, {QStringLiteral("00000001"), QStringLiteral("MAIN"), QStringLiteral(" QA 1 ")}, now);
    EXPECT_EQ(accNo, QStringLiteral("2002/57"));
    EXPECT_EQ(nextAccNo(), 58);
    const auto row = db::rows(db, QStringLiteral("SELECT * FROM STOCK WHERE AccNo = ?"), {accNo}).at(0);
    // A new copy's barcode starts out equal to its accession number. The shelf is stored without
    // its surrounding spaces, and a collection that was not given stays NULL.
    EXPECT_EQ(row.value(QStringLiteral("BarCode")).toString(), accNo);
    EXPECT_EQ(row.value(QStringLiteral("Status")).toString(), QStringLiteral("0"));
    EXPECT_EQ(row.value(QStringLiteral("Locn")).toString(), QStringLiteral("MAIN"));
    EXPECT_EQ(row.value(QStringLiteral("Shelf")).toString(), QStringLiteral("QA 1"));
    EXPECT_TRUE(row.value(QStringLiteral("Collection")).isNull());
    EXPECT_EQ(db::readDateTime(row.value(QStringLiteral("StockDate"))), now);
}

TEST_P(StockCopies, RefusedAddLeavesTheCounter)
{
    addTitle(QStringLiteral("00000001"));
    setNextAccNo(57);
    // Makes adding the copy fail after the set-up is done. The counter and the new row must stand
    // or fall together, so 57 remains free for the next attempt.
    refuseStatements(db, Statement::Insert, QStringLiteral("STOCK"));
    EXPECT_THROW(stock::addCopy(db, {QStringLiteral("00000001"), {}, {}}, clock.now()), db::DbError);
    EXPECT_EQ(nextAccNo(), 57);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCK")), 0);
}

TEST_P(StockCopies, TwoConnectionsAddingAtOnceGetDistinctNumbers)
{
    addTitle(QStringLiteral("00000001"));
    setNextAccNo(1);
    constexpr int perConnection = 200;
    // Both threads count into this, so it has to be atomic.
    std::atomic<int> failures = 0;
    auto adder = [&](db::Database connection) {
        for (int i = 0; i < perConnection; ++i) {
            // Caught inside the loop, because an exception leaving a std::thread function would
            // end the whole program.
            try {
                stock::addCopy(connection, {QStringLiteral("00000001"), {}, {}}, clock.now());
            } catch (const db::DbError&) {
                ++failures;
            }
        }
    };
    // Each thread opens its own connection within itself, as a Qt SQL connection may be used only
    // in the thread that created it.
    std::thread first([&] { adder(fixture.connectAgain()); });
    std::thread second([&] { adder(fixture.connectAgain()); });
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    // Two times 200 adds must give 400 different numbers. Starting from 1, the counter then stands
    // at 401, so no number was lost or given twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT AccNo) FROM STOCK")), 2 * perConnection);
    EXPECT_EQ(nextAccNo(), 1 + 2 * perConnection);
}

TEST_P(StockCopies, SaveRulesAndBarcodeTest)
{
    // An unset overnight value is saved as false and an empty collection as NULL. The sort form of
    // the shelf mark puts a space between the class letters and the number.
    const SavedCells cells = savedCells({}, QStringLiteral(""), QStringLiteral("QA76.9 D3"));
    EXPECT_EQ(cells.overnight, QVariant(false));
    EXPECT_TRUE(cells.collection.isNull());
    EXPECT_EQ(cells.shelfSort, QStringLiteral("QA 76.9 D3"));
    EXPECT_EQ(savedCells(true, QStringLiteral("REF"), {}).collection, QVariant(QStringLiteral("REF")));

    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"), QStringLiteral("B1"));
    // A copy's own barcode does not count as used elsewhere; the same barcode under another
    // accession number does.
    EXPECT_FALSE(barcodeUsedElsewhere(db, QStringLiteral("A1"), QStringLiteral("B1")));
    EXPECT_TRUE(barcodeUsedElsewhere(db, QStringLiteral("A2"), QStringLiteral("B1")));
}

TEST_P(StockCopies, RetiringCopiesTheRowToTheAuditTable)
{
    addTitle(QStringLiteral("00000001"));
    // The accession number is A'1, so each later call also has to cope with an apostrophe. Filling
    // many columns gives the comparison with the audit row something to compare.
    db::execute(db,
                QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status, Shelf, Price, Locn, OverNight,"
                               " IssueStatus, StockDate) VALUES ('A''1', '00000001', 'B1', '0', 'QA 1', 12.5,"
                               " 'MAIN', ?, 1, ?)"),
                {true, QDateTime(QDate(2020, 1, 2), QTime(3, 4))});
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, DateIssued) VALUES ('M1', 'A''1', ?)"),
                {clock.now()});
    EXPECT_TRUE(hasOpenLoan(db, QStringLiteral("A'1")));
    // A loan counts as open as long as its return date is NULL.
    db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = ?"), {clock.now()});
    EXPECT_FALSE(hasOpenLoan(db, QStringLiteral("A'1")));

    // Gives the row the same clock time that is passed to retireCopy, so the comparison below
    // holds for StockTakeDate as well.
    db::execute(db, QStringLiteral("UPDATE STOCK SET StockTakeDate = ?"), {clock.now()});
    const QSqlRecord before = db::rows(db, QStringLiteral("SELECT * FROM STOCK")).at(0);
    retireCopy(db, QStringLiteral("A'1"), clock.now());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCK")), 0);
    const auto audit = db::rows(db, QStringLiteral("SELECT * FROM STOCKAUDIT"));
    ASSERT_EQ(audit.size(), 1u);
    // Compared by column name, so the two tables need not have the same column order, and further
    // columns in the audit table do not matter.
    for (int i = 0; i < before.count(); ++i) {
        const QString name = before.fieldName(i);
        EXPECT_EQ(audit[0].value(name), before.value(i)) << name.toStdString();
    }
}

TEST_P(StockCopies, FailedAuditCopyLeavesTheCopy)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    refuseStatements(db, Statement::Insert, QStringLiteral("STOCKAUDIT"));
    EXPECT_THROW(retireCopy(db, QStringLiteral("A1"), clock.now()), db::DbError);
    // The copy must still be there with its stock-take date unset, so nothing of the retirement
    // may remain on it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE StockTakeDate IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOCKAUDIT")), 0);
}

} // namespace

FOLIVAR_BOTH_ENGINES(StockCopies);

} // namespace folivar::test

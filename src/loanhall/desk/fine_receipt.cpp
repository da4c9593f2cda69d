/*
 * Lists and adds up a member's unreceipted fines, and closes the marked ones under a receipt.
 * TakeFineReceipt reads the fines once, takes its numbers outside the transaction, then updates
 * the loans and posts to the account inside it, so a rollback undoes the writes but not the
 * numbers.
 */
#include "fine_receipt.h"

#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "shared/member_ledger.h"

namespace folivar::loanhall {

namespace {

// A marked 0 counts as well: it closes the fine with its whole amount waived.
bool marked(const QVariant& paid)
{
    return !paid.isNull();
}

} // namespace

QString UnpaidFinesStatement()
{
    // COALESCE keeps FineLeft from becoming NULL: a fine of 5.00 with nothing marked gives 5.00.
    return QStringLiteral("SELECT ISSUES.*, PUBS.ISBD, ISSUES.FineDue - COALESCE(ISSUES.FinePaid, 0) AS FineLeft "
                          "FROM ISSUES INNER JOIN PUBS ON PUBS.BRN = ISSUES.BRN "
                          "WHERE ISSUES.MemberNo = ? AND ISSUES.FineDue <> 0 "
                          "AND (ISSUES.FineReceiptNo IS NULL OR ISSUES.FineReceiptNo = '') ORDER BY ISSUES.IssueId");
}

std::vector<QSqlRecord> UnpaidFines(const db::Database& db, const QString& memberNo)
{
    return db::rows(db, UnpaidFinesStatement(), {memberNo});
}

FineTotals AddUpFines(const std::vector<std::pair<QVariant, QVariant>>& dueAndPaid)
{
    FineTotals totals;
    for (const auto& [due, paid] : dueAndPaid) {
        totals.due += Money::fromVariant(due);
        totals.paid += Money::fromVariant(paid);
    }
    return totals;
}

FineTotals AddUpFines(const std::vector<QSqlRecord>& fines)
{
    std::vector<std::pair<QVariant, QVariant>> dueAndPaid;
    for (const QSqlRecord& fine : fines)
        dueAndPaid.emplace_back(fine.value(QStringLiteral("FineDue")), fine.value(QStringLiteral("FinePaid")));
    return AddUpFines(dueAndPaid);
}

FineReceipt TakeFineReceipt(const db::Database& db, const QString& memberNo)
{
    const std::vector<QSqlRecord> fines = UnpaidFines(db, memberNo);
    FineReceipt receipt;
    receipt.totals = AddUpFines(fines);
    // Totals are returned without a number, which tells the caller that no receipt was made.
    if (receipt.totals.paid == Money())
        return receipt;

    const qint64 number = db::takeNextNumber(db, db::Counter::NextRecpNo);
    receipt.number = number;
    const qint64 docNumber = db::takeNextDocNumber(db, QStringLiteral("CASH"));
    const QString receiptNo = QString::number(number);
    const QDateTime now = clock().now();

    db::Transaction tx(db);
    for (const QSqlRecord& fine : fines) {
        const QVariant paid = fine.value(QStringLiteral("FinePaid"));
        if (!marked(paid))
            continue;
        // With 3.00 marked on a fine of 5.00 and 0 on one of 4.00, 2.00 and 4.00 are waived. The
        // postings are then -3.00 and -6.00, together the 9.00 of both fines.
        const Money outstanding = Money::fromVariant(fine.value(QStringLiteral("FineDue"))) - Money::fromVariant(paid);
        receipt.waived += outstanding;
        // The receipt test is repeated because another desk may have closed the fine since it was
        // read. Then no row changes, and the throw leaves the transaction uncommitted, undoing the
        // loans already updated.
        const int changed = db::execute(
            db,
            QStringLiteral("UPDATE ISSUES SET FineReceiptNo = ?, datefinepaid = ?, FineOutstanding = ? "
                           "WHERE IssueId = ? AND (FineReceiptNo IS NULL OR FineReceiptNo = '')"),
            {receiptNo, now, QVariant::fromValue(outstanding), fine.value(QStringLiteral("IssueId"))});
        if (changed != 1)
            throw db::DbError(db::ErrorClass::Other,
                              QStringLiteral("The fine on %1 has been receipted at another desk.")
                                  .arg(fine.value(QStringLiteral("AccNo")).toString()));
    }
    PostTransaction(db, {memberNo, QStringLiteral("CASH"), docNumber, -receipt.totals.paid, receiptNo});
    // This posting is made even when nothing was waived, with an amount of 0.
    PostTransaction(db, {memberNo, QStringLiteral("WAIV"), docNumber, -receipt.waived, receiptNo});
    tx.commit();
    return receipt;
}

} // namespace folivar::loanhall

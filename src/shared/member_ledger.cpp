/*
 * Posts to member accounts and reads them back. A posting locks the member's row, checks the
 * balance it would leave and only then inserts its ledger row, all in one transaction. The balance
 * comes from MemberBalance, which sums the open amounts, so the sign chosen by ManualPostingAmount
 * decides whether a posting raises or lowers what the member owes.
 */
#include "member_ledger.h"

#include "member_helpers.h"
#include "program_values.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"

namespace folivar {

namespace {

constexpr int WorkstationWidth = 15;

} // namespace

QString BalanceOutOfRange(const db::Database& db, const QString& memberNo, Money amount)
{
    const Money balance = MemberBalance(db, memberNo);
    // The sum is tested, not the amount alone: a small posting is refused when the balance is
    // already near the limit, and a negative one near the lower limit.
    if ((balance + amount).isStorable())
        return {};
    const Money most = Money::fromUnits(Money::MaxAmountUnits);
    return QStringLiteral("A posting of %1 would take the balance of member %2 (%3) outside the range an account can "
                          "hold, %4 to %5. Nothing has been posted.")
        .arg(amount.toDisplay(), memberNo, balance.toDisplay(), (-most).toDisplay(), most.toDisplay());
}

void PostTransaction(const db::Database& db, const LedgerPosting& posting)
{
    // The member is held until the posting's transaction ends, so that two
    // workstations posting to one account take turns and the second sums the
    // first's posting.
    db::Transaction own(db);
    // Run for its row lock alone; the result is not used. It has to come before the balance is
    // read, or two postings could each fit the old balance and together leave the range.
    db::rows(db, QStringLiteral("SELECT MemberNo FROM MEMBERS WHERE MemberNo = ?") + db.dialect().rowLockClause(),
             {posting.memberNo});
    if (const QString refusal = BalanceOutOfRange(db, posting.memberNo, posting.amount); !refusal.isEmpty())
        throw db::DbError(db::ErrorClass::Other, refusal);
    // Both amounts start equal, so the posting counts in full in the balance at once.
    // ConsolidateTransactions later changes CurrentAmount and leaves OriginalAmount as posted.
    db::execute(db,
                QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, OriginalAmount, "
                               "CurrentAmount, Description, Workstation, UserName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::number(posting.docNumber), posting.trxType, posting.memberNo, clock().now(),
                 QVariant::fromValue(posting.amount), QVariant::fromValue(posting.amount), posting.description,
                 g().gComputerName.left(WorkstationWidth), g().gUserName.left(WorkstationWidth)});
    own.commit();
}

Money ManualPostingAmount(const QVariant& debitFlag, Money typed)
{
    const bool debit = !debitFlag.isNull() && debitFlag.toBool();
    // With the flag clear, a typed 5.00 is posted as -5.00 and lowers the balance.
    return debit ? typed : -typed;
}

Money ManualPostingAmount(const db::Database& db, const QString& trxType, Money typed)
{
    return ManualPostingAmount(
        db::scalar(db, QStringLiteral("SELECT Debit FROM RMTRXTYPES WHERE TrxType = ?"), {trxType}), typed);
}

std::vector<QSqlRecord> MemberTransactions(const db::Database& db, const QString& memberNo)
{
    // The exact reverse of the order in ConsolidateTransactions, undated rows last, so the first
    // row here is the one that receives the consolidated total.
    return db::rows(db,
                    QStringLiteral("SELECT * FROM RMTRANSACTIONS WHERE MemberNo = ? "
                                   "ORDER BY CASE WHEN DocDate IS NULL THEN 1 ELSE 0 END, DocDate DESC, "
                                   "TrxType DESC, DocNumber DESC"),
                    {memberNo});
}

} // namespace folivar

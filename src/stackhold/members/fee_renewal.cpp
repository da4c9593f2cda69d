/*
 * Checks, plans and writes a membership renewal. renewMember() lets checkRenewal() read the rows
 * and return either a plan or a refusal, shows what there is to tell, and then has postNumbered()
 * take a number and run applyRenewal() with it. The plan carries the fee and dates from the check
 * to the write, so applyRenewal() does not read the member or the type again. Refusals are
 * ordinary results, while database failures travel as db::DbError.
 */
#include "fee_renewal.h"

#include "account_posting.h"

#include "shared/database_error_box.h"
#include "shared/member_ledger.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

namespace folivar::members {

namespace {

const QString FeesType = QStringLiteral("FEES");

RenewalCheck refuse(const QString& why)
{
    return {std::nullopt, why};
}

} // namespace

RenewalCheck checkRenewal(const db::Database& db, const QString& memberNo, RenewalKind kind,
                          const QString& typedDescription)
{
    const auto members = db::rows(
        db, QStringLiteral("SELECT MemberType, FeesDueDate, JoinDate FROM MEMBERS WHERE MemberNo = ?"), {memberNo});
    if (members.empty())
        return refuse(QStringLiteral("There is no member %1 to renew.").arg(memberNo));
    const QSqlRecord& member = members.front();
    const QString memberType = member.value(0).toString();

    const auto types =
        db::rows(db, QStringLiteral("SELECT Subs, SubsCycle FROM TYPEMEMBERS WHERE MemberType = ?"), {memberType});
    if (types.empty())
        return refuse(QStringLiteral("The member type \"%1\" of this member is not in the Member Types screen.")
                          .arg(memberType));
    if (types.front().value(0).isNull())
        return refuse(QStringLiteral("The member type \"%1\" has no subscription (Subs) in the Member Types screen.")
                          .arg(memberType));

    const auto feesRow =
        db::rows(db, QStringLiteral("SELECT Description FROM RMTRXTYPES WHERE TrxType = ?"), {FeesType});
    // The row must exist for both kinds of renewal, though its description is used by the renewals
    // list alone.
    if (feesRow.empty())
        return refuse(QStringLiteral("The transaction type FEES is not in the Transaction Types screen."));

    RenewalPlan plan;
    plan.memberNo = memberNo;
    plan.kind = kind;
    plan.fee = Money::fromVariant(types.front().value(0));
    // An empty text means the fee can be posted. Asking at this point refuses the renewal before a
    // document number is used up.
    if (const QString outOfRange = BalanceOutOfRange(db, memberNo, plan.fee); !outOfRange.isEmpty())
        return refuse(outOfRange);
    plan.fromDate = db::readDate(member.value(1));
    const QVariant cycle = types.front().value(1);

    if (kind == RenewalKind::OneMember) {
        if (!plan.fromDate.isValid())
            return refuse(QStringLiteral("The member has no Next Expiry Date to renew from."));
        if (cycle.isNull())
            return refuse(QStringLiteral("The Subs Cycle has not been specified in the Member Types screen."));
        plan.description = typedDescription;
        plan.cycleMonths = cycle.toInt();
        return {plan, {}};
    }

    if (!plan.fromDate.isValid())
        plan.fromDate = db::readDate(member.value(2));
    if (!plan.fromDate.isValid())
        return refuse(QStringLiteral("The member has neither a fee due date nor a join date to renew from."));
    plan.description = feesRow.front().value(0).toString();
    plan.cycleAssumed = cycle.isNull();
    // A Null cycle would become 0 through toInt() and leave the due date where it was, hence the
    // 1. With a cycle of 12, a due date of 15 March 2024 moves to 15 March 2025.
    plan.cycleMonths = plan.cycleAssumed ? 1 : cycle.toInt();
    return {plan, {}};
}

QString assumedCycleNotice()
{
    return QStringLiteral("The Subs Cycle has not been specified in the Member Types screen.  Using 1 month");
}

void applyRenewal(const db::Database& db, const RenewalPlan& plan, qint64 docNumber)
{
    const bool list = plan.kind == RenewalKind::RenewalsList;
    const QVariant fee = QVariant::fromValue(plan.fee);
    const QVariant paid = list ? QVariant(clock().now()) : QVariant(clock().today());

    db::Transaction transaction(db);
    PostTransaction(db, LedgerPosting{plan.memberNo, FeesType, docNumber, plan.fee, plan.description});
    // Keeps the date renewed from, which is the join date when the member had no due date. It
    // comes from the plan, so the update of FeesDueDate below cannot disturb it.
    if (list)
        db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesLastDueDate = ? WHERE MemberNo = ?"),
                    {plan.fromDate, plan.memberNo});
    // The one fee goes into both the paid and the due amount, and FeesRef holds the document
    // number as text, which links the member's row to the ledger posting.
    db::execute(db,
                QStringLiteral("UPDATE MEMBERS SET FeesPaidAmount = ?, FeesDueAmount = ?, FeesPaidDate = ?, "
                               "FeesDueDate = ?, FeesRef = ? WHERE MemberNo = ?"),
                {fee, fee, paid, plan.nextDueDate(), QString::number(docNumber), plan.memberNo});
    transaction.commit();
}

bool renewMember(const db::Database& db, const QString& memberNo, RenewalKind kind, const QString& typedDescription)
{
    RenewalCheck check;
    // Covers the reads alone; postNumbered() catches and tells the database failures of the number
    // and the writes itself.
    try {
        check = checkRenewal(db, memberNo, kind, typedDescription);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return false;
    }
    if (!check.plan) {
        dialogs::msgBox(check.refusal, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
        return false;
    }
    // The answer to this box is not looked at: the renewal goes ahead with one month once it is
    // closed.
    if (check.plan->cycleAssumed)
        dialogs::msgBox(assumedCycleNotice());
    // Capturing by reference works because postNumbered() runs the function before it returns, and
    // the plan is known to be present here.
    return postNumbered(db, FeesType, [&](qint64 docNumber) { applyRenewal(db, *check.plan, docNumber); });
}

} // namespace folivar::members

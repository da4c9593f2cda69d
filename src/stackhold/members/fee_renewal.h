#pragma once

#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace folivar::members {

// Renewing a member's membership fee: a "FEES" posting of the member type's
// Subs and the fee due date moved on by the type's cycle in calendar months
// (31 January + 1 month = the last day of February).
//
// A renewal is checked first (nothing is written and no number is taken when
// something it needs is missing), then the "FEES" number is taken in its own
// short transaction, then the posting and the member's fee columns are written
// together, so a failure there leaves the member and the ledger as they were
// and the number used up.

// The two places that renew differ: the members transactions window takes the
// description typed there, needs a due date and a cycle, stamps the day paid
// and leaves FeesLastDueDate alone; the renewals list describes the posting
// as the "FEES" type does, falls back on the join date and on one month,
// stamps the date and time paid and keeps the old due date in FeesLastDueDate.
enum class RenewalKind { OneMember, RenewalsList };

struct RenewalPlan {
    QString memberNo;
    QString description;
    Money fee;
    QDate fromDate;         // the due date renewed from (or the join date)
    int cycleMonths = 1;
    bool cycleAssumed = false;  // the type names no cycle: one month is used
    RenewalKind kind = RenewalKind::OneMember;

    QDate nextDueDate() const { return fromDate.addMonths(cycleMonths); }
};

struct RenewalCheck {
    std::optional<RenewalPlan> plan;
    QString refusal;  // why not, when there is no plan
};

// Reads what a renewal needs. `typedDescription` is used by OneMember only.
// Database failures reach the caller as db::DbError.
RenewalCheck checkRenewal(const db::Database& db, const QString& memberNo, RenewalKind kind,
                          const QString& typedDescription = {});

// The notice shown when the type names no cycle.
QString assumedCycleNotice();

// Writes the "FEES" posting numbered `docNumber` and the member's fee
// columns in one transaction; throws db::DbError and then writes nothing.
void applyRenewal(const db::Database& db, const RenewalPlan& plan, qint64 docNumber);

// The whole renewal as the windows run it: refusals with the exclamation
// icon, the one-month notice, then the number and the writes, failures
// reported as a numbered posting's are. Returns whether the member was renewed.
bool renewMember(const db::Database& db, const QString& memberNo, RenewalKind kind,
                 const QString& typedDescription = {});

} // namespace folivar::members

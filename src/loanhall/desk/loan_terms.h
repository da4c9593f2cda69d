#pragma once

#include "loanhall/rules/lending_privileges.h"
#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QSqlRecord>
#include <QString>

#include <optional>

namespace folivar::loanhall {

// The loan rules the desk applies to one member and one copy: the PRIVS row
// of the pair, or, for a loan on a pair without one, the GLOBAL row's fine
// rules and no lending fee.
struct LoanTerms {
    LendingPrivileges privileges;
    Money lendingFee;
    // Items of the PRIVS row: the member's quota of the publication type.
    std::optional<int> items;
    // False for the GLOBAL rules: such a loan can be returned, not renewed.
    bool fromPrivileges = false;
};

// The PRIVS row of the member type and publication type; nothing when the
// member type is empty or has no TYPEMEMBERS row, or the pair has no row.
// Throws db::DbError.
std::optional<LoanTerms> PrivilegesFor(const db::Database& db, const QString& memberType, const QString& pubType);

// The GLOBAL row's DaysGrace, Fine and DaysPerFine, no lending fee.
LoanTerms GlobalFineTerms();

// The NoIssueAfter limits of the member type and the publication type.
// Throws db::DbError.
IssueLimits IssueLimitsFor(const db::Database& db, const QString& memberType, const QString& pubType);

} // namespace folivar::loanhall

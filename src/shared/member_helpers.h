#pragma once

#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QString>

namespace folivar {

// Lets the user pick a member whose surname or first names contain `text`
// (letter case ignored, every character matched as itself) from the search
// engine's result window. Returns the picked member number, or "" when the
// text is empty, nothing matched, the user picked nothing or the search
// failed. Reports no match and failures in a message box.
QString FindMember(const QString& text);

// What the member owes: the sum of the open amounts (CurrentAmount) of the
// member's account transactions; 0 without transactions. Database failures
// reach the caller as db::DbError.
Money MemberBalance(const db::Database& db, const QString& memberNo);

// Moves every open amount of the member onto the member's latest transaction
// (by DocDate), leaving the balance as it was, in one transaction: a failure
// changes nothing and reaches the caller as db::DbError.
void ConsolidateTransactions(const QString& memberNo);

} // namespace folivar

#pragma once

#include "loan_check.h"

#include <QDate>
#include <QString>

#include <functional>

namespace folivar::loanhall {

// "dddd, mmm d yyyy" as the desk shows a due date: "Monday, Mar 4 2024".
QString DueDateText(const QDate& day);

// Writes the loan of the checked copy to the checked member, due on `dueDay`,
// and deletes that member's bespeak of the title, in one transaction. A
// failure shows the issue failure text with the engine's and writes nothing.
bool IssueBook(const db::Database& db, const LoanCheck& check, const QDate& dueDay);

// Returns the copy the check found on loan: charges the overdue fine (and
// the lending fee) after telling it, closes every open row of the copy with
// the fine on the checked loan, all in one transaction after the document
// numbers were taken; then tells of another member's bespeak. False when the
// loan stayed open (the failure was shown).
bool ReturnBook(const db::Database& db, const DeskTables& tables, const LoanCheck& check);

// Returns the copy and issues it again when the issue checks allow it, due
// on the check's "Renew" date. The refusal of the checks leaves it returned.
// `issued` hears the due date of the new loan.
void ReNewBook(const db::Database& db, const DeskTables& tables, const LoanCheck& check,
               const std::function<void(const QDate& due)>& issued);

// Renews every open loan of the member, read before the first renewal: each
// copy is checked again (skipped when it has no privileges or the check
// refuses), returned and issued again, and each new loan is told in a box
// "Book Issued : Due " and its date. `yield` runs once per loan, so the
// window repaints.
void RenewAll(const db::Database& db, const DeskTables& tables, const QSqlRecord& member,
              const std::function<void()>& yield);

} // namespace folivar::loanhall

#pragma once

#include "loan_check.h"

#include <QDate>
#include <QString>

#include <functional>

namespace folivar::loanhall {

// "dddd, mmm d yyyy" as the desk shows a due date: "Monday, Mar 4 2024".
QString DueDateText(const QDate& day);

// What became of a loan action.
enum class LoanWrite {
    Written,  // the loan was written or closed
    Failed,   // the database refused; the failure was shown
    Stale,    // the copy changed since its check (another desk acted on it):
              // nothing was written, the desk was told, the copy wants a new check
};

// Writes the loan of the checked copy to the checked member, due on `dueDay`,
// and deletes that member's bespeak of the title, in one transaction that
// holds the copy: while the copy has an open loan nothing is written and the
// desk is told "This item is already on loan". A failure shows the issue
// failure text with the engine's and writes nothing.
LoanWrite IssueBook(const db::Database& db, const LoanCheck& check, const QDate& dueDay);

// Returns the copy the check found on loan: charges the overdue fine (and
// the lending fee) after telling it, closes the checked loan with the fine
// and the other rows of the copy that were open at the check, all in one
// transaction that holds the copy, after the document numbers were taken;
// then tells of another member's bespeak. When the checked loan is closed
// already (another desk returned it) nothing is written and the desk is told
// "This item has already been returned"; a loan that is not the checked
// member's is never closed either.
LoanWrite ReturnBook(const db::Database& db, const DeskTables& tables, const LoanCheck& check);

// Returns the copy and issues it again when the issue checks allow it, due
// on the check's "Renew" date. The refusal of the checks leaves it returned.
// `issued` hears the due date of the new loan. Stale when either step met a
// copy another desk had changed.
LoanWrite ReNewBook(const db::Database& db, const DeskTables& tables, const LoanCheck& check,
                    const std::function<void(const QDate& due)>& issued);

// Renews every open loan of the member, read before the first renewal: each
// copy is checked again (skipped when it has no privileges or the check
// refuses), returned and issued again, and each new loan is told in a box
// "Book Issued : Due " and its date. `yield` runs once per loan, so the
// window repaints. A failed read ends the run and is told.
void RenewAll(const db::Database& db, const DeskTables& tables, const QSqlRecord& member,
              const std::function<void()>& yield);

} // namespace folivar::loanhall

#pragma once

#include "desk_tables.h"
#include "loan_terms.h"
#include "stock_lookup.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>

#include <functional>
#include <optional>

namespace folivar::loanhall {

// What a scanned copy arms at the desk.
enum class Armed { Nothing, Issue, ReturnAndRenew, ReturnOnly };

// What the desk does with its boxes when the check armed nothing.
enum class AfterRefusal {
    KeepBoxes,    // the boxes keep their text
    ClearItem,    // the accession box is emptied and takes the focus
    ClearMember,  // the switch to the borrower found no member: the desk is emptied
};

// The outcome of the loan checks: what to arm, the two dates, and the member
// and copy checked. The actions work on these, never on the boxes' text.
struct LoanCheck {
    Armed armed = Armed::Nothing;
    AfterRefusal refusal = AfterRefusal::KeepBoxes;
    QSqlRecord member;
    bool switchedMember = false;
    StockItem item;
    std::optional<QSqlRecord> loan;  // the copy's open loan, the member's
    QVariantList openLoanIds;        // IssueId of every open loan of the copy
    std::optional<LoanTerms> terms;
    QDateTime returnDate;  // "Return Date": the loan's due date, or the new one
    QDate dueDate;         // "Renew": the due date an issue or renewal sets
    bool overdue = false;  // the loan's due day has begun

    QString memberNo() const;
};

// The loan checks for a copy found by LookupStockItem. They ask their
// questions through the dialog layer. A copy on loan is looked at before the
// privileges: it can always be returned (Return alone when the borrower's
// pair has no privileges). For a copy on loan to someone else, the desk is
// asked to switch to the borrower: `switchTo` looks the member up and shows
// it, giving nothing when there is no such member; the copy's loan is then
// read again and held only when it is still open and the borrower's (another
// desk may have returned or lent the copy meanwhile), else the librarian is
// told to scan it again. A check that arms nothing holds no loan. A copy not
// on loan goes through the member's privileges and status, the stock status
// (with the override password), the quota and the bespeaks. With `recompute`
// false the new due date is `dueDate` as given. A failed read is reported
// and arms nothing.
struct ScannedItem {
    const db::Database& db;
    const DeskTables& tables;
    std::optional<QSqlRecord> member;  // the member on the desk
    StockItem item;
    bool recompute = true;
    QDate dueDate;
    std::function<std::optional<QSqlRecord>(const QString& memberNo)> switchTo;
};
LoanCheck CheckScannedItem(const ScannedItem& scan);

// The text of the conflicts refusal: every number after a blank of its own.
QString BespeakConflictText(int copies, int bespoken, int issued);

} // namespace folivar::loanhall

/*
 * Issues, returns and renews copies for the desk, starting from a LoanCheck made when the item was
 * scanned. Because another desk may act in between, each write locks the copy's STOCK row and
 * looks at its loans again before changing them. A renewal is a return, a new check and an issue,
 * each write in its own transaction. Messages are shown here, and the LoanWrite result tells the
 * caller whether the write was made, failed or was overtaken.
 */
#include "loan_actions.h"

#include "loanhall/rules/days_overdue.h"
#include "loanhall/rules/overdue_fine.h"
#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/member_ledger.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "database_failure.h"
#include "member_lookup.h"

#include <QLocale>

namespace folivar::loanhall {

using dialogs::Buttons;
using dialogs::Icon;

namespace {

// ISSUES.UserName and Workstation hold 15 characters.
constexpr int WhoWidth = 15;

// Cuts off the milliseconds; IssueBook stores DateIssued this way.
QDateTime toSecond(const QDateTime& t)
{
    QDateTime cut = t;
    cut.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return cut;
}

// Cuts off seconds too; ReturnBook stores DateReturned to the minute.
QDateTime toMinute(const QDateTime& t)
{
    QDateTime cut = t;
    cut.setTime(QTime(t.time().hour(), t.time().minute()));
    return cut;
}

// Shows the failure itself, so the caller only has to test for nullopt.
std::optional<qint64> takeDocNumber(const db::Database& db, const QString& trxType)
{
    try {
        return db::takeNextDocNumber(db, trxType);
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("FINE is missing from the RSTRXTYPES ") + e.text());
        return std::nullopt;
    }
}

// The fine of a return: nothing for a loan on time, without a due date or
// within the grace days.
struct Charge {
    Money fine;
    int chargeableDays = 0;
    // Both parts must hold, so chargeable days with a fine of zero use up no document number and
    // post nothing.
    bool due() const { return fine != Money() && chargeableDays > 0; }
};

// An empty Charge means nothing to pay, while nullopt means the fine could not be worked out and
// the librarian has been told, so the return must stop.
std::optional<Charge> chargeFor(const DeskTables& tables, const LoanCheck& check, const QDateTime& now)
{
    const QDate due = db::readDate(check.loan->value(QStringLiteral("DateDue")));
    // Days are compared without the time: a loan due on 10 May is on time all that day and is
    // first counted on 11 May.
    if (!due.isValid() || due >= now.date())
        return Charge{};
    const auto days = CountDaysOverdue(tables.calendar(), due, now);
    // Notes are shown but do not stop the count; only the error below does.
    for (const QString& note : days.notes())
        dialogs::msgBox(QStringLiteral("There was an error loading the database\r\n") + note, Buttons::Ok,
                        Icon::Critical);
    if (!days.ok()) {
        dialogs::msgBox(QStringLiteral("The days overdue cannot be counted.\r\n") + days.error(), Buttons::Ok,
                        Icon::Critical);
        return std::nullopt;
    }
    if (days.value() <= 0)
        return Charge{};
    const auto fine = CalcOverdueFine(check.terms->privileges, days.value());
    if (!fine.ok()) {
        dialogs::msgBox(QStringLiteral("The overdue fine cannot be worked out.\r\n") + fine.error(), Buttons::Ok,
                        Icon::Critical);
        return std::nullopt;
    }
    return Charge{fine.value().fine, fine.value().chargeableDays};
}

const QString AlreadyReturned = QStringLiteral("This item has already been returned");
const QString AlreadyOnLoan = QStringLiteral("This item is already on loan");

LoanWrite tellStale(const QString& text)
{
    dialogs::msgBox(text, Buttons::Ok, Icon::Exclamation);
    return LoanWrite::Stale;
}

// Inside a write: holds the copy until the transaction ends, so that two
// desks acting on one copy take turns and each sees what the other wrote.
void holdCopy(const db::Database& db, const QString& accNo)
{
    // The row read is not used; the statement is there for the lock, which is why it must run
    // inside the caller's transaction.
    db::rows(db, QStringLiteral("SELECT AccNo FROM STOCK WHERE AccNo = ?") + db.dialect().rowLockClause(), {accNo});
}

// Why the checked loan can no longer be returned by this check: another
// desk returned it, or it is not the checked member's. Empty while it can.
QString overtaken(const db::Database& db, const LoanCheck& check)
{
    const auto loan =
        db::rows(db, QStringLiteral("SELECT MemberNo FROM ISSUES WHERE IssueId = ? AND DateReturned IS NULL"),
                 {check.loan->value(QStringLiteral("IssueId"))});
    if (loan.empty())
        return AlreadyReturned;
    const QString borrower = TrimNull(loan.front().value(0));
    if (borrower != check.memberNo())
        return QStringLiteral("This item is on loan to another member (%1). Please scan it again.").arg(borrower);
    return {};
}

// The other rows of the copy that were open at the check and still are.
QString otherOpenRows(const LoanCheck& check, QVariantList& values)
{
    // Adds the ids to the caller's values in the order of the marks. With open ids 7, 9 and 12 and
    // 9 checked, the text is " AND IssueId IN (?,?)" and 7 and 12 are appended. With no other row
    // both stay as they were, and the caller must not run the statement, as it would then match
    // every open loan of the copy.
    QStringList marks;
    const QVariant checked = check.loan->value(QStringLiteral("IssueId"));
    for (const QVariant& id : check.openLoanIds) {
        if (id == checked)
            continue;
        marks.append(QStringLiteral("?"));
        values.append(id);
    }
    return marks.isEmpty() ? QString() : QStringLiteral(" AND IssueId IN (") + marks.join(u',') + u')';
}

void tellBespeak(const db::Database& db, const LoanCheck& check)
{
    // The earliest bespeak comes first, those without a date last, and equal dates go by member
    // number.
    const QVariant first = db::scalar(db,
                                      QStringLiteral("SELECT MemberNo FROM RESERVATIONS WHERE BRN = ? ORDER BY "
                                                     "CASE WHEN DateReserved IS NULL THEN 1 ELSE 0 END, "
                                                     "DateReserved, MemberNo"),
                                      {check.item.brn()});
    if (!first.isValid())
        return;
    const QString memberNo = TrimNull(first);
    // When the returning member is first in line nothing is said, even if others wait behind.
    if (memberNo == check.memberNo())
        return;
    const QString notice = QStringLiteral("Item has been bespoken \rMember :") + memberNo;
    const auto member = MemberByNumber(db, memberNo);
    // Without a MEMBERS row the notice still goes out, with the number alone.
    if (!member) {
        dialogs::msgBox(notice);
        return;
    }
    dialogs::msgBox(notice + QStringLiteral(" ") + TrimNull(member->value(QStringLiteral("FirstNames")))
                        + QStringLiteral(" ") + TrimNull(member->value(QStringLiteral("Surname"))),
                    Buttons::Ok, Icon::Information);
}

} // namespace

// The English locale is fixed, so the text does not follow the computer's settings: 5 March 2024
// gives "Tuesday, Mar 5 2024".
QString DueDateText(const QDate& day)
{
    return QLocale(QLocale::English).toString(day, QStringLiteral("dddd, MMM d yyyy"));
}

// Writes the loan and removes the member's bespeak of the title in one transaction, so neither
// change can stand without the other. Leaving before commit() writes nothing.
LoanWrite IssueBook(const db::Database& db, const LoanCheck& check, const QDate& dueDay)
{
    try {
        db::Transaction tx(db);
        holdCopy(db, check.item.accNo());
        // The check was made before the lock, so open loans are read again under it; otherwise two
        // desks could both issue the copy.
        if (!OpenLoans(db, check.item.accNo()).empty())
            return tellStale(AlreadyOnLoan);
        db::execute(db,
                    QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, UserName, "
                                   "Workstation) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {check.memberNo(), check.item.accNo(), check.item.brn(), toSecond(clock().now()), dueDay,
                     g().gUserName.left(WhoWidth), g().gComputerName.left(WhoWidth)});
        db::execute(db, QStringLiteral("DELETE FROM RESERVATIONS WHERE MemberNo = ? AND BRN = ?"),
                    {check.memberNo(), check.item.brn()});
        tx.commit();
        return LoanWrite::Written;
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("Cannot Issue Stock. Check that you are not issuing the same book to the same "
                                       "person in less than a minute.\r")
                        + e.text());
        return LoanWrite::Failed;
    }
}

// Works in three stages: the fine and its document numbers, the transaction that posts and closes
// the loan, and the bespeak notice. Anything that fails before the commit leaves the loan open,
// though document numbers already taken are not given back here.
LoanWrite ReturnBook(const db::Database& db, const DeskTables& tables, const LoanCheck& check)
{
    try {
        // A check another desk overtook is told before any fine is worked out.
        if (const QString why = overtaken(db, check); !why.isEmpty())
            return tellStale(why);
    } catch (const db::DbError& e) {
        TellDeskDatabaseError(db, e);
        return LoanWrite::Failed;
    }
    // One reading of the clock serves both the fine and the return time, so they cannot fall on
    // different days.
    const QDateTime now = clock().now();
    const auto charge = chargeFor(tables, check, now);
    if (!charge)
        return LoanWrite::Failed;
    std::optional<qint64> fineNumber;
    std::optional<qint64> feeNumber;
    if (charge->due()) {
        fineNumber = takeDocNumber(db, QStringLiteral("FINES"));
        if (check.terms->lendingFee > Money())
            feeNumber = takeDocNumber(db, QStringLiteral("LEND"));
        // Without a fine number the return stops here. A missing lending fee number does not stop
        // it: the fee is then left unposted, after takeDocNumber's message.
        if (!fineNumber)
            return LoanWrite::Failed;
        dialogs::msgBox(QStringLiteral("This stock item is ") + QString::number(charge->chargeableDays)
                        + QStringLiteral(" days overdue. The fine is ") + charge->fine.toDisplay());
    }
    const Money fine = charge->due() ? charge->fine : Money();
    const QString description = QStringLiteral("Accession No:") + check.item.accNo();
    const QString closeLoan = QStringLiteral(
        "UPDATE ISSUES SET DateReturned = ?, FineDue = ?, FineOutstanding = ?, UserName = ?, Workstation = ? "
        "WHERE IssueId = ? AND DateReturned IS NULL");
    const QString user = g().gUserName.left(WhoWidth);
    const QString workstation = g().gComputerName.left(WhoWidth);
    // These four values match the four marks in the statement below; otherOpenRows appends one
    // more for each further loan.
    QVariantList closeOthersValues{toMinute(now), user, workstation, check.item.accNo()};
    const QString closeOthers = QStringLiteral(
        "UPDATE ISSUES SET DateReturned = ?, FineDue = 0, FineOutstanding = 0, UserName = ?, Workstation = ? "
        "WHERE AccNo = ? AND DateReturned IS NULL") + otherOpenRows(check, closeOthersValues);
    // Holds the opening words for the step in progress, so the handler below can say which one
    // failed. It also decides there whether the closing statement is added to the message.
    QString failure;
    try {
        db::Transaction tx(db);
        failure = QStringLiteral("Cannot return Book: ");
        holdCopy(db, check.item.accNo());
        // Asked a second time, now under the lock: the first answer may be out of date, since the
        // fine message can have stood open for a while.
        if (const QString why = overtaken(db, check); !why.isEmpty())
            return tellStale(why);
        failure = QStringLiteral("Cannot Update RMTransaction: ");
        if (fineNumber)
            PostTransaction(db, {check.memberNo(), QStringLiteral("FINES"), *fineNumber, fine, description});
        if (feeNumber)
            PostTransaction(db, {check.memberNo(), QStringLiteral("LEND"), *feeNumber, check.terms->lendingFee,
                                 description});
        failure = QStringLiteral("Cannot return Book: ");
        // The whole fine starts as outstanding; nothing is paid at the return itself.
        db::execute(db, closeLoan,
                    {toMinute(now), QVariant::fromValue(fine), QVariant::fromValue(fine), user, workstation,
                     check.loan->value(QStringLiteral("IssueId"))});
        // More than four values means there are other open rows. They are closed without a fine,
        // as IssueBook would refuse the copy while one stayed open.
        if (closeOthersValues.size() > 4)
            db::execute(db, closeOthers, closeOthersValues);
        tx.commit();
    } catch (const db::DbError& e) {
        const bool closing = failure.startsWith(QStringLiteral("Cannot return"));
        dialogs::msgBox(failure + e.text() + (closing ? QStringLiteral("\r") + closeLoan : QString()));
        return LoanWrite::Failed;
    }
    // The return is committed by now, so an error here is only shown and the result is still
    // Written.
    try {
        tellBespeak(db, check);
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("Cannot return Book: ") + e.text());
    }
    return LoanWrite::Written;
}

// Returns the copy, then issues it again to the same member. The callback runs with the new due
// day only when the second loan was written.
LoanWrite ReNewBook(const db::Database& db, const DeskTables& tables, const LoanCheck& check,
                    const std::function<void(const QDate& due)>& issued)
{
    const LoanWrite returned = ReturnBook(db, tables, check);
    if (returned != LoanWrite::Written)
        return returned;
    // The old check describes a loan that is now closed, so a new one decides whether the copy may
    // be issued. If it may not, the copy simply stays returned.
    const LoanCheck again = CheckScannedItem({db, tables, check.member, check.item, false, check.dueDate, nullptr});
    if (again.armed != Armed::Issue)
        return returned;
    const LoanWrite reissued = IssueBook(db, again, again.returnDate.date());
    if (reissued == LoanWrite::Written && issued)
        issued(again.returnDate.date());
    // A failed issue still reports Written, because the return stands. Only an issue overtaken by
    // another desk changes the result.
    return reissued == LoanWrite::Stale ? LoanWrite::Stale : returned;
}

// Renews the member's open loans one after another, oldest first. The list is read in full
// beforehand, so the loans made by the renewals are not picked up again.
void RenewAll(const db::Database& db, const DeskTables& tables, const QSqlRecord& member,
              const std::function<void()>& yield)
{
    try {
        const auto loans = db::rows(db,
                                    QStringLiteral("SELECT AccNo FROM ISSUES WHERE MemberNo = ? AND DateReturned IS NULL "
                                                   "ORDER BY DateIssued, IssueId"),
                                    {member.value(QStringLiteral("MemberNo"))});
        for (const QSqlRecord& loan : loans) {
            const auto item = LookupStockItem(db, TrimNull(loan.value(QStringLiteral("AccNo"))));
            // Runs for each loan, including those skipped below.
            if (yield)
                yield();
            if (!item)
                continue;
            const LoanCheck check = CheckScannedItem({db, tables, member, *item, false, QDate(), nullptr});
            // Loans whose check does not allow a renewal are passed over without being returned.
            if (check.armed != Armed::ReturnAndRenew)
                continue;
            // The result is not used, so a loan that cannot be written does not stop the others.
            ReNewBook(db, tables, check, [](const QDate& due) {
                dialogs::msgBox(QStringLiteral("Book Issued : Due ") + DueDateText(due), Buttons::Ok,
                                Icon::Information);
            });
        }
    } catch (const db::DbError& e) {
        // An error in the list, a lookup or a check ends the run; loans renewed before it stay
        // renewed, as each was committed separately.
        TellDeskDatabaseError(db, e);
    }
}

} // namespace folivar::loanhall

/*
 * Decides what a scanned copy arms at the desk, questioning and telling the librarian on the way.
 * One Check serves one scan: it reads the copy's open loans, then follows either the on-loan path
 * or the issue path, both filling the same result. A refusal travels as a thrown Refused and a
 * failed read as db::DbError; run() catches the two and disarms the result. The statements here
 * only read, so what they found can have changed by the time an action writes.
 */
#include "loan_check.h"

#include "database_failure.h"
#include "loanhall/rules/due_date.h"
#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "shared/secrets.h"
#include "shared/stock_status.h"
#include "shared/text_helpers.h"

namespace folivar::loanhall {

using dialogs::Buttons;
using dialogs::Icon;

namespace {

const QString NoPrivileges = QStringLiteral("No lending privileges are specified for this member");

QString borrowerOf(const QSqlRecord& loan)
{
    return TrimNull(loan.value(QStringLiteral("MemberNo")));
}

// A check that cannot go on: its message is shown, nothing is armed.
struct Refused {
    AfterRefusal after;
};

void tellNotes(const QStringList& notes)
{
    for (const QString& note : notes)
        dialogs::msgBox(QStringLiteral("A database error occurred\r\n") + note, Buttons::Ok, Icon::Critical);
}

// Keeps a reference to the scan, which has to outlive it. Each path sets `armed` as its last step,
// so a throw on the way cannot leave a half-checked copy armed.
class Check {
public:
    explicit Check(const ScannedItem& scan) : scan_(scan) { result_.item = scan.item; }

    LoanCheck run()
    {
        try {
            // With no member on the desk the record stays empty: a copy on loan then leads to the
            // switch question, and one not on loan is refused.
            if (scan_.member)
                result_.member = *scan_.member;
            readOpenLoans();
            if (result_.loan)
                onLoan();
            else
                notOnLoan();
        } catch (const Refused& r) {
            disarm(r.after);
        } catch (const db::DbError& e) {
            TellDeskDatabaseError(scan_.db, e);
            disarm(AfterRefusal::ClearItem);
        }
        // After a refusal the member, switchedMember and the terms keep what was set before it, so
        // a caller has to go by `armed`, not by which fields are filled.
        return result_;
    }

private:
    // A check that armed nothing holds no loan.
    void disarm(AfterRefusal after)
    {
        result_.armed = Armed::Nothing;
        result_.refusal = after;
        result_.loan.reset();
        result_.openLoanIds.clear();
    }

    QString memberType() const { return TrimNull(result_.member.value(QStringLiteral("MemberType"))); }

    // Being noreturn, it lets callers use a value straight after testing it, as checkStockStatus
    // does with `row`.
    [[noreturn]] void refuse(const QString& text, Icon icon, AfterRefusal after, const QString& title = {})
    {
        dialogs::msgBox(text, Buttons::Ok, icon, title);
        throw Refused{after};
    }

    // Holds the first open row as the loan and the ids of all of them: rows 7 and 9 give loan 7
    // and both ids. It clears first because onLoan reads a second time after a switch.
    void readOpenLoans()
    {
        const auto loans = OpenLoans(scan_.db, result_.item.accNo());
        result_.loan.reset();
        result_.openLoanIds.clear();
        if (!loans.empty())
            result_.loan = loans.front();
        for (const QSqlRecord& loan : loans)
            result_.openLoanIds.append(loan.value(QStringLiteral("IssueId")));
    }

    // Needs result_.terms to be set, which it reads without a test. The member type comes from
    // result_.member, so after a switch the borrower's limits apply.
    QDate newDueDate()
    {
        const auto due = CalcDueDate(scan_.tables.calendar(), clock().now(),
                                     scan_.item.stock.value(QStringLiteral("OverNight")).toBool(),
                                     result_.terms->privileges,
                                     IssueLimitsFor(scan_.db, memberType(), result_.item.pubType()));
        tellNotes(due.notes());
        if (!due.ok())
            refuse(QStringLiteral("The due date cannot be worked out.\r\n") + due.error(), Icon::Critical,
                   AfterRefusal::ClearItem);
        return due.value();
    }

    void onLoan()
    {
        const QString borrower = borrowerOf(*result_.loan);
        if (borrower != result_.memberNo()) {
            const auto answer = dialogs::msgBox(QStringLiteral("Item issued to another member (") + borrower
                                                    + QStringLiteral("). Switching to this new member"),
                                                Buttons::OkCancel, Icon::Exclamation);
            if (answer != dialogs::Answer::Ok)
                throw Refused{AfterRefusal::ClearItem};
            const auto member = scan_.switchTo ? scan_.switchTo(borrower) : std::nullopt;
            if (!member)
                throw Refused{AfterRefusal::ClearMember};
            // Set before the second read, since the test after it compares the loan with
            // memberNo(), which reads this record.
            result_.member = *member;
            result_.switchedMember = true;
            // While the question was up another desk may have returned the
            // copy, and lent it again: only a loan of the member now shown
            // is held.
            readOpenLoans();
            if (!result_.loan || borrowerOf(*result_.loan) != result_.memberNo())
                refuse(QStringLiteral("This item was returned or issued again at another desk meanwhile. "
                                      "Please scan it again."),
                       Icon::Exclamation, AfterRefusal::ClearItem);
        }
        const QDateTime now = clock().now();
        const QDate due = db::readDate(result_.loan->value(QStringLiteral("DateDue")));
        result_.returnDate = due.isValid() ? due.startOfDay() : now;
        // Overdue starts just after midnight of the due day itself: due Mar 4 and scanned on Mar 4
        // at 09:00 gives true. A loan without a valid due date is not overdue.
        result_.overdue = due.isValid() && due.startOfDay() < now;
        result_.terms = PrivilegesFor(scan_.db, memberType(), result_.item.pubType());
        // Not a refusal: the copy can still come back, so the GLOBAL fine rules stand in. There
        // are no lending days to work out a renewal from, so the due date is the one handed in.
        if (!result_.terms) {
            dialogs::msgBox(NoPrivileges);
            result_.terms = GlobalFineTerms();
            result_.dueDate = scan_.dueDate;
            result_.armed = Armed::ReturnOnly;
            return;
        }
        result_.dueDate = newDueDate();
        result_.armed = Armed::ReturnAndRenew;
    }

    // The checks run in turn and the first refusal throws past the rest. The override password is
    // thus asked only for a member whose privileges and status allow borrowing, and giving it does
    // not lift the quota or the bespeaks, which are checked after it.
    void notOnLoan()
    {
        if (result_.memberNo().isEmpty())
            refuse(QStringLiteral("Item has not been issued"), Icon::None, AfterRefusal::ClearItem);
        result_.terms = PrivilegesFor(scan_.db, memberType(), result_.item.pubType());
        if (!result_.terms)
            refuse(NoPrivileges, Icon::None, AfterRefusal::ClearItem);
        const QString status = TrimNull(result_.member.value(QStringLiteral("StatusType")));
        if (!status.isEmpty() && status != QStringLiteral("1"))
            refuse(QStringLiteral("This member's status does not allow them to borrow books"), Icon::None,
                   AfterRefusal::KeepBoxes);
        checkStockStatus();
        const auto& items = result_.terms->items;
        // An empty Items means no quota, while 0 refuses every issue. The loan about to be made is
        // not counted yet, hence >=: with a quota of 3, 2 open loans pass and 3 refuse.
        if (items && CountOpenIssues(scan_.db, result_.memberNo(), result_.item.pubType()) >= *items)
            refuse(QStringLiteral("This member has been issued his quota of this STOCK TYPE! \rAn issue is not allowed. "),
                   Icon::Exclamation, AfterRefusal::KeepBoxes);
        result_.dueDate = scan_.recompute ? newDueDate() : scan_.dueDate;
        checkBespeaks();
        result_.returnDate = result_.dueDate.startOfDay();
        result_.armed = Armed::Issue;
    }

    void checkStockStatus()
    {
        const QString status = TrimNull(result_.item.stock.value(QStringLiteral("Status")));
        const QSqlRecord* row = nullptr;
        for (const QSqlRecord& s : scan_.tables.stockStatuses)
            if (TrimNull(s.value(QStringLiteral("Status"))).compare(status, Qt::CaseInsensitive) == 0)
                row = &s;
        if (!row)
            refuse(QStringLiteral("The stock status \"%1\" of this item is not in the stock status table.").arg(status),
                   Icon::Critical, AfterRefusal::ClearItem);
        if (StatusAllowsIssue(row->value(QStringLiteral("AllowIssue"))))
            return;
        dialogs::msgBox(QStringLiteral("Stock status does not allow this item to be issued"));
        const auto typed = dialogs::askPassword(QStringLiteral("Override Password"), QStringLiteral("Override password"));
        // A cancelled box and a wrong password end alike, with no further message.
        if (!typed || !verifySecret(*typed, GlobalValue(QStringLiteral("OverrideNoIssue")).toString()))
            throw Refused{AfterRefusal::ClearItem};
    }

    void checkBespeaks()
    {
        const QString brn = result_.item.brn();
        const int own = db::scalar(scan_.db,
                                   QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE BRN = ? AND MemberNo = ?"),
                                   {brn, result_.memberNo()})
                            .toInt();
        // A bespeak of the member's own lets the issue pass without weighing the bespeaks of
        // others.
        if (own > 0) {
            dialogs::msgBox(QStringLiteral("Item bespoken by this member"), Buttons::Ok, Icon::Information);
            return;
        }
        const int bespoken =
            db::scalar(scan_.db, QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE BRN = ?"), {brn}).toInt();
        if (bespoken == 0)
            return;
        const int copies = db::scalar(scan_.db, QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE BRN = ?"), {brn}).toInt();
        const int issued =
            db::scalar(scan_.db, QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE BRN = ? AND DateReturned IS NULL"),
                       {brn})
                .toInt();
        // The copy in hand is among `copies` but not among `issued`, so one copy must be free
        // beyond those bespoken: 3 copies, 1 bespoken and 1 issued pass (3 > 2), while 2 bespoken
        // refuse (3 <= 3).
        if (copies <= bespoken + issued)
            refuse(BespeakConflictText(copies, bespoken, issued), Icon::Critical, AfterRefusal::ClearItem);
    }

    const ScannedItem& scan_;
    LoanCheck result_;
};

} // namespace

QString LoanCheck::memberNo() const
{
    return TrimNull(member.value(QStringLiteral("MemberNo")));
}

LoanCheck CheckScannedItem(const ScannedItem& scan)
{
    return Check(scan).run();
}

QString BespeakConflictText(int copies, int bespoken, int issued)
{
    // The blank added here comes on top of the one in the text, so 5 copies read "There are  5
    // copies" with two blanks; a negative number adds none.
    const auto n = [](int v) { return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v); };
    return QStringLiteral("Too many conflicts with bespoken item.\rThere are ") + n(copies)
           + QStringLiteral(" copies of the book, ") + n(bespoken) + QStringLiteral(" bespoken and ") + n(issued)
           + QStringLiteral(" issued.");
}

} // namespace folivar::loanhall

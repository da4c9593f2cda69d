// The item half of the circulation desk: the accession box, the loan checks
// applied to the buttons and date pickers, and the four loan actions.
#include "issues_and_returns.h"

#include "desk/database_failure.h"
#include "desk/loan_actions.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "shared/status_label.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace folivar::loanhall {

using dialogs::Buttons;
using dialogs::Icon;

namespace {

// While it lives, the desk's own controls take no clicks or keys: the boxes
// asked meanwhile (their own windows) still answer, and the desk repaints.
class DeskInputPause final : public QObject {
public:
    // The filter sits on the application, so it sees events before the widgets do. The desk
    // pointer is not owned, and the desk must outlive this object.
    explicit DeskInputPause(QWidget* desk) : desk_(desk) { qApp->installEventFilter(this); }
    ~DeskInputPause() override { qApp->removeEventFilter(this); }
    DeskInputPause(const DeskInputPause&) = delete;
    DeskInputPause& operator=(const DeskInputPause&) = delete;

protected:
    // Returning true swallows the event. Only the input types listed are held back; paint, timer
    // and focus events take the default branch and go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu: {
            // Receivers that are not widgets pass through. isAncestorOf counts only widgets in the
            // same window, so a message box that is a child of the desk still gets its clicks.
            const auto* widget = qobject_cast<QWidget*>(watched);
            return widget && (widget == desk_ || desk_->isAncestorOf(widget));
        }
        default: return false;
        }
    }

private:
    QWidget* desk_;
};

} // namespace

// Buttons and armed_ go together: the action handlers act on the stored check, so a check that no
// longer matches the boxes must not survive. checkItem calls this before each new check.
void IssuesandReturns::disarm()
{
    for (const char* name : {"IssueButton", "ReturnButton", "ReNewButton"})
        button(name)->setEnabled(false);
    armed_.reset();
}

// Going back to the stock number box drops the armed check, so the copy must be checked again
// before a loan action. The number itself stays in the box for editing.
void IssuesandReturns::accGotFocus()
{
    disarm();
    accNumber_->setStyleSheet(QString());
    title_->clear();
    barcode_->clear();
}

void IssuesandReturns::accEnter()
{
    if (accNumber_->text().isEmpty()) {
        dialogs::msgBox(QStringLiteral("You have not entered a stock number. Please try again."), Buttons::Ok,
                        Icon::Exclamation);
        return;
    }
    std::optional<StockItem> item;
    try {
        item = LookupStockItem(g().gDB, accNumber_->text());
    } catch (const db::DbError& e) {
        TellDeskDatabaseError(g().gDB, e);
        return;
    }
    if (!item) {
        dialogs::msgBox(QStringLiteral("This item has not been found in stock"), Buttons::Ok, Icon::Exclamation,
                        QStringLiteral("Accession Number Search"));
        accNumber_->clear();
        accNumber_->setFocus();
        return;
    }
    // The record's own accession number replaces what was typed, so the box shows the number the
    // later steps use.
    accNumber_->setText(item->accNo());
    checkItem(*item, true);
}

void IssuesandReturns::checkItem(const StockItem& item, bool recompute)
{
    disarm();
    title_->setPlainText(item.title());
    barcode_->setText(item.barCode());
    // Lets the check change the desk to another member. lookupMember replaces member_ only when it
    // finds someone, so on failure the former member stays current and nullopt tells the check so.
    const auto switchTo = [this](const QString& memberNo) -> std::optional<QSqlRecord> {
        memberNumber_->setText(memberNo);
        QString number = memberNo;
        if (!lookupMember(number))
            return std::nullopt;
        memberNumber_->setText(number);
        memberFrame_->setVisible(true);
        if (g().gShowIssues)
            showCurrentLoans();
        return member_;
    };
    applyCheck(CheckScannedItem({g().gDB, tables_, member_, item, recompute, dueDate_->date(), switchTo}));
}

// Turns the result of a check into the state of the desk. armed_ is filled only when something may
// be done; a refusal returns early and leaves it empty, as checkItem's disarm left it.
void IssuesandReturns::applyCheck(const LoanCheck& check)
{
    // Red only while an overdue loan's Return is armed.
    const bool overdueReturn = check.armed != Armed::Nothing && check.armed != Armed::Issue && check.overdue;
    accNumber_->setStyleSheet(overdueReturn ? QStringLiteral("background-color: red") : QString());
    refreshLoans();
    if (check.armed == Armed::Nothing) {
        // KeepBoxes leaves the scanned copy in view. ClearMember drops the member and then also
        // runs the ClearItem steps.
        switch (check.refusal) {
        case AfterRefusal::KeepBoxes:
            break;
        case AfterRefusal::ClearMember:
            setMember(std::nullopt);
            memberNumber_->clear();
            memberFrame_->setVisible(false);
            [[fallthrough]];
        case AfterRefusal::ClearItem:
            accNumber_->clear();
            accNumber_->setFocus(Qt::OtherFocusReason);
            // Called directly because setFocus sends no FocusIn when the box already has the
            // focus, and the title and barcode would then stay.
            accGotFocus();
            break;
        }
        return;
    }
    armed_ = check;
    accNumber_->setText(check.item.accNo());
    returnDate_->setDate(check.returnDate.date());
    dueDate_->setDate(check.dueDate);
    if (check.armed == Armed::Issue) {
        button("IssueButton")->setEnabled(true);
        button("IssueButton")->setFocus();
        return;
    }
    barcode_->setText(check.item.barCode().isEmpty() ? QStringLiteral("(none)") : check.item.barCode());
    button("IssueButton")->setEnabled(false);
    button("ReturnButton")->setEnabled(true);
    button("ReNewButton")->setEnabled(check.armed == Armed::ReturnAndRenew);
    // Focus goes to the button, so the keyboard can confirm the action at once. Moving it to the
    // stock number box here would disarm the check just stored.
    button("ReturnButton")->setFocus();
}

void IssuesandReturns::clearCopyBoxes()
{
    title_->clear();
    barcode_->clear();
    returnDate_->clearDate();
    dueDate_->clearDate();
}

// Common end of the loan actions. The focus moves first because its FocusIn can reach accGotFocus,
// which would wipe the result of checkItem if it came later.
void IssuesandReturns::afterAction(LoanWrite outcome, const StockItem& item)
{
    accNumber_->setFocus(Qt::OtherFocusReason);
    disarm();
    accNumber_->setStyleSheet(QString());
    accNumber_->clear();
    clearCopyBoxes();
    if (outcome == LoanWrite::Stale) {
        // Another desk acted on the copy: show it as it now stands.
        accNumber_->setText(item.accNo());
        checkItem(item, true);
        return;
    }
    refreshLoans();
}

void IssuesandReturns::issueClicked()
{
    if (!armed_ || armed_->armed != Armed::Issue)
        return;
    // A copy is taken because afterAction resets armed_ while check.item is still needed.
    const LoanCheck check = *armed_;
    const QDate due = returnDate_->date();
    const LoanWrite outcome = IssueBook(g().gDB, check, due);
    if (outcome == LoanWrite::Written)
        setStatus(QStringLiteral("Book Issued : Due ") + DueDateText(due), "blue");
    afterAction(outcome, check.item);
}

void IssuesandReturns::returnClicked()
{
    if (!armed_ || armed_->armed == Armed::Issue || armed_->armed == Armed::Nothing)
        return;
    const LoanCheck check = *armed_;
    const LoanWrite outcome = ReturnBook(g().gDB, tables_, check);
    if (outcome == LoanWrite::Written)
        setStatus(QStringLiteral("Book Returned"), "red");
    afterAction(outcome, check.item);
}

void IssuesandReturns::renewClicked()
{
    if (!armed_ || armed_->armed != Armed::ReturnAndRenew)
        return;
    // This copy can be changed: the due date in the picker at the click replaces the one from the
    // check.
    LoanCheck check = *armed_;
    check.dueDate = dueDate_->date();
    QDate renewedTo;
    // The callback notes the new due date. If it is never called, renewedTo stays invalid and the
    // boxes are left as afterAction set them.
    const LoanWrite outcome = ReNewBook(g().gDB, tables_, check, [&](const QDate& due) {
        setStatus(QStringLiteral("Book Issued : Due ") + DueDateText(due), "blue");
        renewedTo = due;
    });
    afterAction(outcome, check.item);
    if (outcome == LoanWrite::Stale || !renewedTo.isValid())
        return;
    // The copy stays with the member: its boxes show the new loan.
    title_->setPlainText(check.item.title());
    barcode_->setText(check.item.barCode().isEmpty() ? QStringLiteral("(none)") : check.item.barCode());
    returnDate_->setDate(renewedTo);
    dueDate_->setDate(renewedTo);
}

void IssuesandReturns::renewAllClicked()
{
    if (!member_)
        return;
    // The copy keeps the run on one member, whatever happens to member_ meanwhile.
    const QSqlRecord member = *member_;
    {
        // The inner block ends the pause before afterAction, so the desk takes input again by the
        // time the boxes are reset.
        const DeskInputPause pause(this);
        RenewAll(g().gDB, tables_, member, RepaintWindows);
    }
    // The empty item is never read, since afterAction uses its item only for a Stale outcome.
    afterAction(LoanWrite::Written, StockItem{});
}

} // namespace folivar::loanhall

// The member half of the circulation desk: the member box, the look-up, the
// loans list and the buttons that work on the member.
#include "issues_and_returns.h"

#include "desk/database_failure.h"
#include "desk/member_lookup.h"
#include "issues_and_returns_fines.h"
#include "issues_and_returns_history.h"
#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/formula_builder.h"
#include "platform/report/show_report.h"
#include "search/engine/windows/catalogue_search.h"
#include "bespeaks/bespeaks_window.h"
#include "shared/grid/date_box.h"
#include "shared/member_helpers.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

namespace folivar::loanhall {

using dialogs::Buttons;
using dialogs::Icon;

namespace {

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A focus the user or the program moved, not the window coming back after
// a box closed.
bool movedFocus(const QFocusEvent* focus)
{
    return focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason;
}

} // namespace

// Buttons are found by object name, so they and accNumber_ must exist before this runs. A new
// button with a plain handler needs only a line in the table.
void IssuesandReturns::connectButtons()
{
    const std::pair<const char*, void (IssuesandReturns::*)()> handlers[] = {
        {"FindButton", &IssuesandReturns::findMember},
        {"NextButton", &IssuesandReturns::nextMember},
        {"IssueButton", &IssuesandReturns::issueClicked},
        {"ReturnButton", &IssuesandReturns::returnClicked},
        {"ReNewButton", &IssuesandReturns::renewClicked},
        {"SSCommand2", &IssuesandReturns::renewAllClicked},
        {"BespeaksButton", &IssuesandReturns::openBespeaks},
        {"OutButton", &IssuesandReturns::showCurrentLoans},
        {"SSCommand1", &IssuesandReturns::copyHistory},
        {"OPAC", &IssuesandReturns::openCatalogue},
    };
    for (const auto& [name, handler] : handlers)
        connect(button(name), &QPushButton::clicked, this, handler);
    // A second connection on OutButton. Qt runs slots in the order they were connected, so the
    // loans are listed first and the focus moves afterwards.
    connect(button("OutButton"), &QPushButton::clicked, accNumber_, qOverload<>(&QWidget::setFocus));
    connect(button("FinesButton"), &QPushButton::clicked, this,
            [this] { openSideWindow(fines_, [this] { return new IssuesAndReturnsFines(this); }); });
    // The inner lambda runs only when no history window is open; otherwise openSideWindow brings
    // the open one forward.
    connect(button("HistoryButton"), &QPushButton::clicked, this,
            [this] { openSideWindow(history_, [this] { return new IssuesAndReturnsHistory(this); }); });
}

// Gives null when no child has that name. The callers use the result unchecked, so the names in
// the code and on the widgets must agree.
QPushButton* IssuesandReturns::button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// The index becomes part of the object name: detail(5) looks for "Text1(5)". The numbers have
// gaps, so not every index has a box.
QLineEdit* IssuesandReturns::detail(int index) const
{
    return findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(index));
}

void IssuesandReturns::setStatus(const QString& text, const char* colour)
{
    status_->setStyleSheet(colour ? QStringLiteral("font-weight: bold; color: %1").arg(QString::fromLatin1(colour))
                                  : QString());
    status_->setText(text);
}

// Routes focus and keys of the two entry boxes to the desk's steps. Focus events are only observed
// and still reach the box, while Enter is consumed here.
bool IssuesandReturns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && movedFocus(static_cast<QFocusEvent*>(event))) {
        if (watched == memberNumber_)
            memberGotFocus();
        else if (watched == accNumber_ && !accNumber_->isReadOnly())
            accGotFocus();
    } else if (event->type() == QEvent::KeyPress && (watched == memberNumber_ || watched == accNumber_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The next key in either box removes the message of the last action, such as "Book
        // Returned".
        setStatus(QString(), nullptr);
        // Typing in the stock number box clears the title at once, because it belonged to the
        // former number. Returning false lets the box take the key itself.
        if (!isEnter(key)) {
            if (watched == accNumber_)
                title_->clear();
            return false;
        }
        if (watched == memberNumber_) {
            if (!memberNumber_->isReadOnly() && !memberNumber_->text().isEmpty())
                memberEnter();
        } else if (!accNumber_->isReadOnly()) {
            accEnter();
        }
        // Enter is consumed even when the box is read-only or empty and nothing was done.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The single place where member_ changes, so that the program-wide gMemberRS follows it; the
// history window reads its name and address from there. Without a member, gMemberRS becomes an
// empty record rather than keeping the last one.
void IssuesandReturns::setMember(const std::optional<QSqlRecord>& member)
{
    member_ = member;
    g().gMemberRS = member.value_or(QSqlRecord());
}

void IssuesandReturns::enableMemberButtons(bool enabled)
{
    for (const char* name : {"FinesButton", "HistoryButton", "OutButton"})
        button(name)->setEnabled(enabled);
}

// Starting on a new member number hides the stock part and the loans list, and blocks the buttons
// that need a member. member_ itself is left as it is.
void IssuesandReturns::memberGotFocus()
{
    stockFrame_->setVisible(false);
    enableMemberButtons(false);
    grid_->setVisible(false);
    accNumber_->setStyleSheet(QString());
    button("SSCommand2")->setEnabled(false);
}

// Finds a member and fills the photo and the detail boxes. On success text is replaced by the
// record's member number, so callers write it back to the box. On failure it returns false with
// member_, photo and details untouched, and a caller that wants them gone has to clear them.
bool IssuesandReturns::lookupMember(QString& text)
{
    const bool photos = g().gPhotosAvailable;
    const MemberLookup found = LookupMember(g().gDB, photos ? &g().gPhotosDB : nullptr, text);
    // Errors are shown before the result is tested, because a look-up can report errors and still
    // have found the member.
    for (const QString& error : found.errors)
        dialogs::msgBox(QStringLiteral("A database error occurred\r\n") + error, Buttons::Ok, Icon::Critical);
    if (!found.member)
        return false;
    setMember(found.member);
    text = found.memberNo();
    if (photos) {
        // The old picture goes first, so a member with no photo, or one that cannot be decoded, is
        // not shown with the previous member's face.
        photo_->setVisible(false);
        photo_->clear();
        QPixmap picture;
        if (found.photo && picture.loadFromData(*found.photo)) {
            photo_->setPixmap(picture);
            photo_->setVisible(true);
        }
    }
    const MemberDetails d = DetailsOf(*member_);
    detail(2)->setText(d.type);
    detail(1)->setText(d.name);
    detail(3)->setText(d.phone);
    detail(0)->setText(d.category);
    detail(5)->setText(d.idNo);
    detail(7)->setText(d.address);
    // Only a balance above zero is announced; zero or a negative one passes silently.
    if (found.balance > Money())
        dialogs::msgBox(QStringLiteral("This customer has a balance of ") + found.balance.toDisplay());
    return true;
}

// Enter in the member box. What is not a member number is tried as a stock number by quickReturn,
// so a returned copy can be scanned without naming its borrower first.
void IssuesandReturns::memberEnter()
{
    QString text = memberNumber_->text();
    if (!lookupMember(text)) {
        quickReturn(memberNumber_->text());
        return;
    }
    stockFrame_->setVisible(true);
    accNumber_->clear();
    clearCopyBoxes();
    // The box must be writable before it gets the focus at the end, since the event filter ignores
    // focus and Enter on a read-only stock number box.
    accNumber_->setReadOnly(false);
    enableMemberButtons(true);
    button("SSCommand2")->setEnabled(true);
    memberNumber_->setText(text);
    returnDate_->setDate(clock().today());
    if (g().gShowIssues)
        showCurrentLoans();
    if (ExpiresWithinMonth(*member_, clock().now()))
        dialogs::msgBox(QStringLiteral("Membership will expire within a month"), Buttons::Ok, Icon::Information);
    accNumber_->setFocus();
}

// Works backwards from a copy: finds the item, then its open loan, then the borrower, and finally
// runs the same check as a scan in the stock number box. Each missing link ends the search with
// its own message.
void IssuesandReturns::quickReturn(const QString& text)
{
    std::optional<StockItem> item;
    try {
        item = LookupStockItem(g().gDB, text);
    } catch (const db::DbError& e) {
        TellDeskDatabaseError(g().gDB, e);
        return;
    }
    if (!item) {
        dialogs::msgBox(QStringLiteral("Neither a member, accession or barcode number  ") + text
                            + QStringLiteral("  exists"),
                        Buttons::Ok, Icon::Exclamation);
        return;
    }
    accNumber_->setText(item->accNo());
    stockFrame_->setVisible(true);
    std::optional<QSqlRecord> loan;
    try {
        loan = OpenLoan(g().gDB, item->accNo());
    } catch (const db::DbError& e) {
        TellDeskDatabaseError(g().gDB, e);
        return;
    }
    if (!loan) {
        dialogs::msgBox(QStringLiteral("This item has not been issued"));
        memberNumber_->clear();
        stockFrame_->setVisible(false);
        memberNumber_->setFocus();
        return;
    }
    // The borrower is a local copy because lookupMember writes the number from the member record
    // back into it.
    QString borrower = loan->value(QStringLiteral("MemberNo")).toString();
    memberNumber_->setText(borrower);
    if (!lookupMember(borrower)) {
        dialogs::msgBox(QStringLiteral("This member does not exist"), Buttons::Ok, Icon::Exclamation,
                        QStringLiteral("Member Search"));
        // The loan names a member who cannot be found, so any earlier member is dropped too;
        // otherwise the desk would go on working for that one.
        setMember(std::nullopt);
        memberNumber_->clear();
        memberNumber_->setFocus();
        stockFrame_->setVisible(false);
        enableMemberButtons(false);
        return;
    }
    memberNumber_->setText(borrower);
    accNumber_->setReadOnly(false);
    enableMemberButtons(true);
    button("SSCommand2")->setEnabled(true);
    if (g().gShowIssues)
        showCurrentLoans();
    // Last, because the check uses the member_ that lookupMember has just set.
    checkItem(*item, true);
}

void IssuesandReturns::showCurrentLoans()
{
    if (!member_)
        return;
    try {
        // The rows are fetched before the list is emptied, so a failed query leaves the former
        // list standing.
        const auto rows = CurrentLoans(g().gDB, member_->value(QStringLiteral("MemberNo")).toString());
        loans_->setRowCount(0);
        for (const QSqlRecord& r : rows) {
            // Each row starts with an empty cell, followed by description, stock number, title and
            // due date; the order has to match the columns of loans_.
            QList<QStandardItem*> cells{new QStandardItem()};
            for (const char* field : {"Description", "AccNo", "ISBD"})
                cells << new QStandardItem(r.value(QString::fromLatin1(field)).toString());
            auto* due = new QStandardItem();
            // Stored as the value read by readDate rather than as ready-made text, so the view
            // does the formatting.
            due->setData(db::readDate(r.value(QStringLiteral("DateDue"))), Qt::DisplayRole);
            cells << due;
            loans_->appendRow(cells);
        }
        grid_->setVisible(true);
        // The grid's frame has its final size only once the desk is laid
        // out, which may be after the window was first shown.
        LayoutGrid(loansLayout_);
    } catch (const db::DbError& e) {
        TellDeskDatabaseError(g().gDB, e);
    }
}

// Reloads the list when the program is set to show it or when the user has opened it. isHidden is
// asked rather than isVisible, since a grid inside a hidden parent is not visible although nobody
// hid it.
void IssuesandReturns::refreshLoans()
{
    if (g().gShowIssues || !grid_->isHidden())
        showCurrentLoans();
}

void IssuesandReturns::findMember()
{
    QString term = memberNumber_->text();
    // With a name already in the details, the member box holds that member's number and not a
    // search word, so the user is asked. An empty box asks as well; otherwise its text is the
    // term.
    if (!detail(1)->text().isEmpty() || term.isEmpty()) {
        const auto typed =
            dialogs::askInput(QStringLiteral("Enter the surname or first Name"), QStringLiteral("Search on Surname"));
        if (!typed || typed->isEmpty())
            return;
        term = *typed;
    }
    ProgramSearchEngine().seMEM = true;
    // The search result goes into the box and is then looked up like a typed number, so a search
    // that yields no known member ends in the failure steps below.
    memberNumber_->setText(FindMember(term));
    QString number = memberNumber_->text();
    if (lookupMember(number)) {
        memberNumber_->setText(number);
        clearCopyBoxes();
        stockFrame_->setVisible(true);
        memberFrame_->setVisible(true);
        accNumber_->setReadOnly(false);
        // The member is now fixed: the box is locked and Find disabled until nextMember releases
        // them.
        memberNumber_->setReadOnly(true);
        enableMemberButtons(true);
        button("FindButton")->setEnabled(false);
        if (g().gShowIssues)
            showCurrentLoans();
        accNumber_->setFocus();
        return;
    }
    setMember(std::nullopt);
    accNumber_->setReadOnly(true);
    memberNumber_->setFocus();
    enableMemberButtons(false);
    button("FindButton")->setEnabled(true);
    for (int i : {1, 2, 3})
        detail(i)->clear();
    barcode_->clear();
    grid_->setVisible(false);
}

// Brings the desk back to waiting for a member. Only here is the member box made writable again
// after findMember has locked it.
void IssuesandReturns::nextMember()
{
    setMember(std::nullopt);
    memberNumber_->clear();
    setStatus(QString(), nullptr);
    accNumber_->clear();
    button("IssueButton")->setEnabled(false);
    enableMemberButtons(false);
    button("FindButton")->setEnabled(true);
    for (int i : {0, 1, 2, 3, 5, 7})
        detail(i)->clear();
    clearCopyBoxes();
    accNumber_->setStyleSheet(QString());
    grid_->setVisible(false);
    memberNumber_->setReadOnly(false);
    memberNumber_->setFocus(Qt::OtherFocusReason);
    // Called directly because the box may already have the focus, in which case setFocus sends no
    // FocusIn to the event filter.
    memberGotFocus();
    memberFrame_->setVisible(true);
    stockFrame_->setVisible(false);
    accNumber_->setReadOnly(true);
}

// The search engine is shared by the whole program, so the term and the flags are set here before
// each run and do not carry over from an earlier search.
void IssuesandReturns::openCatalogue()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cSearchEngine& engine = ProgramSearchEngine();
    engine.seBRN = true;
    engine.seARN = false;
    engine.seTerm.clear();
    engine.seUseNewSearchButton = true;
    QApplication::restoreOverrideCursor();
    runCatalogueSearch(this);
}

void IssuesandReturns::openBespeaks()
{
    // One window: an open one comes forward as it is.
    if (!bespeaks_) {
        bespeaks_ = new bespeaks::Bespeaks(ProgramSearchEngine());
        bespeaks_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // When openChild is set, it takes charge of placing the window; without it the window is shown
    // on its own.
    if (openChild) {
        openChild(bespeaks_);
    } else {
        bespeaks_->show();
        bespeaks_->raise();
    }
    // A member number on the desk is passed on by filling the window's box and calling its key
    // handler, as if it had been typed there. This also happens when the window was already open.
    if (!memberNumber_->text().isEmpty()) {
        bespeaks_->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(memberNumber_->text());
        bespeaks_->Text2_KeyPress(13);
    }
}

// The member has to be in gSelectedMember before make() runs, because the window's constructor may
// read it. The QPointer turns null when the window is deleted, so it tells whether a new one is
// needed.
void IssuesandReturns::openSideWindow(QPointer<QWidget>& open, const std::function<QWidget*()>& make)
{
    g().gSelectedMember = memberNumber_->text();
    if (!open)
        open = make();
    open->show();
    open->raise();
    open->activateWindow();
}

// Independent of the member on the desk. The same input is compared with both the accession number
// and the barcode, so the user need not say which one it is; cancelling or an empty answer opens
// nothing.
void IssuesandReturns::copyHistory()
{
    const auto number = dialogs::askInput(QStringLiteral("Please enter an Accesion Number or Barcode"),
                                          QStringLiteral("Loan History"));
    if (!number || number->isEmpty())
        return;
    report::ShowReport(QStringLiteral("reports\\i&raccnorissuesdetails.rpt"),
                       report::FormulaBuilder()
                           .part(QStringLiteral("{ISSUES.AccNo} = "))
                           .text(*number)
                           .part(QStringLiteral(" OR {STOCK.BarCode} = "))
                           .text(*number)
                           .formula(),
                       false);
}

} // namespace folivar::loanhall

/*
 * Shows one member's account and works on it. loadMemberAccount turns the typed text into a member
 * number, puts it back in the member box and keeps it in loaded_, then fills the names, fee dates,
 * ledger rows and balance. The ledger list, balance, posting, renewal, roll-up and statement go by
 * the box, while reading the member row, saving fee dates and deleting go by loaded_. Fee dates
 * are compared with feeDatesRead_, the values last read or saved, and just the differences are
 * written.
 */
#include "rm_transaction.h"

#include "account_posting.h"
#include "fee_renewal.h"
#include "member_account.h"
#include "member_engine.h"
#include "member_row_deletion.h"

#include "shared/database_error_box.h"
#include "stackhold/shell/mdi_parent.h"
#include "shared/grid/date_box.h"
#include "shared/grid/grid_view.h"
#include "shared/member_helpers.h"
#include "shared/member_ledger.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"

#include "platform/db/sql.h"
#include "platform/db/money.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/show_report.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace folivar::members {

namespace {

using Format = EditableGridModel::Format;

// The fee-date boxes, left to right, and the columns they show.
const char* const FeeDateBoxes[] = {"Text6(0)", "Text6(1)", "Text6(2)"};
// Entries with the same index in these arrays, in feeDates_ and in feeDatesRead_ belong to one
// date: index 1 is the next expiry date, held in FeesDueDate. Reordering one array alone would
// save a date to another column.
const char* const FeeDateLabels[] = {"Last Expiry Date", "Next Expiry Date", "Fee Paid Date"};
const char* const FeeDateColumns[] = {"FeesLastDueDate", "FeesDueDate", "FeesPaidDate"};

// A box after its label; a plain text box unless one is given.
QLineEdit* labelledBox(QBoxLayout* row, QWidget* parent, const char* label, const char* name, QLineEdit* box = nullptr)
{
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    row->addWidget(caption);
    if (!box) {
        box = new QLineEdit(parent);
        // The sample text has one digit more than a date such as 30 Sep 2000, so a full date fits
        // with some room to spare.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("30 Sep 20000")));
    }
    box->setObjectName(QString::fromLatin1(name));
    caption->setBuddy(box);
    row->addWidget(box);
    return box;
}

QPushButton* button(QBoxLayout* row, QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

} // namespace

RMTransaction::RMTransaction(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("RMTransaction"));
    setWindowTitle(QStringLiteral("Members Transactions"));
    sizeToScreen(this, 0.95);

    top_ = new QWidget(this);
    auto* topRows = new QVBoxLayout(top_);
    topRows->setContentsMargins(8, 2, 8, 2);
    topRows->setSpacing(2);
    auto* topRow = new QHBoxLayout;
    topRows->addLayout(topRow);
    member_ = labelledBox(topRow, top_, "Member No:", "Text1(0)");
    connect(member_, &QLineEdit::returnPressed, this, [this] { loadMemberAccount(member_->text()); });
    for (int i = 0; i < 3; ++i) {
        feeDates_[i] = new DateBox(top_);
        labelledBox(topRow, top_, FeeDateLabels[i], FeeDateBoxes[i], feeDates_[i]);
    }

    panel_ = new QWidget(top_);
    panel_->setObjectName(QStringLiteral("Picture4"));
    auto* panelRow = new QHBoxLayout(panel_);
    panelRow->setContentsMargins(0, 0, 0, 0);
    const char* nameLabels[] = {"Surname:", "First names:", "Title"};
    const char* nameBoxes[] = {"Text1(11)", "Text1(1)", "Text2"};
    // setMaxLength also cuts text set by code, so a surname of 35 letters shows its first 30.
    const int nameLengths[] = {30, 20, 10};
    for (int i = 0; i < 3; ++i) {
        names_[i] = labelledBox(panelRow, panel_, nameLabels[i], nameBoxes[i]);
        names_[i]->setReadOnly(true);
        names_[i]->setMaxLength(nameLengths[i]);
    }
    panelRow->addWidget(new QLabel(QStringLiteral("Trx Type"), panel_));
    types_ = new QListWidget(panel_);
    types_->setObjectName(QStringLiteral("DBList1"));
    panelRow->addWidget(types_);
    amount_ = labelledBox(panelRow, panel_, "Amount", "Text3");
    description_ = labelledBox(panelRow, panel_, "Description", "Text4");
    description_->setMaxLength(50);
    connect(button(panelRow, panel_, "&Add", "SSCommand2"), &QPushButton::clicked, this, &RMTransaction::addTransaction);
    topRow->addStretch();
    topRows->addWidget(panel_);
    // The panel stays hidden until loadMemberAccount finds a member. memberShown takes its
    // visibility as the sign that one is loaded, so showing it for another reason would let
    // postings and renewals through.
    panel_->hide();

    grid_ = makeWindowGrid(this);
    grid_->setObjectName(QStringLiteral("TDBGridS1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new EditableGridModel(g().gDB, this);
    model_->setColumns({{QString(), QString(), QString()},
                        {QStringLiteral("TrxType"), QStringLiteral("Trx Type"), QString(), {}, Format::Plain, true},
                        {QStringLiteral("DocDate"), QStringLiteral("Date"), QString(), {}, Format::ShortDate, true},
                        {QStringLiteral("DocNumber"), QStringLiteral("Trx Number"), QString(), {}, Format::Plain, true},
                        {QStringLiteral("OriginalAmount"), QStringLiteral("Original Amount"), QString(), {},
                         Format::Currency, true},
                        {QStringLiteral("CurrentAmount"), QStringLiteral("Current Amount"), QString(), {},
                         Format::Currency, true},
                        {QStringLiteral("Description"), QStringLiteral("Description"), QString(), {}, Format::Plain,
                         true}});
    model_->setAllowAdd(false);
    model_->setAllowDelete(false);
    layout_ = MakeGridLayout(grid_,
                             {{QStringLiteral("Trx Type"), 2, QStringLiteral("TrxType")},
                              {QStringLiteral("Date"), 3, QStringLiteral("DocDate")},
                              {QStringLiteral("Trx Number"), 2, QStringLiteral("DocNumber")},
                              {QStringLiteral("Original Amount"), 3, QStringLiteral("OriginalAmount")},
                              {QStringLiteral("Current Amount"), 3, QStringLiteral("CurrentAmount")},
                              {QStringLiteral("Description"), 8, QStringLiteral("Description")}},
                             {5, 10, 90, 85});
    LayoutGrid(layout_);
    grid_->setModel(model_);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OnGridHeaderClicked(layout_, this, [this](int column, const QString&) { headerClicked(column); });
    // The grid's left edge is the header button that lists newest first and
    // shows the balance again.
    if (auto* corner = grid_->findChild<QAbstractButton*>()) {
        // Qt connects this button to selecting the whole grid. That connection has to go first, or
        // a click would select every cell as well as list the rows.
        corner->disconnect();
        connect(corner, &QAbstractButton::clicked, this, [this] { headerClicked(0); });
    }

    bottom_ = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom_);
    bottomRow->setContentsMargins(8, 2, 8, 2);
    connect(button(bottomRow, bottom_, "&Find", "SSCommand4(0)"), &QPushButton::clicked, this,
            &RMTransaction::findByName);
    connect(button(bottomRow, bottom_, "Roll &Up", "SSCommand1"), &QPushButton::clicked, this, &RMTransaction::rollUp);
    connect(button(bottomRow, bottom_, "&Print", "SSCommand3"), &QPushButton::clicked, this,
            &RMTransaction::printStatement);
    connect(button(bottomRow, bottom_, "&Renew", "SSCommand5"), &QPushButton::clicked, this, &RMTransaction::renew);
    bottomRow->addStretch();
    balance_ = labelledBox(bottomRow, bottom_, "Balance", "Text5");
    balance_->setReadOnly(true);
    balance_->setMaximumWidth(balance_->minimumWidth() * 2);

    popup_ = new QMenu(QStringLiteral("Filter"), this);
    popup_->setObjectName(QStringLiteral("mnuPopup"));
    popup_->addAction(QStringLiteral("Find ..."), this, &RMTransaction::findFromBox);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Add Member"));
    popup_->addAction(QStringLiteral("Delete Member"), this, &RMTransaction::deleteMember);
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("Member Issues ..."));
    // Each area reports the click in its own coordinates, so the position is mapped through the
    // area that sent it. Mapping through the window would misplace the menu for clicks on the
    // bottom bar.
    for (QWidget* area : {static_cast<QWidget*>(this), bottom_}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& at) { popup_->popup(area->mapToGlobal(at)); });
    }

    // Both reads share one try: if the ledger query throws, the type list stays empty too, and
    // addTransaction then stops at its request for a type. Selecting the first row lets a posting
    // go ahead without a click in the list.
    try {
        model_->setStatement(ledgerStatement(0), {QString()});
        model_->select();
        for (const auto& type : db::rows(g().gDB, QStringLiteral("SELECT TrxType FROM RMTRXTYPES ORDER BY TrxType")))
            types_->addItem(type.value(0).toString());
        types_->setCurrentRow(0);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // The type list shows two whole rows and scrolls through the others.
    const int row = types_->count() > 0 ? types_->sizeHintForRow(0) : types_->fontMetrics().height();
    // With rows 17 pixels high and a frame of 1, the height is 2 * 17 + 2 * 1 = 36. An empty list
    // has no row to measure, so the font height is used instead.
    types_->setFixedHeight(2 * row + 2 * types_->frameWidth());
    setWindowState(Qt::WindowMaximized);
}

void RMTransaction::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    const QRect inner = contentsRect();
    top_->setGeometry(inner.left(), inner.top(), inner.width(), inner.height() / 10);
    const int bottomTop = inner.top() + inner.height() * 95 / 100;
    // With an inner height of 800 starting at 0, the top area takes 80 pixels and the bottom bar
    // starts at 760. QRect::bottom() is 799 there, so the bar is 39 high. The grid is laid out
    // again by its own percentages.
    bottom_->setGeometry(inner.left(), bottomTop, inner.width(), inner.bottom() - bottomTop);
    LayoutGrid(layout_);
}

void RMTransaction::activated()
{
    // Without a main window there are no toolbar buttons to switch, and just the focus is set.
    if (shell::MDIParent* main = shell::MDIParent::instance()) {
        using shell::MDIParent;
        for (int shown : {MDIParent::Exit, MDIParent::Filter, MDIParent::Find})
            main->setButtonVisible(shown, true);
        for (int hidden : {MDIParent::Preview, MDIParent::Print})
            main->setButtonVisible(hidden, false);
    }
    member_->setFocus();
}

QString RMTransaction::memberBox() const
{
    return member_->text();
}

void RMTransaction::loadMemberAccount(const QString& text)
{
    std::optional<QString> found;
    try {
        found = lookUpMember(g().gDB, text);
    } catch (const db::DbError& e) {
        // A failed lookup returns before anything is changed, so the member loaded earlier stays
        // on display. That differs from a member who is not found, which clears the names and
        // dates below.
        tellDatabaseError(e);
        return;
    }
    if (found)
        member_->setText(*found);
    else
        dialogs::msgBox(QStringLiteral("Member cannot be found "), dialogs::Buttons::Ok, dialogs::Icon::Information);
    // An empty loaded_ means no member. It must be set before readMember, which queries by it. The
    // box must also hold the found number by now, since listRows and showBalance read it from
    // there; a barcode left in it would be taken for a member number.
    loaded_ = found.value_or(QString());
    panel_->setVisible(found.has_value());
    readMember();
    listRows();
    showBalance();
    if (found)
        types_->setFocus();
    else
        member_->setFocus();
}

void RMTransaction::readMember()
{
    const char* columns[] = {"Surname", "FirstNames", "TITLE"};
    std::vector<QSqlRecord> rows;
    try {
        if (!loaded_.isEmpty())
            rows = db::rows(g().gDB,
                            QStringLiteral("SELECT Surname, FirstNames, TITLE, FeesLastDueDate, FeesDueDate, "
                                           "FeesPaidDate FROM MEMBERS WHERE MemberNo = ?"),
                            {loaded_});
    } catch (const db::DbError& e) {
        // The method goes on with no rows after a failure, as it does when no member is loaded.
        // The names and dates are then blanked, so those of an earlier member do not stay under a
        // new number.
        tellDatabaseError(e);
    }
    for (int i = 0; i < 3; ++i) {
        names_[i]->setText(rows.empty() ? QString() : rows.front().value(columns[i]).toString());
        // The query lists three names first, so the dates are its fields 3 to 5; i = 1 reads field
        // 4, FeesDueDate. The value is kept in feeDatesRead_ so that saveFeeDates can tell later
        // what was edited.
        feeDatesRead_[i] = rows.empty() ? QDate() : db::readDate(rows.front().value(3 + i));
        feeDates_[i]->setDate(feeDatesRead_[i]);
    }
}

// The order is a header index passed on to ledgerStatement. Callers other than headerClicked leave
// it at 0, so a load, posting, renewal or roll-up drops an order chosen by header.
void RMTransaction::listRows(int order)
{
    try {
        model_->setStatement(ledgerStatement(order), {memberBox()});
        model_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void RMTransaction::showBalance()
{
    try {
        balance_->setText(MemberBalance(g().gDB, memberBox()).toDisplay());
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

bool RMTransaction::memberShown(bool tell)
{
    // isVisible() is also false while the window around the panel is hidden, so a member can count
    // as shown only in a window that has itself been shown.
    if (!memberBox().isEmpty() && panel_->isVisible())
        return true;
    if (tell) {
        dialogs::msgBox(QStringLiteral("Please select a Member"), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
        member_->setFocus();
    }
    return false;
}

void RMTransaction::addTransaction()
{
    if (!memberShown(true))
        return;
    const TypedAmount typed = readTypedAmount(amount_->text());
    if (!typed.amount) {
        dialogs::msgBox(typed.refusal, dialogs::Buttons::Ok, dialogs::Icon::Information);
        amount_->setFocus();
        return;
    }
    if (!types_->currentItem()) {
        dialogs::msgBox(QStringLiteral("Please select a Trx Type"), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
        return;
    }
    const QString type = types_->currentItem()->text();
    const QString memberNo = memberBox();
    const QString description = description_->text();
    Money amount;
    QString outOfRange;
    try {
        // The amount to post depends on the transaction type as well as on the typed figure. The
        // range check must therefore get this result, not the typed amount, and has to come before
        // the posting.
        amount = ManualPostingAmount(g().gDB, type, *typed.amount);
        outOfRange = BalanceOutOfRange(g().gDB, memberNo, amount);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    if (!outOfRange.isEmpty()) {
        dialogs::msgBox(outOfRange, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
        amount_->setFocus();
        return;
    }
    // postNumbered supplies the document number, and the closure posts with the values copied from
    // the boxes above. When it returns false the method ends here, so the typed amount and
    // description stay in place for another try. After a success both are cleared, which keeps a
    // second click from posting the same amount again.
    if (!postNumbered(g().gDB, type, [&](qint64 docNumber) {
            PostTransaction(g().gDB, LedgerPosting{memberNo, type, docNumber, amount, description});
        }))
        return;
    listRows();
    showBalance();
    amount_->clear();
    description_->clear();
}

void RMTransaction::renew()
{
    if (!memberShown(true))
        return;
    // The renewal starts from the fee dates as they are shown, typed ones too.
    if (!saveFeeDatesOrTell())
        return;
    renewMember(g().gDB, memberBox(), RenewalKind::OneMember, description_->text());
    listRows();
    // Reads the fee dates again after the renewal, so that the boxes and feeDatesRead_ start from
    // what the member row now holds.
    readMember();
}

void RMTransaction::rollUp()
{
    if (dialogs::msgBox(QStringLiteral("Roll up all transactions to a balance forward?"), dialogs::Buttons::YesNo,
                        dialogs::Icon::None, dialogs::Answer::No)
        != dialogs::Answer::Yes)
        return;
    try {
        ConsolidateTransactions(memberBox());
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // This runs after a failed roll-up too, so the grid is read again from the ledger either way.
    listRows();
}

void RMTransaction::printStatement()
{
    if (dialogs::msgBox(QStringLiteral("Clear all paid transactions?"), dialogs::Buttons::YesNo, dialogs::Icon::None,
                        dialogs::Answer::No)
        == dialogs::Answer::Yes)
        dialogs::msgBox(QStringLiteral("Clearing... not yet available"));
    report::LaunchReport({QStringLiteral("Members Statements"), QStringLiteral("reports\\MemberStatement.rpt"),
                          statementFormula(memberBox())});
}

void RMTransaction::showFound(const QString& memberNo)
{
    member_->setText(memberNo);
    loadMemberAccount(memberNo);
    types_->setFocus();
}

void RMTransaction::findByName()
{
    // Asks for a name until a member is found or the user stops. Another round needs a non-empty
    // answer and a search engine whose seNewSearch is set once FindMember has come back empty;
    // otherwise the loop ends with the focus in the member box.
    for (;;) {
        const QString answer = dialogs::inputBox(QStringLiteral("Enter the Surname or First Names you are looking for"));
        const QString found = FindMember(answer);
        if (!found.isEmpty()) {
            showFound(found);
            return;
        }
        member_->setFocus();
        const SearchEngine* engine = gSearchEngine();
        if (answer.isEmpty() || !engine || !engine->seNewSearch)
            return;
    }
}

void RMTransaction::findFromBox()
{
    if (memberBox().isEmpty())
        return;
    // The box's text serves as the search text here, and there is one attempt with no second
    // question, unlike in findByName.
    const QString found = FindMember(memberBox());
    if (!found.isEmpty())
        showFound(found);
}

void RMTransaction::deleteMember()
{
    // Deletion goes by loaded_, not by the box, so a number typed but not yet loaded cannot be
    // deleted. When deleteMemberRowAsked returns false, the display stays as it is.
    if (loaded_.isEmpty() || !deleteMemberRowAsked(loaded_))
        return;
    // loaded_ must be emptied before readMember, which then skips its query and blanks the names
    // and dates. It also keeps a later saveFeeDates from writing to the deleted member.
    loaded_.clear();
    panel_->hide();
    readMember();
    model_->setStatement(ledgerStatement(0), {QString()});
    model_->requery();
}

bool RMTransaction::saveFeeDates(QString* error)
{
    QVariantMap changes;
    for (int i = 0; i < 3; ++i) {
        // Text that is no date ends the save before anything is written, even if another box holds
        // a good change. *error stays untouched, which is how saveFeeDatesOrTell knows that the
        // box has already told the user.
        if (!feeDates_[i]->takeTypedText())
            return false;
        const QDate date = feeDates_[i]->date();
        // If the dates read were 30 Sep 2023, 30 Sep 2024 and 1 Oct 2023 and the middle one
        // becomes 31 Dec 2024, changes holds FeesDueDate alone. A cleared box gives an invalid
        // date, which goes in as an empty QVariant.
        if (date != feeDatesRead_[i])
            changes.insert(QString::fromLatin1(FeeDateColumns[i]), date.isValid() ? QVariant(date) : QVariant());
    }
    if (changes.isEmpty() || loaded_.isEmpty())
        return true;
    try {
        saveMember(g().gDB, loaded_, changes);
    } catch (const db::DbError& e) {
        *error = e.text();
        return false;
    }
    // The saved dates become the new basis for comparison. Without this the next save would write
    // the same changes again. A failed write returns earlier and keeps the old basis, so the
    // changes are tried again.
    for (int i = 0; i < 3; ++i)
        feeDatesRead_[i] = feeDates_[i]->date();
    return true;
}

bool RMTransaction::saveFeeDatesOrTell()
{
    QString error;
    if (saveFeeDates(&error))
        return true;
    if (!error.isEmpty())
        dialogs::msgBox(QStringLiteral("The fee dates could not be saved.\r\n") + error, dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
    return false;
}

bool RMTransaction::headerClicked(int index)
{
    if (!saveFeeDatesOrTell())
        return false;
    // An index without a statement has no order to list by. The result is still true, because it
    // reports on the save and not on the listing.
    if (ledgerStatement(index).isEmpty())
        return true;
    listRows(index);
    if (index == 0)
        showBalance();
    return true;
}

void RMTransaction::closeEvent(QCloseEvent* event)
{
    // Edited fee dates are written at three moments: a header click, a renewal and the close here.
    saveFeeDatesOrTell();
    ChildWindow::closeEvent(event);
}

} // namespace folivar::members

/*
 * Shows a member's unpaid fines and lets the desk mark them paid, take a receipt and print a
 * statement. The member comes from the program-wide values gSelectedMember and gMemberRS, which
 * must be set before the window is made. Marks go through markRow into the FinePaid column of
 * ISSUES, after which the rows are read again and the totals added up from them. Taking a receipt
 * works on the database by member number, so it relies on the marks having been stored already.
 */
#include "issues_and_returns_fines.h"

#include "desk/fine_receipt.h"
#include "desk/loan_history.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/formula_builder.h"
#include "platform/report/show_report.h"
#include "shared/database_error_box.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace folivar::loanhall {

namespace {

using Format = EditableGridModel::Format;

// Column names used for the model's columns, the grid layout and the value look-ups alike; sharing
// them keeps the three in step.
const QString FinePaid = QStringLiteral("FinePaid");
const QString FineDue = QStringLiteral("FineDue");

QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

IssuesAndReturnsFines::IssuesAndReturnsFines(QWidget* parent) : QWidget(parent), memberNo_(g().gSelectedMember)
{
    setObjectName(QStringLiteral("IssuesAndReturnsFines"));
    setWindowTitle(QStringLiteral("Fines"));
    // Makes this a window of its own even though it has a parent. As it also deletes itself on
    // closing, whoever holds a pointer to it needs one that notices, such as QPointer.
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    sizeToScreen(this, 0.7);

    auto* top = new QGridLayout;
    auto* memberNumber = readOnlyBox(this, QStringLiteral("MemberNumber"));
    auto* memberName = readOnlyBox(this, QStringLiteral("MemberName"));
    auto* memberAddress = readOnlyBox(this, QStringLiteral("MemberAddress"));
    top->addWidget(new QLabel(QStringLiteral("Member Number"), this), 0, 0);
    top->addWidget(memberNumber, 0, 1);
    top->addWidget(memberName, 0, 2);
    top->addWidget(memberAddress, 1, 1, 1, 2);
    top->setColumnStretch(2, 1);

    grid_ = makeWindowGrid(this);
    model_ = new EditableGridModel(g().gDB, this);
    const QString issues = QStringLiteral("ISSUES");
    // Column 0 holds the loan's key; the header buttons carry the captions.
    model_->setColumns({{QStringLiteral("IssueId"), QString(), QString()},
                        {QStringLiteral("AccNo"), QStringLiteral("Stock No."), QString()},
                        {QStringLiteral("ISBD"), QStringLiteral("Title"), QString()},
                        {QStringLiteral("DateIssued"), QStringLiteral("Issue Date"), QString(), {}, Format::ShortDate},
                        {FineDue, QStringLiteral("Fine Due"), QString(), {}, Format::Currency},
                        {FinePaid, QStringLiteral("Fine Paid"), issues, {}, Format::Currency},
                        {QStringLiteral("FineLeft"), QStringLiteral("Outstanding"), QString(), {},
                         Format::Currency}});
    // IssueId is the key by which a changed row is found in ISSUES. That is why the model carries
    // it as column 0, although the layout below has no heading for it. FinePaid is the one column
    // tied to this table.
    model_->setTables({{issues, {QStringLiteral("IssueId")}}});
    model_->setStoreRule(EditableGridModel::StoreRule::WhenCellAccepted);
    model_->setAllowAdd(false);
    model_->setAllowDelete(false);
    model_->setStatement(UnpaidFinesStatement(), {memberNo_});
    // An amount typed into "Fine Paid": once its editor has closed, the
    // rows and totals are read again.
    connect(model_, &EditableGridModel::rowStored, this, [this] {
        // Set while markRow is storing. Its callers read the rows again themselves when they have
        // finished; without this test, Pay All on 20 fines would queue 20 readings.
        if (marking_)
            return;
        // The totals are right at once from the rows already held. The new reading is queued, so
        // it runs from the event loop and does not replace the rows in the middle of the model's
        // own signal.
        showTotals();
        QMetaObject::invokeMethod(this, &IssuesAndReturnsFines::readFinesAgain, Qt::QueuedConnection);
    });
    layout_ = MakeGridLayout(grid_, {{QStringLiteral("Stock No."), 2, QStringLiteral("AccNo")},
                                     {QStringLiteral("Title"), 8, QStringLiteral("ISBD")},
                                     {QStringLiteral("Issue Date"), 2, QStringLiteral("DateIssued")},
                                     {QStringLiteral("Fine Due"), 2, FineDue},
                                     {QStringLiteral("Fine Paid"), 2, FinePaid},
                                     {QStringLiteral("Outstanding"), 2, QStringLiteral("FineLeft")}});
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LayoutGrid(layout_);
    grid_->setModel(model_);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A click anywhere else on the row switches it between paid and unpaid. The Fine Paid
        // column is left out so that it can be clicked to type an amount.
        if (index.isValid() && index.column() != model_->fieldIndex(FinePaid)) {
            switchRow(index.row());
            readFinesAgain();
        }
    });

    auto* bottom = new QGridLayout;
    // The position in this list is the number markFines receives: 0 pays all, 1 switches one row,
    // 2 clears all. Changing the order changes what the buttons do.
    const QStringList marks = {QStringLiteral("Pay All"), QStringLiteral("Switch"), QStringLiteral("Clear All")};
    for (int i = 0; i < marks.size(); ++i) {
        auto* mark = button(this, QStringLiteral("PayAllButton(%1)").arg(i), marks[i]);
        connect(mark, &QPushButton::clicked, this, [this, i] { markFines(i); });
        bottom->addWidget(mark, 0, i);
    }
    auto* receipt = button(this, QStringLiteral("ReceiptButton"), QStringLiteral("&Receipt"));
    auto* print = button(this, QStringLiteral("SSCommand1"), QStringLiteral("Print"));
    bottom->addWidget(receipt, 0, 3);
    bottom->addWidget(print, 0, 4);
    fineDue_ = readOnlyBox(this, QStringLiteral("FineDue"));
    finePaid_ = readOnlyBox(this, QStringLiteral("FinePaid"));
    receiptNumber_ = readOnlyBox(this, QStringLiteral("ReceiptNumber"));
    const QList<std::pair<QString, QLineEdit*>> totals = {{QStringLiteral("Fine Due"), fineDue_},
                                                          {QStringLiteral("Fine Paid"), finePaid_},
                                                          {QStringLiteral("Receipt Number"), receiptNumber_}};
    for (int i = 0; i < totals.size(); ++i) {
        // Each total takes two grid columns, label then box, so the third one stands in columns 4
        // and 5.
        bottom->addWidget(new QLabel(totals[i].first, this), 1, 2 * i);
        bottom->addWidget(totals[i].second, 1, 2 * i + 1);
    }
    connect(receipt, &QPushButton::clicked, this, &IssuesAndReturnsFines::takeReceipt);
    connect(print, &QPushButton::clicked, this, &IssuesAndReturnsFines::printStatement);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addWidget(grid_->parentWidget(), 1);
    // Takes the grid's room while the grid is hidden, so the bottom band stays at the foot.
    whole->addStretch();
    whole->addLayout(bottom);

    memberNumber->setText(memberNo_);
    memberName->setText(MemberNameLine(g().gMemberRS));
    memberAddress->setText(MemberAddressLine(g().gMemberRS));
    // A failed read is reported and the window still opens.
    try {
        model_->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Decided once, here. Later readings leave the grid as it is, even when the last fine has gone
    // from it.
    grid_->parentWidget()->setVisible(model_->dataRowCount() > 0);
    showTotals();
}

// The rows must be read before the totals, which are added up from the model and not by a query of
// their own.
void IssuesAndReturnsFines::readFinesAgain()
{
    model_->requery();
    showTotals();
}

void IssuesAndReturnsFines::showTotals()
{
    std::vector<std::pair<QVariant, QVariant>> dueAndPaid;
    for (int row = 0; row < model_->dataRowCount(); ++row)
        dueAndPaid.emplace_back(model_->value(row, FineDue), model_->value(row, FinePaid));
    const FineTotals totals = AddUpFines(dueAndPaid);
    fineDue_->setText(totals.due.toDisplay());
    finePaid_->setText(totals.paid.toDisplay());
}

// A null FinePaid means unpaid, and any amount counts as paid. With 12.50 due, an unpaid row
// becomes 12.50 paid, and the next switch sets it back to null. A part payment of 4.00 is cleared
// by the first switch and becomes 12.50 at the second.
void IssuesAndReturnsFines::switchRow(int row)
{
    const bool paid = !model_->value(row, FinePaid).isNull();
    markRow(row, paid ? QVariant() : model_->value(row, FineDue));
}

// Changes and stores one row with marking_ set, so the rowStored handler stays quiet. The caller
// must call readFinesAgain afterwards, or the totals and the outstanding amounts stay as they
// were.
void IssuesAndReturnsFines::markRow(int row, const QVariant& paid)
{
    marking_ = true;
    model_->setValue(row, FinePaid, paid);
    model_->storeRow(row, false);
    marking_ = false;
}

void IssuesAndReturnsFines::markFines(int index)
{
    const int rows = model_->dataRowCount();
    // Also protects the remainder below, which would divide by zero with no rows.
    if (rows == 0)
        return;
    if (index == 1) {
        // With no current cell the row is -1, which becomes the first row.
        const int row = std::max(grid_->currentIndex().row(), 0);
        switchRow(row);
        readFinesAgain();
        // Moves on to the next fine, so pressing Switch repeatedly walks the list and starts again
        // at the top: with three rows, 0, 1, 2, then 0. Making a cell current does not emit
        // clicked, so the next row is not switched as well.
        const int next = (row + 1) % rows;
        grid_->setCurrentIndex(model_->index(next, model_->fieldIndex(FinePaid)));
        return;
    }
    // Pay All gives each row its own FineDue and Clear All gives null. Both overwrite a part
    // payment typed earlier. The rows are read again once, after the loop.
    for (int row = 0; row < rows; ++row)
        markRow(row, index == 0 ? model_->value(row, FineDue) : QVariant());
    readFinesAgain();
}

void IssuesAndReturnsFines::takeReceipt()
{
    // Keeps amounts from being changed in the grid while the receipt is taken and its message is
    // shown.
    grid_->setEnabled(false);
    try {
        const FineReceipt receipt = TakeFineReceipt(g().gDB, memberNo_);
        // No number means there was nothing to receipt; the receipt box then keeps what it showed
        // before.
        if (!receipt.number) {
            dialogs::msgBox(QStringLiteral("No fines to be paid"));
        } else {
            receiptNumber_->setText(QString::number(*receipt.number));
            // These totals come from the receipt. The reading further down does not call
            // showTotals, so the boxes go on showing the receipted amounts after the rows have
            // gone.
            fineDue_->setText(receipt.totals.due.toDisplay());
            finePaid_->setText(receipt.totals.paid.toDisplay());
            dialogs::msgBox(QStringLiteral("Receipt ") + receiptNumber_->text() + QStringLiteral(" for a total of ")
                            + receipt.totals.paid.toReceiptTotal());
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // The receipted fines drop out; the grid stays, empty when none is left.
    model_->requery();
    // Reached after a DbError from the receipt as well, since the handler above ends it.
    grid_->setEnabled(true);
}

// Once a receipt has been taken in this window, the statement is chosen by that receipt's number;
// before that, by the member's number.
void IssuesAndReturnsFines::printStatement()
{
    report::FormulaBuilder formula;
    if (!receiptNumber_->text().isEmpty())
        formula.part(QStringLiteral("{MEMBERS.FineReceiptNo} = ")).text(receiptNumber_->text());
    else
        formula.part(QStringLiteral("{MEMBERS.MemberNo}=")).text(memberNo_);
    report::ShowReport(QStringLiteral("reports\\MemberStatement.rpt"), formula.formula(), false);
}

// The constructor laid the grid out before the window was shown, so it is done again at the size
// on screen.
void IssuesAndReturnsFines::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayoutGrid(layout_);
}

void IssuesAndReturnsFines::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGrid(layout_);
}

} // namespace folivar::loanhall

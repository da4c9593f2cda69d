/*
 * Shows one member's past loans in a grid that cannot be edited and opens a report of them from a
 * chosen day on. The constructor does nearly all the work: it takes the member from the
 * program-wide values in g(), runs the loan query once, lays out the grid and fills the boxes.
 * gSelectedMember and gMemberRS must therefore be set before the window is made. After that, the
 * Preview button hands the member box and the date to the report, and showing or resizing the
 * window spreads the columns again.
 */
#include "issues_and_returns_history.h"

#include "desk/loan_history.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/report/show_report.h"
#include "shared/database_error_box.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/date_box.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"

#include <QResizeEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::loanhall {

namespace {

using Format = EditableGridModel::Format;

// A locked box is read-only rather than disabled, so its text can still be selected and copied.
QLineEdit* box(QWidget* parent, const QString& name, bool locked)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(locked);
    return line;
}

} // namespace

IssuesAndReturnsHistory::IssuesAndReturnsHistory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IssuesAndReturnsHistory"));
    setWindowTitle(QStringLiteral("History of Issues"));
    setWindowFlag(Qt::Window);
    // Closing deletes the window, which empties the desk's QPointer to it. The next click on
    // History then builds a new window with the member selected at that time.
    setAttribute(Qt::WA_DeleteOnClose);
    sizeToScreen(this, 0.7);

    auto* top = new QGridLayout;
    memberNumber_ = box(this, QStringLiteral("MemberNumber"), false);
    auto* memberName = box(this, QStringLiteral("MemberName"), true);
    auto* memberAddress = box(this, QStringLiteral("MemberAddress"), true);
    top->addWidget(memberNumber_, 0, 0);
    top->addWidget(memberName, 0, 1);
    top->addWidget(memberAddress, 1, 0, 1, 2);
    top->setColumnStretch(1, 1);

    QTableView* grid = makeWindowGrid(this);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new EditableGridModel(g().gDB, this);
    model->setColumns({{QStringLiteral("IssueId"), QString(), QString()},
                       {QStringLiteral("AccNo"), QStringLiteral("Stock No."), QString()},
                       {QStringLiteral("ISBD"), QStringLiteral("Title"), QString()},
                       {QStringLiteral("DateIssued"), QStringLiteral("Issue Date"), QString(), {}, Format::ShortDate},
                       {QStringLiteral("DateDue"), QStringLiteral("Due Date"), QString(), {}, Format::ShortDate},
                       {QStringLiteral("DateReturned"), QStringLiteral("Return Date"), QString(), {},
                        Format::ShortDate}});
    model->setAllowAdd(false);
    model->setAllowDelete(false);
    model->setStatement(LoanHistoryStatement(), {g().gSelectedMember});
    // IssueId is a model column but has no entry here. The third value of each entry repeats a
    // field name given to setColumns, so a renamed field has to change in both places.
    layout_ = MakeGridLayout(grid, {{QStringLiteral("Stock No."), 2, QStringLiteral("AccNo")},
                                    {QStringLiteral("Title"), 8, QStringLiteral("ISBD")},
                                    {QStringLiteral("Issue Date"), 2, QStringLiteral("DateIssued")},
                                    {QStringLiteral("Due Date"), 2, QStringLiteral("DateDue")},
                                    {QStringLiteral("Return Date"), 2, QStringLiteral("DateReturned")}});
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LayoutGrid(layout_);
    grid->setModel(model);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { SyncGridHeaderButtons(layout_, 1); });
    // A failed query is reported and construction goes on, so the boxes and the report can still
    // be used without the list.
    try {
        model->select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // The grid's parent widget is what goes into the layout below, so it is hidden as a whole; an
    // empty list leaves no bare frame behind.
    grid->parentWidget()->setVisible(model->dataRowCount() > 0);

    auto* bottom = new QHBoxLayout;
    since_ = new DateBox(this, DateBox::Emptiness::Refused);
    since_->setObjectName(QStringLiteral("DTPicker1"));
    // The picker starts one year back. From 29 February it lands on 28 February, because addYears
    // moves to the last valid day of the month.
    since_->setDate(clock().today().addYears(-1));
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("SSCommand1(1)"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    auto* preview = new QPushButton(this);
    preview->setObjectName(QStringLiteral("SSCommand1(0)"));
    preview->setToolTip(QStringLiteral("Preview"));
    preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* sinceLabel = new QLabel(QStringLiteral("Limit issues to after"), this);
    sinceLabel->setBuddy(since_);
    bottom->addWidget(sinceLabel);
    bottom->addWidget(since_);
    bottom->addStretch();
    bottom->addWidget(close);
    bottom->addWidget(preview);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(preview, &QPushButton::clicked, this, &IssuesAndReturnsHistory::showReport);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addWidget(grid->parentWidget(), 1);
    // Takes the grid's room while the grid is hidden, so the bottom band stays at the foot.
    whole->addStretch();
    whole->addLayout(bottom);

    memberNumber_->setText(g().gSelectedMember);
    memberName->setText(MemberNameLine(g().gMemberRS));
    memberAddress->setText(MemberAddressLine(g().gMemberRS));
}

// The box and the picker are read at the click, so edits made since the window opened count. The
// grid's rows play no part.
void IssuesAndReturnsHistory::showReport()
{
    report::ShowReport(QStringLiteral("reports/I&RMemberIssuesDetails.rpt"),
                       LoanHistoryFormula(memberNumber_->text(), since_->date()), false);
}

// The widths set in the constructor were worked out before the window had its shown size, so they
// are computed again once the base class has handled the event.
void IssuesAndReturnsHistory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayoutGrid(layout_);
}

void IssuesAndReturnsHistory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutGrid(layout_);
}

} // namespace folivar::loanhall

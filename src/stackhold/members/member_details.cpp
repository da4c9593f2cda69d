/*
 * Shows one member's loans in a grid that cannot be edited, inside a modal dialog. The constructor
 * sets up the columns, layout and toolbar buttons but reads no data; the caller has to call
 * showLoans to fill the list. The query comes from memberLoansStatement, and the column names here
 * must match the fields it returns.
 */
#include "member_details.h"

#include "member_engine.h"

#include "platform/frame/window_frame.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"
#include "stackhold/shell/mdi_parent.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::members {

MemberDetails::MemberDetails(QWidget* parent)
    : QDialog(parent)
{
    frame::withoutControlBox(*this);
    setWindowTitle(QStringLiteral("Member Borrowing Details"));
    setModal(true);
    sizeToScreen(this, 0.8);
    // Moves the dialog to the left edge of the screen and keeps the height at which it stands.
    move(0, y());

    grid_ = makeWindowGrid(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    loans_ = new EditableGridModel(g().gDB, this);
    QList<EditableGridModel::Column> columns;
    // IssueId is a column of the model but has no entry in the grid layout below. The prefix
    // "Date" picks the short date format: DateDue gets it, Description does not.
    for (const char* field : {"IssueId", "AccNo", "ISBD", "DateIssued", "DateDue", "DateReturned", "Description"}) {
        const bool date = QByteArray(field).startsWith("Date");
        columns.append({QString::fromLatin1(field), QString::fromLatin1(field), QString(), QString(),
                        date ? EditableGridModel::Format::ShortDate : EditableGridModel::Format::Plain, true});
    }
    loans_->setColumns(columns);
    loans_->setAllowAdd(false);
    loans_->setAllowDelete(false);
    layout_ = MakeGridLayout(grid_,
                             {{QStringLiteral("Accs.No"), 2, QStringLiteral("AccNo")},
                              {QStringLiteral("ISBD"), 5, QStringLiteral("ISBD")},
                              {QStringLiteral("Issue Date"), 3, QStringLiteral("DateIssued")},
                              {QStringLiteral("Due Date"), 3, QStringLiteral("DateDue")},
                              {QStringLiteral("Returned"), 5, QStringLiteral("DateReturned")},
                              {QStringLiteral("Stock Type"), 4, QStringLiteral("Description")}},
                             {5, 10, 90, 75});
    grid_->setModel(loans_);

    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("SSCommand1"));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto* picture2 = new QWidget(this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    auto* strip = new QHBoxLayout(picture2);
    strip->addStretch(1);
    strip->addWidget(exit);

    // The grid's container fills the window above the bottom strip.
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(grid_->parentWidget(), 1);
    outer->addWidget(picture2);
    // Done once, after the layouts are in place; this class does not lay the columns out again on
    // a resize.
    LayoutGrid(layout_);

    // There may be no main window, in which case no toolbar buttons are changed.
    if (shell::MDIParent* main = shell::MDIParent::instance()) {
        main->setButtonVisible(shell::MDIParent::Preview, true);
        main->setButtonVisible(shell::MDIParent::Print, true);
    }
}

// Binds the member number to the statement's one placeholder and reads the rows. The error itself
// is dropped, so the caller must act on false if the user is to be told.
bool MemberDetails::showLoans(const QString& memberNo)
{
    loans_->setStatement(memberLoansStatement(), {memberNo});
    try {
        loans_->select();
    } catch (const db::DbError&) {
        return false;
    }
    return true;
}

// Escape does not close the window: "E&xit" is its only way out.
void MemberDetails::keyPressEvent(QKeyEvent* event)
{
    // QDialog closes on Escape in its own key handler, so the key is accepted here and not passed
    // on. Other keys go to the base class.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace folivar::members

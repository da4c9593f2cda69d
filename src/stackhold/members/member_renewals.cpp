/*
 * Lists the members whose FeesDueDate has come or is empty, renews them one at a time and changes
 * their StatusType from a combo box. The menu choices replace the grid's statement and bound
 * values, while renewals and status changes go straight to the database and are then shown by
 * re-reading. The combo box follows the grid's current row, and a choice in it is written to that
 * row's member.
 */
#include "member_renewals.h"

#include "fee_renewal.h"
#include "member_engine.h"

#include "shared/database_error_box.h"
#include "shared/grid/code_combo_box.h"
#include "shared/program_values.h"
#include "shared/status_label.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace folivar::members {

namespace {

using Format = EditableGridModel::Format;

// %1 takes the comparison operator, which cannot be bound; the date itself stays a bound value. A
// comparison with NULL is never true, so members without a due date need the IS NULL branch. The
// brackets let a condition added with AND, as selectMemberType does, cover both branches.
const QString Listed = QStringLiteral("SELECT * FROM MEMBERS WHERE (FeesDueDate %1 ? OR FeesDueDate IS NULL)");

shell::GridWindowSpec renewalsSpec()
{
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Member Renewals");
    spec.place = {5, 10, 90, 90};
    auto locked = [](const char* caption, qint16 weight, const char* field) {
        return shell::GridWindowColumn{QString::fromLatin1(caption), weight, QString::fromLatin1(field), Format::Plain,
                                       true};
    };
    spec.columns = {locked("Member Type", 2, "MemberType"),
                    locked("Category", 2, "Category"),
                    locked("Member Number", 2, "MemberNo"),
                    locked("Surname", 3, "SurName"),
                    locked("First Names", 3, "FirstNames"),
                    {QStringLiteral("FeesDueDate"), 2, QStringLiteral("FeesDueDate")},
                    {QStringLiteral("Expiry Date"), 2, QStringLiteral("ExpiryDate")},
                    {QStringLiteral("Join Date"), 2, QStringLiteral("JoinDate")}};
    // Not shown as a column, but showCurrentStatus reads StatusType from the model row, so it has
    // to be in the result.
    spec.hiddenColumns = {{QStringLiteral("StatusType"), QString(), QString()}};
    spec.tables = {{QStringLiteral("MEMBERS"), {QStringLiteral("MemberNo")}}};
    spec.statement = Listed.arg(QStringLiteral("<=")) + QStringLiteral(" ORDER BY MemberType, Category, Surname");
    // Fills the one ? of Listed. When today is 15 March, a fee due on 15 March is listed here by
    // <= and left out by the < of selectAll.
    spec.values = {clock().today()};
    spec.showPreviewPrint = false;
    spec.showFilter = true;
    spec.allowAdd = false;
    spec.allowDelete = false;
    spec.headersSort = false;
    return spec;
}

} // namespace

MemberRenewals::MemberRenewals(QWidget* parent) : GridWindow(renewalsSpec(), parent)
{
    setObjectName(QStringLiteral("MemberRenewals"));
    grid()->setObjectName(QStringLiteral("TDBGridS1"));

    QMenu* popup = popupMenu();
    selectAll_ = popup->addAction(QStringLiteral("Select All"), this, &MemberRenewals::selectAll);
    // The opening list is not narrowed to a type; selectMemberType enables this entry and
    // selectAll disables it again.
    selectAll_->setEnabled(false);
    popup->addSeparator();
    byType_ = popup->addMenu(QStringLiteral("Select by Member Type"));

    QWidget* panel = buttonPanel();
    // The cast is unchecked, so the button panel's layout has to be a QBoxLayout.
    auto* row = static_cast<QBoxLayout*>(panel->layout());
    connect(addPanelButton(QStringLiteral("&Renew"), QStringLiteral("SSCommand2")), &QPushButton::clicked, this,
            &MemberRenewals::renewCurrent);
    connect(addPanelButton(QStringLiteral("E&xit"), QStringLiteral("SSCommand1")), &QPushButton::clicked, this,
            &QWidget::close);
    row->addWidget(new QLabel(QStringLiteral("Member Status"), panel));
    status_ = new CodeComboBox(panel);
    status_->setObjectName(QStringLiteral("DBCombo1"));
    row->addWidget(status_);
    // activated comes only from a choice by the user. Setting the code in showCurrentStatus
    // therefore does not write a status back.
    connect(status_, &QComboBox::activated, this, &MemberRenewals::storeStatus);

    // A header button re-reads the list as it stands; it does not sort.
    OnGridHeaderClicked(MakeGridLayout(grid(), {}), this, [this](int, const QString&) { refresh(); });
    // A model reset drops the current index without emitting currentRowChanged, so both signals
    // are needed to keep the combo box in step with the grid.
    connect(&model(), &QAbstractItemModel::modelReset, this, &MemberRenewals::showCurrentStatus);
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MemberRenewals::showCurrentStatus);

    ShowBusy(QStringLiteral("Loading Member Types"));
    RepaintWindows();
    readMemberTypes();
    ShowBusy(QStringLiteral("Loading Privileges"));
    RepaintWindows();
    readStatuses();
}

void MemberRenewals::readMemberTypes()
{
    try {
        for (const auto& type : db::rows(g().gDB, QStringLiteral("SELECT MemberType, Description FROM TYPEMEMBERS "
                                                                 "WHERE MemberType <> '' ORDER BY MemberType"))) {
            // Copied into the lambda, which outlives the loop's row.
            const QString code = type.value(0).toString();
            byType_->addAction(type.value(1).toString(), this, [this, code] { selectMemberType(code); });
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void MemberRenewals::readStatuses()
{
    try {
        status_->fill(g().gDB, QStringLiteral("SELECT StatusType, Description FROM TYPEMEMSTATUS ORDER BY StatusType"));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Runs after a failed fill too, so the combo box is matched to the current row either way.
    showCurrentStatus();
}

void MemberRenewals::showCurrentStatus()
{
    // Without a current row the index is invalid and row() gives -1; the combo box then gets a
    // null code.
    const int row = grid()->currentIndex().row();
    const bool onRow = row >= 0 && row < model().dataRowCount();
    status_->setCode(onRow ? model().value(row, QStringLiteral("StatusType")) : QVariant());
}

void MemberRenewals::storeStatus()
{
    const int row = grid()->currentIndex().row();
    if (row < 0 || row >= model().dataRowCount())
        return;
    try {
        saveMember(g().gDB, model().value(row, QStringLiteral("MemberNo")).toString(),
                   {{QStringLiteral("StatusType"), status_->code()}});
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text());
    }
    // Also runs after a failed write, so the list is read from the database again and does not
    // rest on the choice just made.
    refresh();
}

void MemberRenewals::selectAll()
{
    showStatement(Listed.arg(QStringLiteral("<")) + QStringLiteral(" ORDER BY MemberType, Category, Surname"),
                  {clock().today()});
    selectAll_->setEnabled(false);
}

void MemberRenewals::selectMemberType(const QString& memberType)
{
    // The bound values follow the order of the question marks: first the date from Listed, then
    // the type.
    showStatement(Listed.arg(QStringLiteral("<=")) + QStringLiteral(" AND MemberType = ? ORDER BY Surname"),
                  {clock().today(), memberType});
    selectAll_->setEnabled(true);
}

void MemberRenewals::renewCurrent()
{
    const int row = grid()->currentIndex().row();
    if (row < 0 || row >= model().dataRowCount())
        return;
    // The number is taken from the row before the list is re-read, because a member whose new due
    // date lies after today no longer meets the list's condition and drops out.
    renewMember(g().gDB, model().value(row, QStringLiteral("MemberNo")).toString(), RenewalKind::RenewalsList);
    readStatuses();
    refresh();
}

} // namespace folivar::members

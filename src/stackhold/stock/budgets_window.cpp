/*
 * Shows BUDGETS in an editable grid and recalculates the spend on request. budgetsSpec describes
 * the grid to the base window, and the constructor adds the two period dates, the calculation
 * button and the two report buttons. The dates start from WORKINGDAYS; calculate passes what the
 * pickers then hold to CalculateBudgets and re-reads the grid, without writing the dates back.
 */
#include "budgets_window.h"

#include "budget_calculation.h"

#include "platform/db/money.h"
#include "platform/report/show_report.h"
#include "shared/database_error_box.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "shared/status_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace folivar::stock {

using shell::GridWindowSpec;
using Format = EditableGridModel::Format;

namespace {

// These names must match the column fields in budgetsSpec, since the store hook looks the cells up
// by them.
const QStringList AmountFields{QStringLiteral("Previous"), QStringLiteral("PreviousExpend"), QStringLiteral("Current"),
                               QStringLiteral("CurrentExpend")};

// Blank text counts as empty as well as Null; a 0 does not.
bool isEmptyCell(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

GridWindowSpec budgetsSpec()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Budgets");
    spec.place = {5, 10, 90, 70};
    spec.columns = {{QStringLiteral("Type"), 2, QStringLiteral("PubType")},
                    {QStringLiteral("Location"), 2, QStringLiteral("Locn")},
                    {QStringLiteral("Previous Budg"), 4, QStringLiteral("Previous"), Format::Currency},
                    {QStringLiteral("Previous Expd"), 4, QStringLiteral("PreviousExpend"), Format::Currency, true},
                    {QStringLiteral("Current Budg"), 4, QStringLiteral("Current"), Format::Currency},
                    {QStringLiteral("Current Expd"), 4, QStringLiteral("CurrentExpend"), Format::Currency, true}};
    // Type and location together identify a row, the same pair as the unique index from
    // createBudgets.
    spec.tables = {{QStringLiteral("BUDGETS"), {QStringLiteral("PubType"), QStringLiteral("Locn")}}};
    spec.statement = QStringLiteral("SELECT * FROM BUDGETS");
    // Every header re-reads the table in its own order.
    spec.sortStatement = [](const QString&) { return shell::GridStatement{QStringLiteral("SELECT * FROM BUDGETS"), {}}; };
    spec.showPreviewPrint = false;
    spec.afterStore = GridWindowSpec::AfterStore::FocusGrid;
    return spec;
}

DateBox* periodPicker(const char* name, const QString& tip, QWidget* panel)
{
    // An empty date is refused because an invalid current start would take the upper limit off the
    // previous period in spendByPair.
    auto* picker = new DateBox(panel, DateBox::Emptiness::Refused);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setToolTip(tip);
    return picker;
}

void addLabelled(QWidget* panel, const QString& label, QWidget* control, int at)
{
    auto* layout = static_cast<QHBoxLayout*>(panel->layout());
    auto* caption = new QLabel(label, panel);
    caption->setBuddy(control);
    // Label and control take two places, which is why the constructor puts the second pair at 2.
    layout->insertWidget(at, caption);
    layout->insertWidget(at + 1, control);
}

} // namespace

MaintBudgets::MaintBudgets(QWidget* parent) : GridWindow(budgetsSpec(), parent)
{
    setObjectName(QStringLiteral("MaintBudgets"));
    EditableGridModel& grid = model();
    // When a row is stored its empty amounts become 0, the spend columns included.
    // CalculateBudgets compares the amounts with 0 to find empty budgets, and a single Null would
    // keep a row out of that test.
    setHook([&grid](GridAction action, int row) {
        if (action == GridAction::StoreRow)
            for (const QString& field : AmountFields)
                if (isEmptyCell(grid.value(row, field)))
                    grid.setValue(row, field, QVariant::fromValue(Money::fromUnits(0)));
        return true;
    });

    QWidget* panel = buttonPanel();
    previous_ = periodPicker("DTPicker1", QStringLiteral("Starting Date of Previous Budget Period"), panel);
    current_ = periodPicker("DTPicker2", QStringLiteral("Starting Date of Current Budget Period"), panel);
    addLabelled(panel, QStringLiteral("Previous"), previous_, 0);
    addLabelled(panel, QStringLiteral("Current"), current_, 2);
    connect(addPanelButton(QStringLiteral("&Calc"), QStringLiteral("SSCommand1")), &QPushButton::clicked, this,
            &MaintBudgets::calculate);
    connect(addPanelButton(QStringLiteral("&PubType"), QStringLiteral("SSCommand2")), &QPushButton::clicked, this, [] {
        report::LaunchReport({QStringLiteral("Budgets by Publication Type"),
                              QStringLiteral("reports\\BudgetsByCategory.rpt"), QString()});
    });
    connect(addPanelButton(QStringLiteral("&Location"), QStringLiteral("SSCommand3")), &QPushButton::clicked, this, [] {
        report::LaunchReport({QStringLiteral("Budgets by Location"), QStringLiteral("reports\\BudgetsByLocation.rpt"),
                              QString()});
    });

    // A failure here, such as WORKINGDAYS without a row, is told to the user and the window still
    // opens, with the pickers left as they were created.
    try {
        const BudgetPeriods periods = readBudgetPeriods(g().gDB);
        previous_->setDate(periods.previousStart);
        current_->setDate(periods.currentStart);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

void MaintBudgets::calculate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        CalculateBudgets(g().gDB, {previous_->date(), current_->date()});
    } catch (const db::DbError& e) {
        // The cursor goes back before the message, so that the user does not answer it under the
        // wait cursor. Override cursors stack, so each way out restores exactly once.
        ShowReady();
        QApplication::restoreOverrideCursor();
        tellDatabaseError(e);
        refresh();
        return;
    }
    refresh();
    ShowReady();
    QApplication::restoreOverrideCursor();
}

} // namespace folivar::stock

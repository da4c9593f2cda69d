/*
 * Assembles the reports window from a general GridWindow: a specification sets the columns and the
 * query, then two report buttons and a date box are added to the window's button panel. A click
 * reads the grid's current row and the date at that moment, has possessionReport() turn them into
 * a template and a formula, and hands both to the report viewer. The window keeps no copy of the
 * chosen group, so the grid's current row is the only selection there is.
 */
#include "possessions.h"

#include "grid_window.h"
#include "possessions_formula.h"

#include "platform/clock/clock.h"
#include "platform/report/show_report.h"
#include "shared/grid/date_box.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace folivar::shell {

namespace {

// The columns of this window differ only in caption, weight and field; the remaining values are
// shared here so that they stay alike.
GridWindowColumn lockedColumn(const QString& caption, qint16 weight, const QString& field)
{
    return {caption, weight, field, EditableGridModel::Format::Plain, true, QStringLiteral("-")};
}

QPushButton* reportButton(QWidget* panel, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    button->setMinimumWidth(90);
    return button;
}

} // namespace

GridWindow* Possessions()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Possessions Reports");
    spec.heightFactor = 0.75;
    spec.place = {5, 10, 80, 80};
    spec.columns = {lockedColumn(QStringLiteral("Member Type"), 3, QStringLiteral("MemberType")),
                    lockedColumn(QStringLiteral("Description"), 6, QStringLiteral("Description")),
                    lockedColumn(QStringLiteral("Category"), 8, QStringLiteral("Category")),
                    lockedColumn(QStringLiteral("Number"), 2, QStringLiteral("NumberofMembers"))};
    // The field names given above must match the columns this statement returns, including the
    // alias of the count.
    spec.statement = memberGroupsStatement();
    spec.showPreviewPrint = true;
    spec.allowAdd = false;
    spec.allowDelete = false;
    spec.headersSort = false;
    auto* window = new GridWindow(spec);
    // Without edit triggers no key or click opens an editor in a cell, so the grid only serves to
    // pick a row.
    window->grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EditableGridModel& model = window->model();
    // A current row from the start lets the buttons work at once. With no groups there is none,
    // and the handler below then does nothing.
    if (model.dataRowCount() > 0)
        window->grid()->setCurrentIndex(model.index(0, 1));

    QWidget* panel = window->buttonPanel();
    panel->setObjectName(QStringLiteral("Picture3"));
    // The cast is unchecked and relies on the panel having a box layout; the insertions by
    // position below need one.
    auto* row = static_cast<QBoxLayout*>(panel->layout());
    row->setContentsMargins(8, 2, 8, 2);
    QPushButton* letters = reportButton(panel, "SSCommand1", QStringLiteral("&Letters"));
    QPushButton* overdue = reportButton(panel, "SSCommand2", QStringLiteral("&Overdue "));
    auto* label = new QLabel(QStringLiteral("Due Date"), panel);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    auto* due = new DateBox(panel, DateBox::Emptiness::Refused);
    due->setObjectName(QStringLiteral("DTPicker1"));
    // Starts on the day the program's clock gives, so an untouched box asks for loans due up to
    // today.
    due->setDate(clock().today());
    label->setBuddy(due);
    auto* dueColumn = new QVBoxLayout;
    dueColumn->setSpacing(2);
    dueColumn->addWidget(label);
    dueColumn->addWidget(due);
    // Positions 0, 1 and 2 place the buttons and the date ahead of anything the panel's layout
    // already holds.
    row->insertWidget(0, letters);
    row->insertWidget(1, overdue);
    row->insertLayout(2, dueColumn);

    // Runs the report of the group the grid's current row shows; without a
    // row there is no group and nothing runs.
    const auto run = [window, &model, due](PossessionReport which) {
        const int current = window->grid()->currentIndex().row();
        // The row is -1 when nothing is current. The upper bound keeps out a row past the data:
        // with 5 data rows only 0 to 4 pass.
        if (current < 0 || current >= model.dataRowCount())
            return;
        // Values are fetched by field name, so the order of the columns can change without
        // touching this.
        const MemberGroup group{model.value(current, QStringLiteral("MemberType")).toString(),
                                model.value(current, QStringLiteral("Category")).toString()};
        const PossessionLaunch launch = possessionReport(which, group, due->date());
        report::ShowReport(launch.templatePath, launch.formula, false);
    };
    // The window is the context of both connections, so they end with it and the captured pointers
    // are not used after it has gone.
    QObject::connect(letters, &QPushButton::clicked, window, [run] { run(PossessionReport::Letters); });
    QObject::connect(overdue, &QPushButton::clicked, window, [run] { run(PossessionReport::Overdue); });
    return window;
}

} // namespace folivar::shell

/*
 * Edits two things in one window: the HOLIDAYS rows in the grid, and the working days and system
 * dates of WORKINGDAYS in boxes on the button panel. The boxes have their own model, days_, tied
 * to them by a mapper, and their values are stored when the window closes. The range group adds or
 * deletes a run of holidays directly in the database and then refreshes the grid. daysLoaded_
 * records whether the boxes were ever filled; without that nothing is stored from them.
 */
#include "trading_days_window.h"

#include "holiday_range.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/grid/bound_boxes.h"
#include "shared/database_error_box.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "stackhold/shell/form_fields.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace folivar::parameters {

namespace {

using Format = EditableGridModel::Format;

shell::GridWindowSpec tradingDaysSpec()
{
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain System Dates");
    spec.heightFactor = 0.8;
    spec.place = {5, 10, 90, 60};
    spec.columns = {{QStringLiteral("Date"), 4, QStringLiteral("Date"), Format::ShortDate},
                    {QStringLiteral("Description"), 4, QStringLiteral("Description")}};
    spec.tables = {{QStringLiteral("HOLIDAYS"), {QStringLiteral("Date")}}};
    // In date order from the start, so that an added range shows where it falls.
    spec.statement = QStringLiteral("SELECT * FROM HOLIDAYS ORDER BY Date");
    spec.sortStatement = [](const QString& field) {
        return shell::GridStatement{QStringLiteral("SELECT * FROM HOLIDAYS ORDER BY ") + field, {}};
    };
    spec.report = QStringLiteral("reports\\Holidays.rpt");
    spec.afterStore = shell::GridWindowSpec::AfterStore::FocusGrid;
    return spec;
}

// The place in this list is the number in the column name: Sunday is 0 and belongs to Day0,
// Saturday is 6 and belongs to Day6.
const QStringList DayCaptions{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                              QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                              QStringLiteral("Saturday")};

// Ties a date box to its caption and its WORKINGDAYS column. The model's columns, the SELECT and
// the boxes are all built from the same list, so an entry added there appears in all three.
struct DateField {
    const char* objectName;
    const char* caption;
    const char* column;
};
const DateField SystemDates[] = {{"DTPicker2", "Limit Issues up to", "NoIssueAfter"},
                                 {"DTPicker3", "Stocktake Date", "StockTakeDate"},
                                 {"DTPicker4", "Prev Budget", "PreviousBudget"},
                                 {"DTPicker5", "Current Budget", "CurrentBudget"}};

QString dayColumn(int day)
{
    return QStringLiteral("Day%1").arg(day);
}

} // namespace

MaintTradingDays::MaintTradingDays(QWidget* parent)
    : GridWindow(tradingDaysSpec(), parent)
{
    setObjectName(QStringLiteral("MaintTradingDays"));
    label_ = new QLabel(QStringLiteral("Holidays"), this);
    label_->setObjectName(QStringLiteral("Label1"));

    // The seven days must come first: the check boxes below are mapped by day number, which is
    // right only while Day0 to Day6 are columns 0 to 6. The dates are looked up by name instead.
    QList<EditableGridModel::Column> columns;
    for (int day = 0; day < 7; ++day)
        columns.append({dayColumn(day), DayCaptions.at(day), QStringLiteral("WORKINGDAYS")});
    for (const DateField& f : SystemDates)
        columns.append({QString::fromLatin1(f.column), QString::fromLatin1(f.caption), QStringLiteral("WORKINGDAYS")});
    QStringList fields;
    for (const EditableGridModel::Column& c : columns)
        fields.append(c.field);
    days_ = new EditableGridModel(g().gDB, this);
    days_->setColumns(columns);
    days_->setTables({{QStringLiteral("WORKINGDAYS"), {}}});
    days_->setStatement(QStringLiteral("SELECT %1 FROM WORKINGDAYS").arg(fields.join(QStringLiteral(", "))));
    days_->setStoreRule(EditableGridModel::StoreRule::WhenRowLeft);
    days_->setAllowDelete(false);
    mapper_ = new QDataWidgetMapper(this);
    mapper_->setModel(days_);
    // Edits stay in the boxes until they are submitted explicitly, which storeWorkingDays does.
    mapper_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper_->setItemDelegate(new shell::EditedOnlyDelegate(mapper_));

    QWidget* panel = buttonPanel();
    // The cast is unchecked and relies on the base class giving its button panel a horizontal box
    // layout; another kind of layout there would break the insertions below.
    auto* panelLayout = static_cast<QHBoxLayout*>(panel->layout());

    auto* week = new QGroupBox(QStringLiteral("Working Days"), panel);
    auto* weekLayout = new QGridLayout(week);
    for (int day = 0; day < 7; ++day) {
        auto* box = new shell::NullableCheckBox(DayCaptions.at(day), week);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(day));
        // Fills downwards, four to a column: Sunday to Wednesday stand in the first column, and
        // Friday, day 5, lands in row 1 of the second.
        weekLayout->addWidget(box, day % 4, day / 4);
        mapper_->addMapping(box, day);
        dayFields_.append(box);
    }
    auto* dates = new QGroupBox(QStringLiteral("System Dates"), panel);
    auto* datesLayout = new QFormLayout(dates);
    for (const DateField& f : SystemDates) {
        auto* edit = new DateBox(dates);
        edit->setObjectName(QString::fromLatin1(f.objectName));
        datesLayout->addRow(QString::fromLatin1(f.caption), edit);
        mapper_->addMapping(edit, days_->fieldIndex(QString::fromLatin1(f.column)));
        dayFields_.append(edit);
    }
    auto* range = new QGroupBox(QStringLiteral("Holiday Range"), panel);
    auto* rangeLayout = new QFormLayout(range);
    first_ = new DateBox(range);
    first_->setObjectName(QStringLiteral("DTPicker1(0)"));
    last_ = new DateBox(range);
    last_->setObjectName(QStringLiteral("DTPicker1(1)"));
    first_->setDate(clock().today());
    last_->setDate(clock().today());
    description_ = new QLineEdit(range);
    description_->setObjectName(QStringLiteral("Text3"));
    description_->setMaxLength(50);
    auto* add = new QPushButton(QStringLiteral("&Add"), range);
    add->setObjectName(QStringLiteral("SSCommand1(0)"));
    auto* remove = new QPushButton(QStringLiteral("&Delete"), range);
    remove->setObjectName(QStringLiteral("SSCommand1(1)"));
    auto* rangeButtons = new QHBoxLayout;
    rangeButtons->addWidget(add);
    rangeButtons->addWidget(remove);
    rangeLayout->addRow(QStringLiteral("Starting Date"), first_);
    rangeLayout->addRow(QStringLiteral("Ending Date"), last_);
    rangeLayout->addRow(QStringLiteral("Description"), description_);
    rangeLayout->addRow(rangeButtons);
    // Places 0 to 2 put the groups ahead of whatever the base class has already laid out in the
    // panel.
    panelLayout->insertWidget(0, week);
    panelLayout->insertWidget(1, dates);
    panelLayout->insertWidget(2, range);
    connect(add, &QPushButton::clicked, this, &MaintTradingDays::addRange);
    connect(remove, &QPushButton::clicked, this, &MaintTradingDays::deleteRange);

    try {
        days_->select();
        mapper_->toFirst();
        daysLoaded_ = true;
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        // The boxes hold nothing from the table, so they are locked, and daysLoaded_ stays false
        // so that closing does not try to store them.
        panel->setEnabled(false);
    }
}

// The two dates are set only when both boxes read as dates; after false the caller must not use
// them.
bool MaintTradingDays::rangeDates(QDate& first, QDate& last) const
{
    if (!first_->readsAsDate()) {
        dialogs::msgBox(QStringLiteral("Starting Date is invalid"));
        return false;
    }
    if (!last_->readsAsDate()) {
        dialogs::msgBox(QStringLiteral("Ending Date is invalid"));
        return false;
    }
    first = first_->date();
    last = last_->date();
    return true;
}

void MaintTradingDays::addRange()
{
    QDate first;
    QDate last;
    if (!rangeDates(first, last))
        return;
    // Text of blanks alone counts as missing, but the description is passed on as typed, without
    // trimming.
    if (description_->text().trimmed().isEmpty()) {
        dialogs::msgBox(QStringLiteral("Please enter a description"));
        return;
    }
    try {
        addHolidayRange(g().gDB, first, last, description_->text());
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    refresh();
}

void MaintTradingDays::deleteRange()
{
    QDate first;
    QDate last;
    if (!rangeDates(first, last))
        return;
    // The description box plays no part in a delete; the two dates alone decide.
    try {
        deleteHolidayRange(g().gDB, first, last);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Reads the grid again after a failure as well, so that it shows what is stored.
    refresh();
}

bool MaintTradingDays::storeWorkingDays()
{
    if (!daysLoaded_)
        return true;
    // With no row yet, one is made only once something was set.
    if (days_->dataRowCount() == 0) {
        // The user property is the one Qt marks as a widget's main value, so check boxes and date
        // boxes can be asked alike. Ticking Monday alone is enough to make a row; if all values
        // are null, the window closes without one.
        const bool anything = std::any_of(dayFields_.cbegin(), dayFields_.cend(), [](const QWidget* field) {
            return !field->metaObject()->userProperty().read(field).isNull();
        });
        if (!anything)
            return true;
    }
    if (!submitBoundBoxes(*mapper_, *days_))
        return false;
    // The boxes were copied into the model just before, so the change test sees the latest edits.
    // An unchanged row counts as success without a write; a failed store gives false.
    return !days_->isChanged(0) || days_->storeRow(0, false);
}

void MaintTradingDays::resizeEvent(QResizeEvent* event)
{
    GridWindow::resizeEvent(event);
    const QPoint gridAt = grid()->mapTo(this, QPoint(0, 0));
    // Puts the label just above the grid's left edge. With the grid at 10 and a label 16 high the
    // result would be -6, so it is held at 0.
    label_->move(gridAt.x(), std::max(0, gridAt.y() - label_->sizeHint().height()));
}

void MaintTradingDays::closeEvent(QCloseEvent* event)
{
    // Storing comes first because an ignored event keeps the window open, and with it the entries
    // that could not be stored.
    if (!storeWorkingDays()) {
        event->ignore();
        return;
    }
    GridWindow::closeEvent(event);
}

} // namespace folivar::parameters

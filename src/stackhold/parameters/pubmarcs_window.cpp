/*
 * Shows and edits the template rows of PUBMARCS, with the labels of their types and tags joined
 * in. Every view is a new statement put together from the shared text pieces below: the opening
 * view, one type's template, all types, or a header sort. Two members steer this: filter_
 * restricts the sorted views, while chosenType_ supplies the type for new rows and for Generate,
 * and outlives the filter. Storing passes through storeRow, which fills in what the user left
 * empty or cannot type.
 */
#include "pubmarcs_window.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace folivar::parameters {

namespace {

using Format = EditableGridModel::Format;

// Both code tables call their label Description; the rows read them apart.
const QString Columns = QStringLiteral(
    "SELECT TYPEPUBS.Description AS TypeDescription, PUBMARCS.PubType, PUBMARCS.MARC, PUBMARCS.Item, "
    "PUBMARCS.DefaultValue, PUBMARCS.Compulsory, MARC.Description AS MarcDescription");
// Every template row, also those whose type or tag has no label.
const QString OuterJoins = QStringLiteral(
    " FROM (PUBMARCS LEFT JOIN TYPEPUBS ON PUBMARCS.PubType = TYPEPUBS.PubType) "
    "LEFT JOIN MARC ON (PUBMARCS.Item = MARC.Item) AND (PUBMARCS.MARC = MARC.MARC)");
// Only the rows whose type and tag are known.
const QString InnerJoins = QStringLiteral(
    " FROM (PUBMARCS INNER JOIN TYPEPUBS ON PUBMARCS.PubType = TYPEPUBS.PubType) "
    "INNER JOIN MARC ON (PUBMARCS.Item = MARC.Item) AND (PUBMARCS.MARC = MARC.MARC)");
// The test is on the TYPEPUBS side of the join. Even with the outer joins, a row whose type is
// missing there has NULL in this column and drops out, while a row whose tag has no label stays.
const QString OneType = QStringLiteral(" WHERE TYPEPUBS.PubType = ?");
const QString ByTemplate = QStringLiteral(" ORDER BY PUBMARCS.PubType, PUBMARCS.MARC, PUBMARCS.Item");

// The default template, in the order it is written.
const char* const DefaultTemplate[][2] = {
    {"010", "a"}, {"101", "a"}, {"200", "a"}, {"200", "f"}, {"200", "g"}, {"205", "a"},
    {"210", "a"}, {"210", "c"}, {"210", "d"}, {"215", "a"}, {"215", "e"}, {"225", "a"},
    {"225", "v"}, {"300", "a"}, {"600", "a"}, {"676", "b"}, {"700", "a"}, {"700", "b"}};

shell::GridWindowSpec templatesSpec(std::function<shell::GridStatement(const QString&)> sorted)
{
    const QString noTable = QStringLiteral("-");
    shell::GridWindowSpec spec;
    spec.caption = QStringLiteral("Templates");
    spec.heightFactor = 0.9;
    spec.place = {5, 10, 90, 75};
    spec.columns = {{QStringLiteral("Pub Type"), 6, QStringLiteral("TypeDescription"), Format::Plain, true, noTable},
                    {QStringLiteral("MARC"), 2, QStringLiteral("MARC")},
                    {QStringLiteral("Item"), 2, QStringLiteral("Item")},
                    {QStringLiteral("Description"), 12, QStringLiteral("MarcDescription"), Format::Plain, true, noTable},
                    {QStringLiteral("Default"), 6, QStringLiteral("DefaultValue")},
                    {QStringLiteral("Compulsory"), 3, QStringLiteral("Compulsory"), Format::YesNo}};
    const QString pubmarcs = QStringLiteral("PUBMARCS");
    // The type's code is not shown but has to be in the row: it is part of what identifies a
    // template row, and storeRow writes it into new ones.
    spec.hiddenColumns = {{QStringLiteral("PubType"), QStringLiteral("Type"), pubmarcs}};
    spec.tables = {{pubmarcs, {QStringLiteral("PubType"), QStringLiteral("MARC"), QStringLiteral("Item")}}};
    spec.statement = Columns + OuterJoins + ByTemplate;
    spec.sortStatement = std::move(sorted);
    spec.report = QStringLiteral("reports\\PubMarcs.rpt");
    spec.showPreviewPrint = true;
    spec.showFilter = true;
    // The opening view mixes all types and no type is chosen yet, so a new row would have no code
    // to take. selectPublication allows adding, selectAll forbids it again.
    spec.allowAdd = false;
    spec.afterStore = shell::GridWindowSpec::AfterStore::FocusGrid;
    return spec;
}

// The column a header sorts by, as the joins name it.
QString sortField(const QString& field)
{
    if (field == QLatin1String("TypeDescription"))
        return QStringLiteral("TYPEPUBS.Description");
    if (field == QLatin1String("MarcDescription"))
        return QStringLiteral("MARC.Description");
    // The table name is needed because MARC and Item exist in both PUBMARCS and MARC, and a bare
    // name would be ambiguous. The field "Item" becomes "PUBMARCS.Item".
    return QStringLiteral("PUBMARCS.") + field;
}

} // namespace

// The sort function captures this window before filter_ is constructed, so the base constructor
// may keep it but must not call it.
MaintPubMARCS::MaintPubMARCS(QWidget* parent)
    : GridWindow(templatesSpec([this](const QString& field) { return sorted(field); }), parent)
{
    setObjectName(QStringLiteral("MaintPubMARCS"));
    setHook([this](GridAction action, int row) { return storeRow(action, row); });
    buildFilterMenu();
    connect(addPanelButton(QStringLiteral("Generate"), QStringLiteral("SSCommand2(0)")), &QPushButton::clicked, this,
            &MaintPubMARCS::generate);
    connect(addPanelButton(QStringLiteral("Close"), QStringLiteral("SSCommand2(1)")), &QPushButton::clicked, this,
            &QWidget::close);
}

void MaintPubMARCS::buildFilterMenu()
{
    QMenu* menu = popupMenu();
    menu->setTitle(QStringLiteral("Filter"));
    selectAll_ = menu->addAction(QStringLiteral("Select All"), this, &MaintPubMARCS::selectAll);
    selectAll_->setObjectName(QStringLiteral("mnuItem2(0)"));
    menu->addSeparator()->setObjectName(QStringLiteral("mnuItem2(1)"));
    QMenu* types = menu->addMenu(QStringLiteral("Select by Publication"));
    types->setObjectName(QStringLiteral("mnuPubs"));
    types->menuAction()->setObjectName(QStringLiteral("mnuItem2(2)"));
    ShowBusy(QStringLiteral("Loading Publications"));
    YieldToWindows();
    try {
        const auto rows = db::rows(g().gDB, QStringLiteral("SELECT PubType, Description FROM TYPEPUBS ORDER BY PubType"));
        for (int i = 0; i < int(rows.size()); ++i) {
            const QString code = TrimNull(rows.at(i).value(0));
            // The code is captured by value, since the loop's variable is gone by the time the
            // entry is chosen. The entries are read once, when the window is built.
            QAction* entry = types->addAction(TrimNull(rows.at(i).value(1)), this, [this, code] { selectPublication(code); });
            entry->setObjectName(QStringLiteral("mnuPubs(%1)").arg(i));
            entry->setData(code);
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
}

// Sets both the filter and the chosen type, so that later sorts stay within this type and new rows
// and Generate use it. The outer joins keep a row visible even when its tag is not in the MARC
// table.
void MaintPubMARCS::selectPublication(const QString& code)
{
    selectAll_->setEnabled(true);
    filter_ = code;
    chosenType_ = code;
    model().setStatement(Columns + OuterJoins + OneType + ByTemplate, {code});
    try {
        model().select();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    grid()->setCurrentIndex(model().index(0, 2));
    model().setAllowAdd(true);
}

// Only filter_ is cleared, so Generate still works on the type chosen last. The entry disables
// itself until a type is chosen again.
void MaintPubMARCS::selectAll()
{
    filter_.clear();
    model().setStatement(Columns + InnerJoins + QStringLiteral(" ORDER BY TYPEPUBS.PubType, PUBMARCS.MARC, PUBMARCS.Item"));
    try {
        model().select();
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error acessing the database\r\n") + e.text(), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
    }
    selectAll_->setEnabled(false);
    grid()->setCurrentIndex(model().index(0, 1));
    model().setAllowAdd(false);
}

shell::GridStatement MaintPubMARCS::sorted(const QString& field) const
{
    // With filter_ at "B" and the field "Item" the statement ends in "WHERE TYPEPUBS.PubType = ?
    // ORDER BY PUBMARCS.Item" and carries "B" as its one value. Without a filter there is neither
    // a condition nor a value.
    shell::GridStatement s{Columns + InnerJoins, {}};
    if (!filter_.isEmpty()) {
        s.sql += OneType;
        s.values.append(filter_);
    }
    s.sql += QStringLiteral(" ORDER BY ") + sortField(field);
    return s;
}

// New rows take the chosen type; every stored row gets a blank default and
// No for an empty flag. Rows are deleted without a guard.
bool MaintPubMARCS::storeRow(GridAction action, int row)
{
    if (action != GridAction::StoreRow)
        return true;
    if (model().isNewRow(row))
        model().setValue(row, QStringLiteral("PubType"), chosenType_);
    if (model().value(row, QStringLiteral("DefaultValue")).toString().isEmpty())
        model().setValue(row, QStringLiteral("DefaultValue"), QStringLiteral(" "));
    // Only a flag that was never set is filled in; a stored Yes or No is not null and stays as it
    // is.
    if (model().value(row, QStringLiteral("Compulsory")).isNull())
        model().setValue(row, QStringLiteral("Compulsory"), false);
    return true;
}

void MaintPubMARCS::generate()
{
    if (chosenType_.isEmpty()) {
        dialogs::msgBox(QStringLiteral("Please select a publication type using the filter button"), dialogs::Buttons::Ok,
                        dialogs::Icon::Information);
        return;
    }
    if (dialogs::msgBox(QStringLiteral("Generate a default template for Publication type ") + chosenType_,
                        dialogs::Buttons::OkCancel, dialogs::Icon::None, dialogs::Answer::Cancel)
        != dialogs::Answer::Ok)
        return;
    // Set only after the last early return, because each override cursor needs its own restore at
    // the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const db::Database& db = g().gDB;
    try {
        // A subfield the template has already is left as it is.
        db::Transaction tx(db);
        // DefaultValue is not among the columns, so the table's own default applies and not the
        // blank that storeRow writes. A template that already has 200 a gets at most 17 of the 18
        // rows.
        db::Statement insert(db, db.dialect().insertIgnoring(QStringLiteral(
                                     "INTO PUBMARCS (PubType, MARC, Item, Compulsory) VALUES (?, ?, ?, ?)")));
        for (const auto& subfield : DefaultTemplate)
            insert.run({chosenType_, QString::fromLatin1(subfield[0]), QString::fromLatin1(subfield[1]), false});
        tx.commit();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Runs after a failure too, so that the grid shows what the table really holds.
    refresh();
    QApplication::restoreOverrideCursor();
}

void MaintPubMARCS::activated()
{
    GridWindow::activated();
    // Keeps the row the base class left current and moves only the column.
    grid()->setCurrentIndex(model().index(grid()->currentIndex().row(), 1));
}

} // namespace folivar::parameters

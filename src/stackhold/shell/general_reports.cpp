/*
 * Shows the user's reports in a grid with a panel of boxes below that edits the current row, and a
 * popup menu that filters by category. Filters and sorts go through showRows, which reloads the
 * model and makes its first row current. Each change of row moves three things together: the
 * grid's current index, the mapper behind the boxes, and the report file and condition in the
 * program's shared values, which the toolbar's Preview and Print use.
 */
#include "general_reports.h"

#include "mdi_parent.h"

#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"

#include <QAction>
#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace folivar::shell {

namespace {

constexpr int PanelHeight = 81;

// A category as a menu shows it: an ampersand is no access key.
QString menuText(const QString& category)
{
    // "Fines & Fees" becomes "Fines && Fees", which a menu draws with one ampersand. The replace
    // works in place, hence the copy.
    QString text = category;
    return text.replace(u'&', QLatin1String("&&"));
}

} // namespace

GeneralReports::GeneralReports(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("General Reports"));
    sizeToScreen(this, 0.8);

    grid_ = makeWindowGrid(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });

    model_ = new GeneralReportsModel(g().gDB, this);
    layout_ = MakeGridLayout(grid_,
                             {{QStringLiteral("Category"), 1, QStringLiteral("Category")},
                              {QStringLiteral("Caption"), 3, QStringLiteral("Caption")},
                              {QStringLiteral("Condition"), 3, QStringLiteral("Condition")},
                              {QStringLiteral("Report"), 2, QStringLiteral("Report")}},
                             {5, 10, 90, 80});
    LayoutGrid(layout_);
    grid_->setModel(model_);
    OnGridHeaderClicked(layout_, this, [this](int column, const QString&) { sortByColumn(column); });
    // Uses boxes_, which buildPanel creates further down, so no row may become current before the
    // panel is built.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        boxes_->setCurrentIndex(now.row());
        registerCurrentReport();
    });

    buildPanel();
    buildPopup();

    // Each step that fails is told and the load goes on with the next.
    try {
        model_->select({});
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // All rows are shown at first, so there is nothing to undo; the first choice of a category
    // enables it.
    selectAll_->setEnabled(false);
    fillCategories();
    makeCurrent(0, 1);
    grid_->setFocus();
    setWindowState(Qt::WindowMaximized);
}

void GeneralReports::buildPanel()
{
    picture2_ = new QWidget(this);
    picture2_->setObjectName(QStringLiteral("Picture2"));

    auto* copy = new QToolButton(picture2_);
    copy->setObjectName(QStringLiteral("btnCopy"));
    copy->setText(QStringLiteral("Copy"));
    copy->setToolTip(QStringLiteral("Copy this report"));
    copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    copy->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    copy->setGeometry(24, 0, 47, 59);
    connect(copy, &QToolButton::clicked, this, &GeneralReports::copyCurrentReport);

    auto* caption = new QLineEdit(picture2_);
    caption->setObjectName(QStringLiteral("Text3"));
    caption->setGeometry(88, 8, 321, 22);
    auto* label = new QLabel(QStringLiteral("Report File"), picture2_);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(400, 8, 76, 22);
    auto* file = new QLineEdit(picture2_);
    file->setObjectName(QStringLiteral("Text2"));
    file->setGeometry(480, 8, 185, 22);
    auto* condition = new QPlainTextEdit(picture2_);
    condition->setObjectName(QStringLiteral("Text1"));
    // Tab leaves the box instead of putting a tab character into the condition.
    condition->setTabChangesFocus(true);
    condition->setGeometry(88, 32, 577, 43);

    boxes_ = new QDataWidgetMapper(this);
    boxes_->setModel(model_);
    // A box is written to the model when it is left or Enter is pressed in it, with no separate
    // store step.
    boxes_->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    // The Report constants number the fields of a report, as in registerCurrentReport; the model's
    // columns lie one further on, so each mapping adds 1.
    boxes_->addMapping(caption, ReportCaption + 1);
    boxes_->addMapping(file, ReportFile + 1);
    boxes_->addMapping(condition, ReportCondition + 1);
}

void GeneralReports::buildPopup()
{
    popup_ = new QMenu(QStringLiteral("Filter"), this);
    popup_->setObjectName(QStringLiteral("mnuPopup"));
    selectAll_ = popup_->addAction(QStringLiteral("Select All"));
    selectAll_->setObjectName(QStringLiteral("mnuItem2(0)"));
    connect(selectAll_, &QAction::triggered, this, &GeneralReports::selectAll);
    popup_->addSeparator()->setObjectName(QStringLiteral("mnuItem2(1)"));
    categories_ = new QMenu(QStringLiteral("Select by Category"), popup_);
    categories_->setObjectName(QStringLiteral("mnuPubs"));
    categories_->menuAction()->setObjectName(QStringLiteral("mnuItem2(2)"));
    popup_->addMenu(categories_);
}

// One entry per category in use; the first entry is there, with no caption,
// also when there is none.
void GeneralReports::fillCategories()
{
    QStringList categories;
    try {
        categories = userReportCategories(g().gDB);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    // Also reached when the query failed, since the list is then still empty.
    if (categories.isEmpty())
        categories.append(QString());
    for (int k = 0; k < categories.size(); ++k) {
        const QString category = categories[k];
        // The menu gets the escaped text, while the action's data and the handler keep the
        // category as stored; filtering by the escaped form would find nothing for a name with an
        // ampersand.
        QAction* entry = categories_->addAction(menuText(category));
        entry->setObjectName(QStringLiteral("mnuPubs(%1)").arg(k));
        entry->setData(category);
        connect(entry, &QAction::triggered, this, [this, category] { selectCategory(category); });
    }
}

void GeneralReports::selectAll()
{
    showRows({}, 2);
}

void GeneralReports::selectCategory(const QString& category)
{
    selectAll_->setEnabled(true);
    showRows({UserReportSelection::Order::CategoryAndCaption, category}, 2);
}

// Category and Report sort by category and caption; Caption and Condition by
// their own column. Every sort shows all rows again.
void GeneralReports::sortByColumn(int column)
{
    using Order = UserReportSelection::Order;
    // Columns are numbered as in the model, with Category at 1: so 2 is Caption, 3 is Condition,
    // and 1 and 4 fall to the category order.
    const Order order = column == 2 ? Order::Caption : column == 3 ? Order::Condition : Order::CategoryAndCaption;
    // The cursor stays in its column over the sort, or goes to column 1 when there is no current
    // cell; the row goes back to the first either way.
    showRows({order, std::nullopt}, grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 1);
}

void GeneralReports::showRows(const UserReportSelection& selection, int column)
{
    try {
        model_->select(selection);
    } catch (const db::DbError& e) {
        // After the message the first row is still made current, so grid, boxes and shared values
        // agree on whatever the model now holds.
        dialogs::msgBox(e.text());
    }
    makeCurrent(0, column);
}

void GeneralReports::makeCurrent(int row, int column)
{
    // The grid's signal may already have done the two steps below, but it is not sent when the
    // index stays the same, as when a reload ends on the cell that was current before. They are
    // therefore repeated here.
    grid_->setCurrentIndex(model_->index(row, column));
    boxes_->setCurrentIndex(row);
    registerCurrentReport();
}

// The toolbar's Preview and Print run the current row's template with its
// condition.
void GeneralReports::registerCurrentReport()
{
    const UserReport report = model_->report(grid_->currentIndex().row());
    g().gCurrentReportFile = report[ReportFile].toString();
    g().gCurrentReportSelection = report[ReportCondition].toString();
}

void GeneralReports::copyCurrentReport()
{
    const int row = grid_->currentIndex().row();
    // Only a row that holds a report can be copied; no current row gives -1, and rows from
    // dataRowCount() on hold none.
    if (row < 0 || row >= model_->dataRowCount())
        return;
    const int column = grid_->currentIndex().column();
    // The current row moves to the top only when the copy succeeded; otherwise the cursor stays
    // where it was.
    if (model_->copyRow(row))
        makeCurrent(0, column);
}

void GeneralReports::deleteCurrentReport()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || current.row() >= model_->dataRowCount())
        return;
    if (dialogs::msgBox(QStringLiteral("Do you really want to delete this report"), dialogs::Buttons::OkCancel,
                        dialogs::Icon::None, dialogs::Answer::Cancel)
        != dialogs::Answer::Ok)
        return;
    // The same row number stays current, now holding the next report. If the last of five, row 4,
    // goes and the count falls to 4, the smaller of 4 and 4 is row 4, the place just after the
    // remaining reports.
    if (model_->deleteRow(current.row()))
        makeCurrent(std::min(current.row(), model_->dataRowCount()), current.column());
}

void GeneralReports::activated()
{
    // Without a main window there are no buttons to show, but the current row is still set.
    if (MDIParent* main = MDIParent::instance()) {
        main->setButtonVisible(MDIParent::Preview, true);
        main->setButtonVisible(MDIParent::Print, true);
        main->setButtonVisible(MDIParent::Exit, true);
        main->setButtonVisible(MDIParent::Filter, true);
    }
    // The shared values may have been changed while another window was active, so the current
    // report is registered again. The row is kept and the cursor goes to column 1.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    makeCurrent(row, 1);
}

void GeneralReports::closeEvent(QCloseEvent* event)
{
    // Closing need not take the focus out of a box, so the automatic submit may not have happened
    // yet; this writes the last edit while the model is still there.
    boxes_->submit();
    setEnabled(false);
    event->accept();
}

void GeneralReports::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // The panel is placed at the bottom first, because the grid's lower edge is then fitted to it.
    // That fitting comes after LayoutGrid, so that the layout does not have the last word on the
    // height.
    picture2_->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    LayoutGrid(layout_);
    endGridAbovePanel(grid_, picture2_);
}

bool GeneralReports::eventFilter(QObject* watched, QEvent* event)
{
    // Delete counts only in the grid itself; in the panel's boxes it still deletes characters.
    // Returning true keeps the grid from handling the key as well, even when the question is
    // answered with Cancel.
    if (watched == grid_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrentReport();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::shell

#include "grid_window.h"

#include "mdi_parent.h"
#include "platform/dialogs/dialogs.h"

#include "shared/grid/cell_editor.h"
#include "shared/grid/grid_row_keys.h"
#include "shared/database_error_box.h"
#include "shared/grid/grid_view.h"
#include "shared/program_values.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace folivar::shell {

GridWindow::GridWindow(const GridWindowSpec& spec, QWidget* parent) : ChildWindow(parent), spec_(spec)
{
    setWindowTitle(spec.caption);
    sizeToScreen(this, spec.heightFactor);

    grid_ = makeWindowGrid(this);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Column 0 of the grid is hidden and bound to no field: a field read
    // twice would take the edits of its shown column away from it.
    QList<EditableGridModel::Column> columns;
    const QString mainTable = spec.tables.isEmpty() ? QString() : spec.tables.front().name;
    columns.append({QString(), QString(), QString()});
    QList<GridColumn> layoutColumns;
    for (int i = 0; i < spec.columns.size(); ++i) {
        const GridWindowColumn& c = spec.columns.at(i);
        const QString table = c.table == QLatin1String("-") ? QString() : (c.table.isEmpty() ? mainTable : c.table);
        columns.append({c.field, c.caption, table, {}, c.format, c.locked});
        layoutColumns.append({c.caption, c.weight, c.field});
        grid_->setItemDelegateForColumn(i + 1, new CellEditor(grid_, c.maxLength));
    }
    columns.append(spec.hiddenColumns);
    model_ = new EditableGridModel(g().gDB, this);
    model_->setColumns(columns);
    model_->setTables(spec.tables);
    model_->setStoreRule(spec.storeRule);
    model_->setAllowAdd(spec.allowAdd);
    model_->setAllowDelete(spec.allowDelete);
    model_->setRefusedStoreText(spec.refusedStoreText);
    model_->setStatement(spec.statement, spec.values);
    connect(model_, &EditableGridModel::rowStored, this, &GridWindow::afterStore);

    layout_ = MakeGridLayout(grid_, layoutColumns, spec.place);
    LayoutGrid(layout_);
    grid_->setModel(model_);
    OnGridHeaderClicked(layout_, this, [this](int column, const QString&) {
        if (spec_.headersSort)
            sortByColumn(column);
    });
    if (spec.fixedColumnWidths)
        connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
            if (layingOut_)
                return;
            layingOut_ = true;
            layOutGrid();
            layingOut_ = false;
        });
    if (spec.toggleYesNoOnClick)
        connect(grid_, &QTableView::clicked, this, &GridWindow::toggleCell);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!model_->setCurrentRow(now.row()) && before.isValid())
                    grid_->selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
            });

    try {
        model_->select();
        if (!spec.report.isEmpty())
            g().gCurrentReportFile = spec.report;
        loaded_ = true;
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
    }
    layOutGrid();
    setWindowState(Qt::WindowMaximized);
}

void GridWindow::setHook(EditableGridModel::Hook hook)
{
    model_->setHook(std::move(hook));
}

bool GridWindow::showStatement(const QString& sql, const QVariantList& values)
{
    model_->setStatement(sql, values);
    return refresh();
}

bool GridWindow::refresh()
{
    return model_->requery();
}

void GridWindow::sortByColumn(int column)
{
    const QString field = layout_.fieldOf(column);
    if (field.isEmpty())
        return;
    const GridStatement sorted = spec_.sortStatement
                                     ? spec_.sortStatement(field)
                                     : GridStatement{spec_.statement + QStringLiteral(" ORDER BY ") + field, spec_.values};
    showStatement(sorted.sql, sorted.values);
}

QMenu* GridWindow::popupMenu()
{
    if (!popup_) {
        popup_ = new QMenu(this);
        popup_->setObjectName(QStringLiteral("mnuPopup"));
    }
    return popup_;
}

QWidget* GridWindow::buttonPanel()
{
    if (!picture2_) {
        picture2_ = new QWidget(this);
        picture2_->setObjectName(QStringLiteral("Picture2"));
        auto* buttons = new QHBoxLayout(picture2_);
        buttons->addStretch();
    }
    return picture2_;
}

QPushButton* GridWindow::addPanelButton(const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, buttonPanel());
    button->setObjectName(objectName);
    button->setMinimumWidth(100);
    buttonPanel()->layout()->addWidget(button);
    return button;
}

void GridWindow::activated()
{
    MDIParent* main = MDIParent::instance();
    if (!main)
        return;
    main->setButtonVisible(MDIParent::Exit, true);
    const bool print = spec_.showPreviewPrint.value_or(!spec_.report.isEmpty());
    main->setButtonVisible(MDIParent::Preview, print);
    main->setButtonVisible(MDIParent::Print, print);
    main->setButtonVisible(MDIParent::Filter, spec_.showFilter);
}

void GridWindow::afterStore()
{
    switch (spec_.afterStore) {
    case GridWindowSpec::AfterStore::Nothing:
        break;
    case GridWindowSpec::AfterStore::FirstColumnAndFocus:
        grid_->setCurrentIndex(model_->index(grid_->currentIndex().row(), 1));
        grid_->setFocus();
        break;
    case GridWindowSpec::AfterStore::FocusGrid:
        grid_->setFocus();
        break;
    }
}

// A false value becomes true, anything else (true, no value) false. The
// change waits in the row, as one made by code does, and is stored when the
// row is left, or with the next cell accepted in it.
void GridWindow::toggleCell(const QModelIndex& index)
{
    const int row = index.row();
    if (row != model_->currentRow() || row >= model_->dataRowCount())
        return;
    const EditableGridModel::Column& c = model_->column(index.column());
    if (c.format != EditableGridModel::Format::YesNo || c.locked || c.table.isEmpty())
        return;
    const QVariant now = model_->value(row, c.field);
    model_->setValue(row, c.field, !now.isNull() && !now.toBool());
}

void GridWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    if (picture2_) {
        // A panel of frames is as tall as they need.
        const int panelHeight = std::max(48, picture2_->sizeHint().height());
        picture2_->setGeometry(0, height() - panelHeight, width(), panelHeight);
    }
    layOutGrid();
}

// The grid takes its place by the window's percentages but ends where the
// button panel begins.
void GridWindow::layOutGrid()
{
    LayoutGrid(layout_);
    endGridAbovePanel(grid_, picture2_);
}

// A pending row that cannot be stored is discarded or, when the user keeps
// it, keeps the window open. A cell still being edited goes to its row
// first, and what keeps the row from being stored is said in that one
// question; a value the cell cannot take is told and keeps the window open.
void GridWindow::closeEvent(QCloseEvent* event)
{
    if (const std::optional<QString> refused = model_->holdRefusalsDuring([this] { endCellEdit(grid_); })) {
        if (!refused->isEmpty())
            dialogs::msgBox(*refused);
        event->ignore();
        return;
    }
    if (!model_->close()) {
        event->ignore();
        return;
    }
    if (spec_.disableOnUnload)
        setEnabled(false);
    event->accept();
}

void GridWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (spec_.popupOnWindow && popup_)
        popup_->popup(event->globalPos());
    else
        ChildWindow::contextMenuEvent(event);
}

bool GridWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        if (handleGridRowKey(*grid_, *model_, *static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (watched == grid_ && event->type() == QEvent::ContextMenu && popup_) {
        // A pop-up of the window is not opened from the grid.
        if (!spec_.popupOnWindow)
            popup_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::shell

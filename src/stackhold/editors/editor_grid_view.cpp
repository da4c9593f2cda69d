/*
 * Gives an editor's table its Enter key, sizes, column order and saved position, and works out
 * where small controls lie over its cells. Moves of the current cell are passed to EditorCore,
 * which can refuse to leave a row; the table then goes back. The positions are computed from the
 * scroll state at the time of the call, so they have to be asked for again after scrolling or
 * resizing.
 */
#include "editor_grid_view.h"

#include "editor_core.h"
#include "editor_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace folivar::editors {

EditorGridKeys::EditorGridKeys(QTableView* grid) : QObject(grid), grid_(grid)
{
    // The grid is also this object's parent, so the filter lives exactly as long as the grid and
    // nobody else has to delete it.
    grid->installEventFilter(this);
}

bool EditorGridKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Esc needs nothing here: while a cell is edited the keys go to its
    // editor, whose delegate ends the editing on Esc.
    if (watched != grid_ || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A key that reaches the grid from a cell's editor (the focus is in the
    // editor) is the editor's own.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !grid_->hasFocus() || !grid_->currentIndex().isValid())
        return false;
    // The key is consumed by returning true, so the table does not handle the same press again.
    grid_->edit(grid_->currentIndex());
    return true;
}

void BusyPointer::show(bool busy)
{
    // Qt keeps override cursors on a stack, so each one set needs its own restore. After
    // show(true) twice, one show(false) still leaves the hourglass; a show(false) at count 0 does
    // nothing.
    if (busy) {
        ++count_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (count_ > 0) {
        --count_;
        QApplication::restoreOverrideCursor();
    }
}

void setUpEditorGrid(QTableView* grid, int rowHeight, ColumnSizing sizing)
{
    // The filter is a direct child of the grid, which is how a repeated call finds it and does not
    // install a second one.
    if (grid->findChild<EditorGridKeys*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        new EditorGridKeys(grid);
    QHeaderView* rows = grid->verticalHeader();
    // The minimum is lowered first because the header raises a default size that lies below it,
    // which would make small rows higher than rowHeight.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* columns = grid->horizontalHeader();
    columns->setFixedHeight(rowHeight);
    columns->setSectionResizeMode(sizing == ColumnSizing::Fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
}

void restoreSavedCell(EditorView& view, QTableView* grid, int savedRow, int savedColumn)
{
    if (savedRow == -1)
        return;
    view.setCurrentCell(savedRow, QString());
    view.focusGrid();
    if (savedColumn == -1)
        return;
    // The row is read back from the grid, not taken from savedRow, so the column applies to the
    // row the view really chose. A column the model does not have gives an invalid index and
    // leaves the cell alone.
    const QModelIndex at = grid->model()->index(grid->currentIndex().row(), savedColumn);
    if (at.isValid())
        grid->setCurrentIndex(at);
    view.focusGrid();
}

QList<QAction*> fillEditorPopup(QMenu* popup, const QWidget* window)
{
    popup->setObjectName(QStringLiteral("mnuPopup"));
    const struct {
        const char* caption;
        const char* button;
    } items[] = {{"Find ...", "btnFind"}, {"-", nullptr}, {"New Publication ...", "btnNew"},
                 {"Copy From ...", "btnCopy"}, {"Stock ...", "btnStock"}};
    QList<QAction*> actions;
    for (int i = 0; i < int(std::size(items)); ++i) {
        QAction* item = items[i].button ? popup->addAction(QString::fromLatin1(items[i].caption)) : popup->addSeparator();
        // The separator is numbered too: it is "mnuitem(1)", and "New Publication ..." is
        // "mnuitem(2)".
        item->setObjectName(QStringLiteral("mnuitem(%1)").arg(i));
        if (items[i].button) {
            QPushButton* button = window->findChild<QPushButton*>(QLatin1String(items[i].button));
            // The state is copied once, so the menu must be filled again to follow a later change.
            // The window has to contain all four named buttons.
            item->setEnabled(button->isEnabled());
            QObject::connect(item, &QAction::triggered, button, &QPushButton::click);
        }
        actions << item;
    }
    return actions;
}

void showColumnsInOrder(QTableView* grid, const QList<int>& columns)
{
    QHeaderView* header = grid->horizontalHeader();
    const auto arrange = [header, columns] {
        for (int position = 0; position < columns.size(); ++position) {
            // The visual place is looked up anew for each column because earlier moves shift the
            // rest. For {4, 1} in five columns, the order becomes 4 0 1 2 3 and then 4 1 0 2 3;
            // places already filled are not disturbed. A column not in the header gives -1 and is
            // skipped.
            const int from = header->visualIndex(columns.at(position));
            if (from >= 0 && from != position)
                header->moveSection(from, position);
        }
    };
    arrange();
    // The lambda holds its own copy of the column list, so it can run again after the caller's
    // list is gone.
    QObject::connect(header, &QHeaderView::sectionCountChanged, grid, arrange);
    if (QAbstractItemModel* model = grid->model())
        QObject::connect(model, &QAbstractItemModel::modelReset, grid, arrange);
}

QRect gridCellRect(const QTableView* grid, int row, int column, const QWidget* container)
{
    // Row and column positions count from the viewport, which starts below the header, so they are
    // mapped from there and not from the grid.
    const QPoint topLeft = grid->viewport()->mapTo(
        container, QPoint(grid->columnViewportPosition(column), grid->rowViewportPosition(row)));
    return {topLeft, QSize(grid->columnWidth(column), grid->rowHeight(row))};
}

QPoint linkIconPosition(const QTableView* grid, int row, int valueColumn, int iconWidth, const QWidget* container,
                        int lowerBy)
{
    const QPoint gridTop = grid->mapTo(container, QPoint(0, grid->frameWidth()));
    const QRect cell = gridCellRect(grid, row, valueColumn, container);
    // The added row height stands for the header. With rows 20 high, row 3 unscrolled is at 60 in
    // the viewport, and 60 + 20 = 80 below the grid's inner top edge is the top of that row.
    return {cell.left() - iconWidth, gridTop.y() + grid->rowViewportPosition(row) + grid->rowHeight(row) + lowerBy};
}

QRect notesBoxRect(const QTableView* grid, int row, int valueColumn, int rowsHigh, const QWidget* container,
                   QPoint offset)
{
    const QRect cell = gridCellRect(grid, row, valueColumn, container);
    // The offset moves the box without shrinking it: a column 200 wide and 4 rows of 20 give 200
    // by 80.
    return {cell.topLeft() + offset, QSize(cell.width(), rowsHigh * grid->rowHeight(row))};
}

void followCurrentCell(QObject* window, QTableView* grid, QWidget* linkIcon, EditorCore* core,
                       QItemSelectionModel::SelectionFlags stay)
{
    // The connection is to the present selection model, so the grid needs its model first, and
    // setting another model calls for connecting again.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, window,
                     [grid, linkIcon, core, stay](const QModelIndex& now, const QModelIndex& before) {
                         linkIcon->hide();
                         if (now.row() != before.row() && !core->grid().setCurrentRow(now.row()) && before.isValid()) {
                             // Putting the cell back raises currentChanged once more. This outer
                             // call returns so that cellMoved is not reported for the cell that
                             // was refused.
                             grid->selectionModel()->setCurrentIndex(before, stay);
                             return;
                         }
                         core->cellMoved();
                     });
}

} // namespace folivar::editors

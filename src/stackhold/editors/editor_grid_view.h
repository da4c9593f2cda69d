#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QItemSelectionModel>
#include <QRect>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace folivar::editors {

class EditorCore;
class EditorView;

// How the two editor windows' grids behave and where the windows lay their
// small controls over them. Every position comes from the view's own
// measures (columnViewportPosition, columnWidth, rowViewportPosition,
// rowHeight) and is given in the coordinates of `container`, an ancestor of
// the grid (the grid's panel).

enum class ColumnSizing {
    Fixed,     // the user cannot drag a column's width
    Resizable, // the user drags the widths; the header sections follow
};

// The editor grid's Enter key: it starts editing the current cell. In the
// cell's editor Enter stores the cell and Esc ends the editing without
// storing what was typed. Installed on the grid by setUpEditorGrid.
class EditorGridKeys : public QObject {
    Q_OBJECT
public:
    explicit EditorGridKeys(QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* grid_;
};

// A window's hourglass pointer, counted: each show(true) sets one and each
// show(false) takes back one of those, never a pointer another part set.
class BusyPointer {
public:
    void show(bool busy);

private:
    int count_ = 0;
};

// Sets up an editor grid after LayoutGrid: its keys, rows `rowHeight`
// pixels high that the user cannot resize, the header as high as a row, and
// the column sizing. Call it again after a later LayoutGrid.
void setUpEditorGrid(QTableView* grid, int rowHeight, ColumnSizing sizing);

// Follows the grid's current cell: the link icon hides, a move to another
// row first stores the row the cell leaves (the cell stays when that row
// cannot be stored; `stay` says how it is put back) and the core hears of
// every move, for as long as `window` lives.
void followCurrentCell(QObject* window, QTableView* grid, QWidget* linkIcon, EditorCore* core,
                       QItemSelectionModel::SelectionFlags stay);

// Puts the grid's current cell back where the core saved it when the window
// comes to the front again: the saved row through the view, then the saved
// column on that row; the view focuses the grid. -1 is nothing saved.
void restoreSavedCell(EditorView& view, QTableView* grid, int savedRow, int savedColumn);

// Fills an editor's pop-up menu "mnuPopup": "Find ...", a separator, "New
// Publication ...", "Copy From ...", "Stock ...", items "mnuitem(0)" to
// "mnuitem(4)", each pressing the window's button of that name (found in
// `window`) and enabled as that button is now. Gives the items in order.
QList<QAction*> fillEditorPopup(QMenu* popup, const QWidget* window);

// Shows the model's columns `columns` first, left to right, in that order
// (the others after them), also after the model is reset or refilled.
void showColumnsInOrder(QTableView* grid, const QList<int>& columns);

// The cell of `row` and `column` as it stands on the screen.
QRect gridCellRect(const QTableView* grid, int row, int column, const QWidget* container);

// The top left corner of the link icon, `iconWidth` wide: just left of the
// value cell of `row`, one row height below the row's top measured from the
// grid's top edge (the header is a row high, so this is beside the row
// itself), and `lowerBy` pixels lower still.
QPoint linkIconPosition(const QTableView* grid, int row, int valueColumn, int iconWidth, const QWidget* container,
                        int lowerBy);

// The notes box over the value cell of `row`: the column's width, `rowsHigh`
// rows high, moved by `offset` from the cell's top left corner.
QRect notesBoxRect(const QTableView* grid, int row, int valueColumn, int rowsHigh, const QWidget* container,
                   QPoint offset);

} // namespace folivar::editors

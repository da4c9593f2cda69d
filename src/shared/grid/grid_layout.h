#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;
class QTableView;

namespace folivar {

// How every grid window arranges its one data grid.
//
// The row of header buttons over the data columns is the grid's horizontal
// QHeaderView: one section per column, so a caption always lies over its
// column, however the grid is scrolled or a column resized. Grid column 0 is
// the model's first column; together with the vertical header (the record
// selectors) it sits left of the data columns 1 to n, which are model
// columns 1 to n. The grid's parent widget is the container ("Picture1"),
// and the container's parent is the window.

// The header data role under which the model's horizontal header keeps the
// field a data column shows (a QString), beside the caption under
// Qt::DisplayRole.
inline constexpr int GridFieldRole = Qt::UserRole + 0x100;

struct GridColumn {
    QString ButtonCaption; // caption of the column's header section
    qint16 Weight = 0;     // the column's share of the grid's width
    QString FieldName;     // the result-set field the column shows
};

struct GridLayout {
    qint16 ColumnCount = 0;   // n, the number of data columns
    qint16 LeftPercent = 0;   // the container's place and size, in percent of
    qint16 TopPercent = 0;    // the window's inner width and height
    qint16 WidthPercent = 100;
    qint16 HeightPercent = 100;
    QTableView* Grid = nullptr;
    // The data columns left to right, stored from 0: ColumnList[0] describes
    // grid column 1 and ColumnList[n - 1] grid column n. Entries beyond
    // ColumnCount are ignored.
    QList<GridColumn> ColumnList;
    bool ShowColumnZero = false;

    // The number of data columns that are described: ColumnCount, but never
    // more than ColumnList holds.
    int dataColumns() const;
    // The description of grid column `column` (1 to n); nullptr for column 0
    // and for columns beyond n.
    const GridColumn* column(int column) const;
    // The field grid column `column` shows; empty for column 0 and beyond n.
    QString fieldOf(int column) const;
};

// Where the container goes, in percent of the window's inner size.
struct GridPlace {
    qint16 LeftPercent = 0;
    qint16 TopPercent = 0;
    qint16 WidthPercent = 100;
    qint16 HeightPercent = 100;
};

// A filled-in layout for `grid` with the given data columns:
//   MakeGridLayout(ui.TDBGridS1, {{"Type", 2, "LangType"},
//                                 {"Description", 8, "Description"}}, {5, 10, 90, 80});
GridLayout MakeGridLayout(QTableView* grid, const QList<GridColumn>& columns,
                          const GridPlace& place = {}, bool showColumnZero = false);

// Lays the grid out, once, from the window's load handler; the model may be
// attached before or after.
//
// - The container (the grid's parent) is placed by the percentages of the
//   window's inner size (its contentsRect), unless a layout or splitter of
//   the window places it; then it keeps that place.
// - The grid fills the container: the container gets a margin-free layout
//   holding the grid when it has none, so the grid follows it on resizes.
// - The grid's horizontal header becomes a GridHeader (see grid_header.h)
//   that holds the captions, fields, column widths and hidden columns for the
//   life of the window: attaching another model, resetting or refilling the
//   model does not undo them, and a width the user drags is kept as well.
//   Connect to the header's signals after this call, not before.
// - Column 0 is shown only with ShowColumnZero; model columns beyond n are
//   hidden.
// - The width right of column 0 (the grid's width inside its frame, less the
//   record selectors and column 0, a vertical scroll bar's room included) is
//   shared among columns 1 to n by weight; 95 % of it when the vertical scroll
//   bar may show (its policy is not Qt::ScrollBarAlwaysOff). Negative weights
//   count as 0; when the weights add up to 0, the columns get equal shares.
//   A column with a share is never narrower than its caption. A grid that is
//   not shown (its window is being maximised, brought to the front) may not
//   have its final size: it shares its width again as it is shown.
void LayoutGrid(GridLayout& layout);

// Puts the captions of columns firstColumn to n on the header again (after
// the window changed ColumnList, say); does nothing when firstColumn is
// greater than ColumnCount. Windows call it from their column-resized and
// cell-moved handlers.
void SyncGridHeaderButtons(GridLayout& layout, qint16 firstColumn);

// A click on the header of data column `column` (1 to n), with the field that
// column shows.
using GridHeaderClick = std::function<void(int column, const QString& fieldName)>;

// Calls `onClick` for every click on a data column's header section, as long
// as `receiver` (the window; the header when null) lives; a click on column 0
// is not passed on. Works before or after LayoutGrid.
QMetaObject::Connection OnGridHeaderClicked(const GridLayout& layout, QObject* receiver,
                                            GridHeaderClick onClick);

} // namespace folivar

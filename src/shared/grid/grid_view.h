#pragma once

class QTableView;
class QWidget;

namespace folivar {

// The data grid of a grid window (and of any window built like one):
// "TDBGridS1" in its container "Picture1", one cell selected at a time (a
// click on a row's selector makes that row current and selects it whole),
// edited on a double click or a key (dates in a DateBox), rows 22 pixels
// high, no horizontal scroll bar; the window filters the grid's events.
QTableView* makeWindowGrid(QWidget* window);

// Hands the text of the cell being edited to the grid's model and closes its
// editor, as leaving the cell does; nothing when no cell is being edited.
void endCellEdit(QTableView* grid);

// Sizes a window to the screen's full width and a share of its height.
void sizeToScreen(QWidget* window, double heightShare);

// Ends the grid's container, placed by the window, where `panel` (a shown
// child of the same window along its bottom) begins, so that no row lies
// under the panel, out of reach. Call it after each layout of the grid.
void endGridAbovePanel(QTableView* grid, const QWidget* panel);

} // namespace folivar

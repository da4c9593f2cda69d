/*
 * Turns Esc and Delete into row operations on the grid's model.
 */
#include "grid_row_keys.h"

#include "shared/editable_grid_model.h"

#include <QKeyEvent>
#include <QTableView>

namespace folivar {

bool handleGridRowKey(const QTableView& grid, EditableGridModel& model, const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Escape) {
        model.cancelRow(model.currentRow());
        return true;
    }
    if (key.key() == Qt::Key_Delete) {
        const int row = grid.currentIndex().row();
        // With no current cell the row is -1; Delete is then still reported as handled.
        if (row >= 0 && row < model.dataRowCount())
            model.deleteRow(row);
        return true;
    }
    return false;
}

} // namespace folivar

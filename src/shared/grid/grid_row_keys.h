#pragma once

class QKeyEvent;
class QTableView;

namespace folivar {

class EditableGridModel;

// The row keys of an editable grid, pressed outside a cell's editor: Esc
// gives the current row its stored values back (a new row goes), the way out
// of a row that cannot be stored; Delete deletes the current row. True when
// the key was one of them.
bool handleGridRowKey(const QTableView& grid, EditableGridModel& model, const QKeyEvent& key);

} // namespace folivar

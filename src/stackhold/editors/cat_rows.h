#pragma once

#include "editor_kind.h"

#include "shared/editable_grid_model.h"

#include <QString>
#include <QVariantList>

namespace folivar::editors {

// The editors' grid: a record's CAT rows, written back to CAT by the key
// (BRN, MARC, Seg, Item) as each row was read; the easy editor's rows also
// carry MARC.Description, read only.
void setUpCatGrid(EditableGridModel& grid, const EditorKind& kind);

// The statement of one record's rows, ordered by MARC, Seg, Item, ItemLevel.
// A tag pattern ("2??", "200") limits the tags; "?" stands for one character.
struct CatRowsStatement {
    QString sql;
    QVariantList values;
};
CatRowsStatement catRowsStatement(const EditorKind& kind, const QString& brn, const QString& tagPattern);

// A statement that gives the grid no rows (the window shows no record).
CatRowsStatement noCatRows(const EditorKind& kind);

} // namespace folivar::editors

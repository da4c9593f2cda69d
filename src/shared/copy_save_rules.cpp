/*
 * Normalises three cells of a copy without touching the database; Overnight and Collection pass
 * through unchanged unless they are Null or empty.
 */
#include "copy_save_rules.h"

#include "shelf_mark.h"
#include "text_helpers.h"

namespace folivar {

SavedCells savedCells(const QVariant& overnight, const QVariant& collection, const QVariant& shelf)
{
    const bool noCollection = collection.isNull() || collection.toString().isEmpty();
    return {overnight.isNull() ? QVariant(false) : overnight, noCollection ? QVariant() : collection,
            ShelfSortKey(TrimNull(shelf))};
}

} // namespace folivar

#pragma once

#include <QString>
#include <QVariant>

namespace folivar {

// The cells the save rules set before a copy is stored: a Null Overnight
// becomes False, an empty Collection Null, and ShelfSort the sort key of the
// shelf mark. Every writer of new copies goes through them.
struct SavedCells {
    QVariant overnight;
    QVariant collection;
    QString shelfSort;
};
SavedCells savedCells(const QVariant& overnight, const QVariant& collection, const QVariant& shelf);

} // namespace folivar

#pragma once

#include "result_tree.h"

#include "platform/db/database.h"

#include <QString>

namespace folivar::search {

// What the right mouse button shows of a node, in a box, by the first letter
// of its key: a record's type, description, notes (300, then 301) and reading
// ages ("Bibliographic Information"); an authority-type group's type
// ("Authority Information"); a copy's availability, with the borrower when
// GLOBAL.RevealMember is "Y". Other nodes show nothing. A database failure
// is shown as the engine's text.
void ShowNodeDetails(const db::Database& db, const ResultNode& node);

// The availability text of a copy (its accession number).
QString CopyAvailability(const db::Database& db, const QString& accNo);

// The accession number a copy node's key carries.
QString AccessionOfKey(const QString& key);

} // namespace folivar::search

#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar {

// Loads the rows of a seed table into table. The text is tab-separated: a
// header of "Column:type" names (t text, b yes/no, i whole number, m money,
// d date), then one row per line; "\N" is Null and lines starting with "#"
// are comments. Throws DbError when a row is refused or the text is malformed.
void loadSeedTable(const db::Database& db, const QString& table, const QString& tsv);

} // namespace folivar

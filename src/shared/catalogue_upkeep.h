#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar {

// Brings everything derived from one record up to date: its stored
// description, its search index and its linked values.
void RefreshRecordDerivedData(const db::Database& db, const QString& brn);

// The same for every record, then every authority's heading and reverse
// thesaurus rows; one transaction.
void RefreshAllDerivedData(const db::Database& db);

} // namespace folivar

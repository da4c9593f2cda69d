#pragma once

#include "platform/db/database.h"

namespace folivar {

// The schema version this release of the programs works with.
constexpr int SchemaMajor = 2;
constexpr int SchemaMinor = 1;

// Creates the tables, keys and indexes of a new main database at schema 2.1
// with its seed rows (the GLOBAL row, calendar, code tables, the UNIMARC code
// table with its MARC 21 mapping, templates), all in one transaction.
void createMainDatabase(const db::Database& db);

// Creates the tables of the search index's distinct terms and their
// three-character pieces, with the triggers that keep them in step with
// SEARCHINDEX, and fills them from the index as it stands.
void createSearchTermTables(const db::Database& db);

// Creates the indexes the catalogue search orders and joins its hits by,
// where they are missing.
void createSearchKeyIndexes(const db::Database& db);

// Installs (or replaces) the server's catalogue upkeep and search
// procedures; does nothing in file mode.
void installServerProcedures(const db::Database& db);

// Creates the PHOTOS table of a new photos database.
void createPhotosDatabase(const db::Database& db);

} // namespace folivar

#pragma once

#include "staged_import.h"

#include "platform/db/database.h"

#include <QIODevice>
#include <QString>

namespace folivar::tools {

// The staged import through BRNImportExport. Each command tells a file or
// database failure in a critical box and stops; what it did before stays.
// The window system is let in between blocks of rows, never inside a
// transaction: phase II and the re-import write their rows in blocks of one
// transaction each (a thousand rows or a quarter of a second), each row's
// record whole or absent whatever stops the program.

// Phase 1: empties the staging table and cuts the block file at `path` (an
// empty path: none was chosen) into one row per record, numbered from 1 in
// file order, then adds the rest of the file as one more row. Text1 counts
// the records. Ends with "Finished".
void runStagingPhase1(const db::Database& db, const QString& path, const StagedHooks& hooks);
void runStagingPhase1(const db::Database& db, QIODevice& file, const StagedHooks& hooks);

// Phase II: checks every row in SeqNo order. A row whose structure passes is
// imported and deleted in the record's transaction; one that fails keeps
// `complete` No with its flags (entry map not "45", record length unlike the
// row's), and Text2 counts the failures. Ends with "Finished SA MARC Import".
void runStagingPhase2(const db::Database& db, const StagedHooks& hooks);

// Imports the rows whose `complete` is Yes again, without the check, each
// marked with its new BRN in the record's transaction; no row is deleted.
// Ends with "Finished SA MARC Import".
void runCompleteRowsImport(const db::Database& db, const StagedHooks& hooks);

} // namespace folivar::tools

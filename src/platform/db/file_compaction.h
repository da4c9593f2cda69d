#pragma once

#include "database.h"

#include <QString>

namespace folivar::db {

// Compaction of the library file (file mode only). Each function throws
// DbError with the engine's text when it fails.

// Takes the file for this connection alone: out of WAL into exclusive
// locking, which SQLite refuses at once while another connection (of this
// program or another) has the file open. Nothing is held when it fails.
void holdFileExclusively(const Database& db);
// Gives the file back to shared use in WAL, on the same connection.
void shareFileAgain(const Database& db);

// Writes a compacted copy of the database to copyPath, replacing an older
// file of that name.
void compactInto(const Database& db, const QString& copyPath);
// Rewrites the database file compactly in place; the engine does it as one
// transaction, so a failure leaves the file as it was.
void compactInPlace(const Database& db);

} // namespace folivar::db

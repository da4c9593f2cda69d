#pragma once

#include "platform/db/database.h"
#include "platform/settings/settings_store.h"

#include <QString>

namespace folivar::parameters {

// Where the installation keeps the hash of the re-initialisation password.
inline constexpr char ReinitialiseSection[] = "Installation";
inline constexpr char ReinitialiseKey[] = "ReinitialisePassword";

// Whether the typed text is the re-initialisation password (letter case
// counts): the one stored in the installation's settings, else the one the
// system is delivered with.
bool reinitialisationPasswordAccepted(const QString& typed, const SettingsStore& installation);
// Stores the hash of a new re-initialisation password; throws
// std::runtime_error when the settings cannot be written.
void storeReinitialisationPassword(SettingsStore& installation, const QString& password);

// Empties the catalogue with its authorities, thesaurus and search index,
// the stock, the members with their loans and bespeaks and the loan
// privileges, and resets the record, authority, receipt and accession
// counters, in one transaction: a failure throws DbError and leaves every
// table and counter as it was. The record counter starts above any record
// number that a kept subscription, note, local field or audit row names.
void emptyLibrary(const db::Database& db);

// The whole re-initialisation after the password was accepted: in file mode
// the file is held for this connection alone, emptied, compacted through
// "OldFolivar.db" in the working folder and given back to shared use; in
// server mode the emptied tables are vacuumed. Every failure is told in a
// box; false when nothing was changed.
bool reinitialiseLibrary(const db::Database& db, const QString& workingFolder);

} // namespace folivar::parameters

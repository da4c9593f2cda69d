#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::parameters {

// The general material designation (UNIMARC 204 subfield a) of the records
// of a publication type. The display descriptions are not rebuilt here: the
// batch record rebuild does that. Each runs in one transaction and throws
// DbError, leaving the records as they were.

// Gives every record of the type that has catalogue rows a 204 subfield a in
// occurrence "0" where it has none, then writes the description into every
// 204 subfield a of the type's records, whatever the occurrence.
void WriteGmdDescription(const db::Database& db, const QString& pubType, const QString& description);

// Deletes every 204 subfield a of the type's records.
void RemoveGmdDescription(const db::Database& db, const QString& pubType);

} // namespace folivar::parameters

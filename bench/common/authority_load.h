#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::bench {

// The authority that AddAuthorityLoad links from many records.
inline const QString HeavyAuthority = QStringLiteral("09000000");

// Brings a generated catalogue up to `total` authorities with PERS
// authorities numbered from HeavyAuthority on, each with subfields a and b,
// and links the first of them from the first `linkedRecords` records (702 a
// and b). Committed as it goes.
void AddAuthorityLoad(const db::Database& db, int total, int linkedRecords);

// Gives `count` numbers of the load a second authority: a SUBJ authority
// with one subfield a, on the numbers after HeavyAuthority + 1 (so neither
// the heavy authority nor the one after it shares its number). Committed.
void AddSharedNumbers(const db::Database& db, int count);

} // namespace folivar::bench

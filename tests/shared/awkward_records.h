#pragma once

#include "platform/db/database.h"

namespace folivar::test {

// Records, authorities and relations that the demo does not hold: letters
// beyond ASCII, apostrophes, Null values, every series subfield, a stale link,
// a reverse relation that must go. Records 00900001 to 00900003, their
// derived data not yet built.
void addAwkwardRecords(const db::Database& db);

} // namespace folivar::test

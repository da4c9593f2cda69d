#pragma once

#include "platform/db/database.h"

namespace folivar::bench {

// Runs the measured searches against a generated catalogue of `titles`
// titles and prints their figures. The program values (gDB) must be set.
void MeasureSearches(const db::Database& db, int titles);

} // namespace folivar::bench

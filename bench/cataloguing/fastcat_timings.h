#pragma once

#include "platform/db/database.h"

namespace folivar::bench {

// Times, in the fast-cataloguing logic, Enter in the key box until the
// fields are filled (by BRN, accession number and barcode), a save with every
// field filled and three linked authors, and an authority look-up whose
// prefix matches about 1,000 authorities; prints p50 and p95 of each.
void MeasureFastCat(const db::Database& db, int titles);

} // namespace folivar::bench

#pragma once

#include "platform/db/database.h"

namespace folivar::bench {

// Times, in the editor core, loading a record by BRN, by accession number
// and by barcode (look-up and grid rows), and the easy editor's save of a
// record of 40 subfields; prints the median and slowest of each.
void MeasureEditors(const db::Database& db, int titles);

} // namespace folivar::bench

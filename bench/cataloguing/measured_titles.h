#pragma once

#include "platform/db/database.h"
#include "stackhold/fastcat/record_dialogs.h"

#include <QString>

namespace folivar::bench {

// The runs of each cataloguing measurement.
inline constexpr int MeasuredRuns = 200;

// The title measured in run i: spread over the catalogue, each once.
int measuredTitle(int run, int titles);
// The first copy of a generated title, and the barcode giveBarcodes puts on it.
QString firstCopyOf(int title);
QString barcodeOf(int title);
// Gives the first copy of each measured title a barcode apart from its
// accession number, so a load by barcode finds it by that column alone.
void giveBarcodes(const db::Database& db, int titles);

// Record dialogs that are never shown: the measured commands open none.
class NoDialogs final : public fastcat::RecordDialogs {
public:
    void catalogNewBRN() override {}
    void catalogCopyBRN(const QString&, const QString&) override {}
    void newARN(const QString&) override {}
    void newAccession() override {}
};

} // namespace folivar::bench

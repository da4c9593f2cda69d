#pragma once

#include "stackhold/fastcat/record_dialogs.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace folivar::stock {

// What the stock and serials windows call outside themselves: the new-copy
// dialog, and the catalogue search run on gSearchEngine() (the program's
// search windows; a fake in tests).
struct StockWindowServices {
    std::unique_ptr<fastcat::RecordDialogs> dialogs;
    std::function<bool()> search;
};

// A title picked in the catalogue search (titles only, no authorities);
// nullopt when the search was cancelled, failed or picked nothing.
std::optional<QString> findTitle(const StockWindowServices& services);

// The record a key box names (accession number, then barcode, then BRN);
// a failed look-up is told and answers the padded text.
QString keyBoxRecord(const QString& typed);

// Loads the title another window handed over in g().gCurrentBRN, padded,
// with `load` (which tells a title that does not exist); when the title has
// no copies (`copies` counts those loaded), offers to create its first and,
// once the new-copy dialog made one, loads it again. Clears g().gCurrentBRN.
// True when the title ends up loaded.
bool loadHandedTitle(const StockWindowServices& services, const std::function<bool(const QString& brn)>& load,
                     const std::function<int()>& copies);

} // namespace folivar::stock

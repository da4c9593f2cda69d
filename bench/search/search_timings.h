#pragma once

#include "platform/db/database.h"

#include <QStringList>

#include <vector>

namespace folivar::bench {

// The figures of one band of measured searches, and what each search of it
// answered (its hit count and the record numbers of its first page).
struct Band {
    QString name;
    double p50 = 0;
    double p95 = 0;
    QStringList answers;
};

struct SearchFigures {
    std::vector<Band> bands;
};

// Runs the measured searches against a generated catalogue of `titles`
// titles and prints their figures. The program values (gDB) must be set.
SearchFigures MeasureSearches(const db::Database& db, int titles);

// Prints server mode's times over file mode's per band, and the searches
// whose answers differ between the modes.
void PrintComparison(const SearchFigures& file, const SearchFigures& server);

} // namespace folivar::bench

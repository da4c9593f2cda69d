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

// Runs the measured searches against generated catalogues of `titles`
// titles (the same catalogue in each database), each search on every
// database in turn, and prints their figures per database: file mode's
// bands judged against 50 ms at p95, server mode's by PrintComparison. The program
// values (gDB) are set to each database in its turn; a ProgramScope must be
// open.
std::vector<SearchFigures> MeasureSearches(const std::vector<db::Database>& databases, int titles);

// Prints server mode's times over file mode's per band with the p95 ratio
// against the aim of 2x, and the searches whose answers differ between the
// modes.
void PrintComparison(const SearchFigures& file, const SearchFigures& server);

} // namespace folivar::bench

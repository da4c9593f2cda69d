#pragma once

#include "platform/db/database.h"

#include <QDate>

namespace folivar {

// What the demo library holds; the benchmarks scale the titles up.
struct DemoSize {
    int titles = 300;
    int members = 60;
};

// Fills a fresh library with a demo collection: titles with their authors,
// subjects, publishers and series as authorities, a small subject thesaurus,
// copies at two locations, members of several types with their loan rules,
// open, overdue and returned loans with a fine and its payment, a bespeak and
// the year's holidays. The content depends only on the size and on today, so
// two runs on one day give the same rows. One transaction.
void addDemoLibrary(const db::Database& db, const DemoSize& size, const QDate& today);

} // namespace folivar

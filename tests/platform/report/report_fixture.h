#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

namespace folivar::test {

// The repository's reports folder (CTest names the source folder).
QString sourceReportsFolder();

// "Today" of the report fixture: 29 February 2024, 10:00.
QDateTime fixtureNow();

// A small library whose rows sit on the edges the record-selection formulas
// test: loans due today and the day before, date-and-time values at the first
// and last second of a day, a member without a category, a member number
// below "00000000", headings before "A" and after "zz", shelves of either
// letter case, a Null yes/no, a fine unpaid and one paid, an accession
// number and a bar code with an apostrophe.
void fillReportFixture(const db::Database& db);

} // namespace folivar::test

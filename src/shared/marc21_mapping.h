#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace folivar {

// The MARC 21 tag that stands for each UNIMARC tag of the code table.
struct Marc21Tag {
    const char* unimarc;
    const char* marc21;
};

// Every UNIMARC tag with a MARC 21 equivalent, by ascending UNIMARC tag.
const QList<Marc21Tag>& marc21Tags();

// Fills MARC.USMARC and MARC.USItem: each row of a mapped tag takes its
// MARC 21 tag and, as a rule, its own subfield code, with the exceptions of
// 200 f, 204, 210 c/d and 676 b. Adds the code row 200 h when it is missing
// and maps it like every row of 200. Runs on an open transaction or alone.
void applyMarc21Mapping(const db::Database& db);

} // namespace folivar

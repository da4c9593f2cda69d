#pragma once

#include "report_rows.h"

#include <vector>

namespace folivar::report {

// A group of consecutive rows [first, last) and its groups one level down,
// in the order they print. The root covers every row.
struct GroupNode {
    int first = 0;
    int last = 0;
    std::vector<GroupNode> children;
};

// Splits the sorted rows by each group's key (texts without regard to letter
// case, Null as the empty text; by the first letter for an "initial" group),
// then orders the groups that rank by an aggregate and keeps their top ones.
GroupNode groupRows(const ReportTemplate& t, const std::vector<ReportRow>& rows);

} // namespace folivar::report

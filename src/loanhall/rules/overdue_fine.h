#pragma once

#include "lending_privileges.h"
#include "rule_result.h"

#include "platform/db/money.h"

namespace folivar {

struct OverdueFine {
    Money fine;
    // The days overdue less the grace days, 0 when none remain: the count the
    // return tells the member and charges for.
    int chargeableDays = 0;
};

// The fine for `daysOverdue` under the lending privileges: nothing within
// the grace days; otherwise Fine for each fine period begun, counting the
// first chargeable day as one period (Fine x (chargeable days / DaysPerFine
// + 1)), or Fine x (chargeable days + 1) when DaysPerFine is 0 or less.
// Fails when DaysGrace is empty, or when Fine or DaysPerFine is empty and
// chargeable days remain.
RuleResult<OverdueFine> CalcOverdueFine(const LendingPrivileges& privileges, int daysOverdue);

} // namespace folivar

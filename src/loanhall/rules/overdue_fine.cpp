/*
 * Turns days overdue into a fine by taking off the grace days and charging by the period for the
 * rest.
 */
#include "overdue_fine.h"

namespace folivar {

RuleResult<OverdueFine> CalcOverdueFine(const LendingPrivileges& privileges, int daysOverdue)
{
    using Result = RuleResult<OverdueFine>;
    if (!privileges.daysGrace)
        return Result::failure(missingPrivilegeError(QStringLiteral("DaysGrace")));
    const qint64 chargeable = qint64(daysOverdue) - *privileges.daysGrace;
    if (chargeable <= 0)
        return Result::success({});
    if (!privileges.daysPerFine)
        return Result::failure(missingPrivilegeError(QStringLiteral("DaysPerFine")));
    if (!privileges.fine)
        return Result::failure(missingPrivilegeError(QStringLiteral("Fine")));
    const int perPeriod = *privileges.daysPerFine;
    // With 7 days per fine, 6 chargeable days make 6 / 7 + 1 = 1 period and 7 make 2; with 0 days
    // per fine, 3 chargeable days make 4.
    const qint64 periods = perPeriod <= 0 ? chargeable + 1 : chargeable / perPeriod + 1;
    return Result::success({*privileges.fine * periods, int(chargeable)});
}

} // namespace folivar

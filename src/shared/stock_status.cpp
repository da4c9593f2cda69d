/*
 * Reads a yes/no value so that a missing answer counts as yes.
 */
#include "stock_status.h"

namespace folivar {

bool StatusAllowsIssue(const QVariant& allowIssue)
{
    // Emptiness is tested first because toBool turns an empty text into false.
    return allowIssue.isNull() || allowIssue.toString().isEmpty() || allowIssue.toBool();
}

} // namespace folivar

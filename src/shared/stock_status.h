#pragma once

#include <QVariant>

namespace folivar {

// Whether a stock status lets its copies be issued, from its AllowIssue
// value: only a stated No forbids it; Null or an empty value allows.
bool StatusAllowsIssue(const QVariant& allowIssue);

} // namespace folivar

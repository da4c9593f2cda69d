#pragma once

#include "platform/db/db_error.h"

#include <QString>

namespace folivar::fastcat {

// Tells a failure of a record dialog with the critical icon: the heading, a
// line break and the engine's text, then a line break and the advice when
// there is one.
void tellDialogFailure(const QString& heading, const QString& engineText, const QString& advice = {});

} // namespace folivar::fastcat

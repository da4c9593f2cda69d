#pragma once

#include "platform/db/db_error.h"

#include <QString>

namespace folivar::fastcat {

// Tells a failure of a record dialog with the critical icon: the heading, a
// line break and the engine's text, then a line break and the advice when
// there is one.
void tellDialogFailure(const QString& heading, const QString& engineText, const QString& advice = {});

// Tells a number refused because another row holds it, with the exclamation
// mark: what the dialog found, a line break and the engine's text.
void tellNumberInUse(const QString& sentence, const QString& engineText);

} // namespace folivar::fastcat

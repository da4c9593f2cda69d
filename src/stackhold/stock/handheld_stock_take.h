#pragma once

#include "stock_take.h"

#include "platform/db/database.h"

#include <QString>

namespace folivar::stock {

// While `debug` is set, a plain box shows the step's text.
void debugStage(bool debug, const QString& text);

// Applies the handheld's table received into `tablePath`: each row whose item
// names a copy gives that copy the row's date and leaves the table; a row
// without an item, without a date, or whose copy cannot be found or written
// stays. Counts into the program's handheld totals and tells its steps on the
// second status line (and, with `debug`, in boxes). True when the table, now
// holding only the rows not applied, is to be sent back; false, after
// "Cannot retrieve Data from Palm Pilot", when it cannot be read.
bool applyHandheldTable(const db::Database& db, const QString& tablePath, bool debug, const StatusLines& lines);

// The second status line at the end of a synchronisation.
QString handheldCompletionText();

} // namespace folivar::stock

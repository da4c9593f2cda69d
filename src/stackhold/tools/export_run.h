#pragma once

#include "platform/db/database.h"

#include <QString>

#include <functional>

namespace folivar::tools {

// What the export window shows and decides during a run.
struct ExportHooks {
    std::function<void(const QString& brn)> showCurrent;  // the record being exported
    std::function<bool()> running;                        // false once Cancel was pressed
};

struct ExportOutcome {
    bool stopped = false;
    // After a stop, the first record not written; empty when the stop came
    // during the last record of the range.
    QString resumeAt;
};

// The exchange file the export writes in the working folder.
inline const QString ExchangeFileName = QStringLiteral("USMARC.TXT");

// Exports the records whose BRN lies from `first` to `last` (compared by
// bytes) to "USMARC.TXT" in `workingFolder` (an existing file of that name in
// any letter case is replaced), record by record, ascending. The file is
// replaced only when the run ends; an earlier one stays until then, and stays
// as it was after a failure. Lets the window system in between records and
// within a long one. Records too long for ISO 2709 are left out and named in
// one box. Ends with "Completed" or "Processing Stopped"; a failure to read a
// record or to write the file is told in a critical box.
ExportOutcome runMarcExport(const db::Database& db, const QString& workingFolder, const QString& first,
                            const QString& last, const ExportHooks& hooks);

} // namespace folivar::tools

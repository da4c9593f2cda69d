#pragma once

#include "platform/db/database.h"

#include <QString>

#include <functional>

namespace folivar::tools {

// Rebuilds everything derived from one record, in one transaction, so that a
// record whose rebuild fails stays as it was: the values its linked
// subfields copy from their authorities, then from those its description and
// leading article and its search index, then the server's stock step. File
// mode drops the record's subfield rows whose value is an empty text before
// the description. Each step is named in red in the status label, which
// repaints without taking the user's input while the transaction is open;
// green "Ready" at the end. Throws DbError.
void UpdateBRN(const db::Database& db, const QString& brn);

// What the rebuild window shows and decides during a run.
struct RebuildHooks {
    std::function<void(const QString& brn)> showCurrent;  // the record being rebuilt
    std::function<bool()> running;                        // false once Cancel was pressed
};

struct RebuildOutcome {
    bool stopped = false;
    // Where Ok starts again: after a stop the record the loop would have
    // rebuilt next, after a failure the record that failed; empty when there
    // is none (a stop during the last record, a completed run).
    QString resumeAt;
};

// Rebuilds the records whose BRN lies from `first` to `last`, ascending,
// letting the window system in between records (Cancel is heard there; the
// status label then shows the step last named); "Ready" when the run ends.
// Ends with "Completed" or "Processing Stopped"; a failing record ends the
// run with "Update BRNs stopped at BRN " and the engine's text, the records
// before it staying rebuilt.
RebuildOutcome runRecordRebuild(const db::Database& db, const QString& first, const QString& last,
                                const RebuildHooks& hooks);

} // namespace folivar::tools

#pragma once

#include "platform/db/database.h"

#include <QString>

#include <optional>

namespace folivar::tools {

// Two records that share one description: the lowest and the highest BRN of
// the group.
struct DuplicatePair {
    QString first;
    QString last;
};

// The group of records sharing one ISBD (a Null ISBD is a group too) with the
// lowest first BRN; nullopt when no description is shared.
std::optional<DuplicatePair> firstDuplicatePair(const db::Database& db);

// The next group after the pair last shown: the lowest first BRN not below
// `master` among the groups whose last BRN is not `lastSecondary`.
std::optional<DuplicatePair> nextDuplicatePair(const db::Database& db, const QString& master,
                                               const QString& lastSecondary);

struct MergeOutcome {
    enum class Kind { Merged, SameRecord, Missing };
    Kind kind = Kind::Merged;
    QString missingBrn;  // with Missing: the BRN that names no record
};

// Merges the record `secondary` into `master` (both as the number boxes pad
// them) in one transaction: its copies, loans, bespeaks, notes and local
// links and the records naming it as their master move to `master`; its
// subscription moves when the master has none; a member who had bespoken both
// keeps the earlier bespeak. Then its index rows, subfields and record are
// deleted. Nothing changes for the same BRN twice or a BRN naming no record.
// Throws DbError, with nothing changed.
MergeOutcome mergeDuplicateRecords(const db::Database& db, const QString& master, const QString& secondary);

} // namespace folivar::tools

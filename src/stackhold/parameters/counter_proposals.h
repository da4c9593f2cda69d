#pragma once

#include "platform/db/database.h"

#include <optional>

namespace folivar::parameters {

// The counters of the GLOBAL row recalculated from the data; a counter for
// which no number is found is left out (its box keeps its value).
struct CounterProposals {
    std::optional<qint64> nextBrn;
    std::optional<qint64> nextArn;
    std::optional<qint64> nextAccNo;
    std::optional<qint64> nextMemberNo;
};

// Next BRN and Next ARN: one more than the highest record or authority
// number. Next Accession Number: one more than the highest number among the
// accession numbers of the year ("2024/123" counts as 123) and the plain
// numbers of serial issues, or 1000 when there is none. Next Member Number:
// one more than the highest member number made of digits only. Throws DbError.
CounterProposals proposeCounters(const db::Database& db, int year);

} // namespace folivar::parameters

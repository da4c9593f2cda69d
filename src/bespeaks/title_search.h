#pragma once

#include "platform/db/database.h"

#include <QString>

#include <optional>

namespace folivar {
class cSearchEngine;
}

namespace folivar::bespeaks {

// "Find BRN": a whole-catalogue search in which a record may be picked. The
// picked BRN (empty when the result list was cancelled or left for a new
// search); nullopt when the request was cancelled or found nothing, after
// "No items where found matching this request" in the latter case.
std::optional<QString> findTitleThroughSearch(cSearchEngine& engine, const db::Database& db);

} // namespace folivar::bespeaks

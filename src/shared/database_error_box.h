#pragma once

#include "platform/db/db_error.h"

namespace folivar {

// The box that tells a failed read or write of the library's database:
// "There was an error accessing the database ", a line break and the engine's
// text, with the critical icon; `advice`, when given, follows on a line of
// its own.
void tellDatabaseError(const db::DbError& e, const QString& advice = {});

} // namespace folivar

#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::parameters {

// How far a code of the parameter tables is in use, asked before the code is
// deleted or given to a row. Codes compare as the database compares text,
// without regard to case. Each throws DbError.

// The copies (STOCK) kept at a location.
int CopiesAtLocation(const db::Database& db, const QString& locn);
// The members (MEMBERS) of a member type.
int MembersOfType(const db::Database& db, const QString& memberType);
// Whether LOCATIONS holds the location.
bool LocationExists(const db::Database& db, const QString& locn);

} // namespace folivar::parameters

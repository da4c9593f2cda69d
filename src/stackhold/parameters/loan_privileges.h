#pragma once

#include "platform/db/database.h"

namespace folivar::parameters {

// Gives every pair of a member type and a publication type its loan
// privileges (PRIVS): a missing pair gets the library-wide loan rules of
// GLOBAL and its publication type's lending fee; existing pairs keep their
// values, and codes without a value are left out. One statement, so two
// workstations completing at once insert each pair once. Throws DbError.
void CompletePrivileges(const db::Database& db);

} // namespace folivar::parameters

#pragma once

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace folivar::loanhall {

// True when the connection no longer answers the simplest statement (a
// server that ended it, a network gone), so nothing more can be read.
bool ConnectionLost(const db::Database& db);

// Tells a failed read or write at the desk in the system's database-error
// box with the engine's text; when the connection itself is lost, the box
// says so and asks the librarian to start the program again.
void TellDeskDatabaseError(const db::Database& db, const db::DbError& e);

} // namespace folivar::loanhall

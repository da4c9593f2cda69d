#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::bench {

// The machine a run measures on: its cores, memory and load average.
QString machineConditions();

// What a server's figures depend on: its version and its durability and
// memory settings (fsync, synchronous_commit, full_page_writes,
// shared_buffers, jit). Empty for a file library.
QString serverConditions(const db::Database& db);

// Prints both lines, the server's only for a server library.
void printRunConditions(const db::Database& db);
void printMachineConditions();

} // namespace folivar::bench

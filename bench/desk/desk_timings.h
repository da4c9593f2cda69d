#pragma once

#include "desk_work.h"

namespace folivar::bench {

// Starts Loanhall's desk offscreen on the library (the command line and
// working folder as the program takes them), the clock fixed on a December
// morning, and times each operation from the scanner's characters or the
// click until the desk is back in the event loop with its window repainted;
// every box is answered at once. After each return the borrower pays the
// fine in the Fines window and the receipt is timed. Prints p50, p95 and the
// slowest per operation, judged by the desk's aims (p95 within 20 ms, none
// over 100 ms).
void TimeDesk(const char* mode, const QString& commandLine, const QString& workingFolder, const DeskWork& work);

} // namespace folivar::bench

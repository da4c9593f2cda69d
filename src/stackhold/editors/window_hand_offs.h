#pragma once

#include "editor_core.h"

#include <functional>

namespace folivar::editors {

// The editors' hand-offs to the program's other windows, through the main
// window: the stock window on g().gCurrentBRN (its "&Distribute" enabled
// when asked) and the thesaurus window on g().gCurrentARNType and
// g().gLinkedARN. A window that is not registered gets the main window's
// own answer.
StockHandOff stockWindowHandOff();
std::function<void()> thesaurusWindowHandOff();

} // namespace folivar::editors

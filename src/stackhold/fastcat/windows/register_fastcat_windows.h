#pragma once

namespace folivar::fastcat {

// Makes the fast-cataloguing window known to the menu as "FastCat", a child
// of the main window over the program's search engine and record dialogs.
void registerFastCatWindows();

} // namespace folivar::fastcat

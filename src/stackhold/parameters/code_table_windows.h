#pragma once

namespace folivar::shell {
class GridWindow;
}

namespace folivar::parameters {

// The plainest grid windows: languages, stock statuses, member categories
// and locations.
shell::GridWindow* MaintLanguages();
shell::GridWindow* MaintStockStatus();
shell::GridWindow* MaintCategory();
shell::GridWindow* MaintLocations();

} // namespace folivar::parameters

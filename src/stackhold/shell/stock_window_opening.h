#pragma once

namespace folivar::shell {

// Opens the stock window on g().gCurrentBRN through the main window (a
// window that is not registered gets the main window's own answer),
// maximised when asked, with its "&Distribute" button enabled when asked.
enum class StockFrame { AsItIs, Maximised };
void openStockWindow(bool enableDistribute, StockFrame frame = StockFrame::AsItIs);

} // namespace folivar::shell

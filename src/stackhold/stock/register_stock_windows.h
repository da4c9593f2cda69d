#pragma once

namespace folivar::stock {

// Registers the stock windows with the window registry: "StockTake" as a
// window of its own, "MaintBudgets" inside the main window.
void registerStockWindows();

} // namespace folivar::stock

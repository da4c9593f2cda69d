/*
 * Wraps the opening of other windows in callables, so the editor core needs no knowledge of the
 * shell.
 */
#include "window_hand_offs.h"

#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/stock_window_opening.h"

namespace folivar::editors {

StockHandOff stockWindowHandOff()
{
    return [](bool enableDistribute) { shell::openStockWindow(enableDistribute); };
}

std::function<void()> thesaurusWindowHandOff()
{
    return [] {
        // The main window is looked up at each call; without one nothing happens.
        if (auto* main = shell::MDIParent::instance())
            main->openWindow(QStringLiteral("Thesaurus"));
    };
}

} // namespace folivar::editors

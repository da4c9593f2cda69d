#include "register_stock_windows.h"

#include "budgets_window.h"
#include "stock_take_window.h"

#include "stackhold/shell/window_registry.h"

#include <QDir>

namespace folivar::stock {

void registerStockWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("StockTake"), WindowKind::Separate, [] {
        const QString folder = QDir::currentPath();
        return new StockTake(siteHandheld(folder), folder);
    });
    shell::registerWindow(QStringLiteral("MaintBudgets"), WindowKind::Child, [] { return new MaintBudgets; });
}

} // namespace folivar::stock

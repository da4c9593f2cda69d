/*
 * Tells the window registry how to build the stock windows, pairing a name with a function that
 * makes the window. StockControl is registered twice, once for each variant, and the names are
 * what callers such as Serials::openStock pass to open a window, so they must stay the same on
 * both sides.
 */
#include "register_stock_windows.h"

#include "budgets_window.h"
#include "serials_window.h"
#include "stock_control_window.h"
#include "stock_take_window.h"

#include "search/engine/windows/catalogue_search.h"
#include "shared/program_values.h"
#include "stackhold/fastcat/windows/widget_record_dialogs.h"
#include "stackhold/shell/window_registry.h"

#include <QDir>

namespace folivar::stock {

namespace {

StockWindowServices programServices()
{
    // Each call makes new dialogs, handed over to the window that receives them, and the search
    // reads g().gDB when it runs, not when the window is built.
    return {std::make_unique<fastcat::WidgetRecordDialogs>(), [] { return ProgramSearchEngine().seSearch(g().gDB); }};
}

} // namespace

void registerStockWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("StockTake"), WindowKind::Separate, [] {
        const QString folder = QDir::currentPath();
        return new StockTake(siteHandheld(folder), folder);
    });
    shell::registerWindow(QStringLiteral("StockControl"), WindowKind::Child,
                          [] { return new StockControl(StockControl::Variant::Stock, programServices()); });
    shell::registerWindow(QStringLiteral("ILLStockControl"), WindowKind::Child,
                          [] { return new StockControl(StockControl::Variant::InterLibraryLoan, programServices()); });
    shell::registerWindow(QStringLiteral("Serials"), WindowKind::Child, [] { return new Serials(programServices()); });
    shell::registerWindow(QStringLiteral("MaintBudgets"), WindowKind::Child, [] { return new MaintBudgets; });
}

} // namespace folivar::stock

/*
 * Carries a menu choice through to the report viewer and registers the two report windows under
 * their names. A launch looks up the entry, gathers the dates, and only then builds the formula,
 * since the formula depends on them.
 */
#include "shell_reports.h"

#include "general_reports.h"
#include "grid_window.h"
#include "menu_reports.h"
#include "menu_reports_stock.h"
#include "possessions.h"
#include "window_registry.h"

#include "platform/clock/clock.h"
#include "platform/report/show_report.h"
#include "shared/program_values.h"

namespace folivar::shell {

void menuReportLauncher(int page, int position)
{
    const MenuReportEntry* entry = findMenuReport(page, position);
    if (!entry)
        return;
    MenuReportDates dates = MenuReportDates::at(clock().today());
    // Entries with a stock-take step need its date before the formula is made. When no date comes
    // back, the launch stops without opening the viewer.
    if (entry->before != StockTakeUpdate::None) {
        const std::optional<QDate> stockTake = PrepareStockTakeDates(g().gDB, entry->before);
        if (!stockTake)
            return;
        dates.stockTake = *stockTake;
    }
    report::LaunchReport({entry->caption, entry->templatePath, entry->formulaFor(dates)});
}

void registerReportWindows()
{
    registerWindow(QStringLiteral("GeneralReports"), WindowKind::Child, [] { return new GeneralReports; });
    registerWindow(QStringLiteral("Possessions"), WindowKind::Child, Possessions);
}

} // namespace folivar::shell

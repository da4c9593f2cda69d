/*
 * Registers a factory for the fast-cataloguing window under a fixed name. Each call of the factory
 * builds a new window with its own set of record dialogs.
 */
#include "register_fastcat_windows.h"

#include "fastcat_window.h"
#include "widget_record_dialogs.h"

#include "search/engine/windows/catalogue_search.h"
#include "stackhold/shell/window_registry.h"

namespace folivar::fastcat {

void registerFastCatWindows()
{
    shell::registerWindow(QStringLiteral("FastCat"), shell::WindowKind::Child, [] {
        auto dialogs = std::make_unique<WidgetRecordDialogs>();
        return new FastCat(ProgramSearchEngine(), std::move(dialogs));
    });
}

} // namespace folivar::fastcat

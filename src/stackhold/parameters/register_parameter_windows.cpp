#include "register_parameter_windows.h"

#include "code_table_windows.h"

#include "stackhold/shell/grid_window.h"
#include "stackhold/shell/window_registry.h"

namespace folivar::parameters {

void registerParameterWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("MaintLanguages"), WindowKind::Child, MaintLanguages);
    shell::registerWindow(QStringLiteral("MaintStockStatus"), WindowKind::Child, MaintStockStatus);
    shell::registerWindow(QStringLiteral("MaintCategory"), WindowKind::Child, MaintCategory);
    shell::registerWindow(QStringLiteral("MaintLocations"), WindowKind::Child, MaintLocations);
}

} // namespace folivar::parameters

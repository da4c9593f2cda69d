#include "register_tool_windows.h"

#include "tool_export_brns.h"
#include "tool_import_brns.h"

#include "stackhold/shell/window_registry.h"

namespace folivar::tools {

void registerToolWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("ToolExportBRNs"), WindowKind::Separate, [] { return new ToolExportBRNs; });
    shell::registerWindow(QStringLiteral("ToolImportBRNs"), WindowKind::Separate, [] { return new ToolImportBRNs; });
}

} // namespace folivar::tools

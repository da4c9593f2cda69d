/*
 * Fills the shell's window registry with one factory for each catalogue tool window, under the
 * name the shell knows it by. Nothing is built during registration, as each lambda creates its
 * parentless window only when it is called.
 */
#include "register_tool_windows.h"

#include "tool_dup_brns.h"
#include "tool_export_brns.h"
#include "tool_import_brns.h"
#include "tool_update_brns.h"
#include "tool_update_shelf.h"
#include "update_barcodes.h"

#include "search/engine/windows/catalogue_search.h"

#include "stackhold/shell/window_registry.h"

namespace folivar::tools {

void registerToolWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("ToolExportBRNs"), WindowKind::Separate, [] { return new ToolExportBRNs; });
    shell::registerWindow(QStringLiteral("ToolImportBRNs"), WindowKind::Separate, [] { return new ToolImportBRNs; });
    shell::registerWindow(QStringLiteral("ToolUpdateBRNs"), WindowKind::Separate, [] { return new ToolUpdateBRNs; });
    // ProgramSearchEngine() is called inside the lambda, so the engine is fetched when the window
    // is built, not at registration.
    shell::registerWindow(QStringLiteral("ToolDupBRNs"), WindowKind::Child, [] { return new ToolDupBRNs(ProgramSearchEngine()); });
    shell::registerWindow(QStringLiteral("UpdateBarCodes"), WindowKind::Separate, [] { return new UpdateBarCodes; });
    shell::registerWindow(QStringLiteral("ToolUpdateShelf"), WindowKind::Separate, [] { return new ToolUpdateShelf; });
}

} // namespace folivar::tools

#include "register_editor_windows.h"

#include "cataloguing_ubound.h"

#include "stackhold/shell/window_registry.h"

namespace folivar::editors {

void registerEditorWindows()
{
    using shell::WindowKind;
    shell::registerWindow(QStringLiteral("CataloguingUBound"), WindowKind::Child, [] { return new CataloguingUBound; });
}

} // namespace folivar::editors

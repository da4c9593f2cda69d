#include "register_editor_windows.h"

#include "stackhold/shell/window_registry.h"

namespace folivar::editors {

void registerEditorWindows()
{
}

} // namespace folivar::editors

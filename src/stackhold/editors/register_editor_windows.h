#pragma once

namespace folivar::editors {

// Registers the MARC editor windows with the shell as child windows, so that
// the menu opens them (and only activates one that is open).
void registerEditorWindows();

} // namespace folivar::editors

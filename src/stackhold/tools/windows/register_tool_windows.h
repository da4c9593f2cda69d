#pragma once

namespace folivar::tools {

// Registers the catalogue tool windows with the shell's window registry.
void registerToolWindows();

} // namespace folivar::tools

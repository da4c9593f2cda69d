#pragma once

namespace folivar::members {

// Registers the member windows with the main window's registry.
void registerMemberWindows();

} // namespace folivar::members

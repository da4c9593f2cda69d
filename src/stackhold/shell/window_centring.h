#pragma once

class QWidget;

namespace folivar::shell {

// Moves a top-level window to the middle of the free area of its screen.
void centreOnScreen(QWidget& window);

// Moves a working window's frame to the middle of the main window's working
// area; a window outside the main window stays where it is.
void centreInWorkArea(QWidget& child);

// Centres the window the first time it shows: a working window in the main
// window's working area, a top-level window on its screen.
void centreOnFirstShow(QWidget& window);

} // namespace folivar::shell

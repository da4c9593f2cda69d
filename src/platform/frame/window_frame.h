#pragma once

#include <array>
#include <cstdint>

class QWidget;

namespace folivar::frame {

// The Motif window-manager hints of a frame with a title and a border but
// no control box (no window menu, minimise, maximise or close button): the
// flags, functions, decorations, input mode and status, as window managers
// read them. The functions are named (moving and sizing only), since a
// manager that is given no functions offers them all.
std::array<std::uint32_t, 5> motifHintsWithoutControlBox();

// Shows the window's title bar without a control box under any window
// manager: its flags ask the toolkit for it, and on X11 the Motif hints
// are written again each time the window is shown.
void withoutControlBox(QWidget& window);

} // namespace folivar::frame

#pragma once

#include <array>
#include <cstdint>

class QWidget;

namespace folivar::frame {

// The Motif window-manager hints of a window without a control box: the
// flags, functions, decorations, input mode and status, as window managers
// read them. The manager is asked for a border only (a title bar would carry
// its buttons, and some managers draw them whatever the hints say), and for
// moving and sizing, since a manager that is given no functions offers them
// all.
std::array<std::uint32_t, 5> motifHintsWithoutControlBox();

// Shows a top-level window with its caption but no window menu, minimise,
// maximise or close button under any window manager: the manager draws a
// border only (the hints are written again each time the window is shown on
// X11), and the window carries its own caption bar across its top, its icon
// and title on the title bar's colours, by which it is moved. What the window
// holds moves below the bar (call it once the window holds its controls), and
// a window of a fixed size grows by the bar's height.
void withoutControlBox(QWidget& window);

// The caption bar withoutControlBox gave the window; nullptr when none.
QWidget* captionBarOf(const QWidget& window);

} // namespace folivar::frame

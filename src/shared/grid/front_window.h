#pragma once

class QMdiArea;
class QMdiSubWindow;

namespace folivar {

// The visible child window on top of the others in a main window's area,
// whether the area names it active or not; nullptr when none is shown.
QMdiSubWindow* frontSubWindow(const QMdiArea& area);

} // namespace folivar

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace folivar::dialogs {

// Gives the keys back, when a box closes, to the control that had them when
// it opened or, when that went while the box was open (a grid cell's editor
// closes once its value is stored), to the nearest of its parents that takes
// them. The window system makes the window active again only after the box
// is gone, and would then hand the keys to the window's first control,
// bringing the child window that holds it (the main menu) to the front; so
// the keys are given back at once and again as the window becomes active.
class FocusReturn {
public:
    FocusReturn();  // as the box opens
    ~FocusReturn(); // as it has closed
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    class Holders;
    QPointer<Holders> holders_;
};

} // namespace folivar::dialogs

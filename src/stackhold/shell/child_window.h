#pragma once

#include <QWidget>

namespace folivar::shell {

// Base of the windows that live inside Stackhold's main window. The main
// window calls activated() each time the window becomes the active child
// (not when a box over it closes), which is where a window shows the toolbar
// buttons it serves.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void activated() {}
};

} // namespace folivar::shell

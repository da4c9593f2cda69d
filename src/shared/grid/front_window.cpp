/*
 * Walks the area's stacking order from its last, topmost window down and returns the first one
 * that is visible.
 */
#include "front_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace folivar {

QMdiSubWindow* frontSubWindow(const QMdiArea& area)
{
    const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

} // namespace folivar

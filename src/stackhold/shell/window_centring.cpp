/*
 * Computes middle positions for top-level windows and for windows in the MDI area, either at once
 * or at the first show. The delayed form hangs an event filter on the window, which picks the
 * matching function once the window appears and then removes itself.
 */
#include "window_centring.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace folivar::shell {

namespace {

// Watches one window and centres it when it first shows, then goes.
class FirstShowCentring final : public QObject {
public:
    // Being a child of the window, the filter is freed with it even if the window never shows.
    explicit FirstShowCentring(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto& window = static_cast<QWidget&>(*watched);
        // Removed before the move so that a later show leaves the window where the user put it.
        window.removeEventFilter(this);
        if (window.isWindow())
            centreOnScreen(window);
        else
            centreInWorkArea(window);
        // The object is still inside its own event filter, so deletion waits for the event loop.
        // Returning false lets the window handle the show event as usual.
        deleteLater();
        return false;
    }
};

} // namespace

void centreOnScreen(QWidget& window)
{
    // move() places the frame, so the frame's size is what is centred.
    if (const QScreen* display = window.screen()) {
        const QRect room = display->availableGeometry();
        const QSize outer = window.frameGeometry().size();
        // The screen's origin is added because it need not be 0. In a room of 1920 by 1040 at (0,
        // 0), a frame of 800 by 600 goes to (560, 220).
        window.move(room.x() + (room.width() - outer.width()) / 2, room.y() + (room.height() - outer.height()) / 2);
    }
}

void centreInWorkArea(QWidget& child)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(child.parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    if (!area)
        return;
    const QSize room = area->viewport()->size();
    // A frame larger than the area would get a negative position; 0 keeps its top left corner in
    // view.
    frame->move(qMax(0, (room.width() - frame->width()) / 2), qMax(0, (room.height() - frame->height()) / 2));
}

void centreOnFirstShow(QWidget& window)
{
    new FirstShowCentring(window);
}

} // namespace folivar::shell

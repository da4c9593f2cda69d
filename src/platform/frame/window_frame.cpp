/*
 * Replaces the window manager's title bar with one drawn inside the window. withoutControlBox
 * changes the flags, adds a CaptionBar, makes room for it and leaves a filter on the window that
 * sets the border-only property at each show. On a platform other than xcb the property is skipped
 * and the rest still runs.
 */
#include "window_frame.h"

#include "caption_bar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace folivar::frame {

namespace {

constexpr std::uint32_t HintFunctions = 1;
constexpr std::uint32_t HintDecorations = 2;
constexpr std::uint32_t FunctionResize = 2;
constexpr std::uint32_t FunctionMove = 4;
constexpr std::uint32_t DecorBorder = 2;

void writeHints(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const char name[] = "_MOTIF_WM_HINTS";
    // The length leaves out the name's closing null. The zero argument has the server create the
    // atom when it does not exist yet.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const std::array<std::uint32_t, 5> hints = motifHintsWithoutControlBox();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
    std::free(atom);
}

// Writes the hints again whenever the window is shown, after the toolkit
// has written its own.
class HintsOnShow final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            writeHints(*static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

std::array<std::uint32_t, 5> motifHintsWithoutControlBox()
{
    // Comes to {3, 6, 2, 0, 0}.
    return {HintFunctions | HintDecorations, FunctionMove | FunctionResize, DecorBorder, 0, 0};
}

void withoutControlBox(QWidget& window)
{
    // Only the window's type bits are kept; other flags it had are dropped. setWindowFlags hides a
    // window already on screen, which then has to be shown again.
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.installEventFilter(new HintsOnShow(&window));
    auto* bar = new CaptionBar(window);
    // What the window holds goes below the bar: through its layout, or, in a
    // window whose controls stand where they were put, each control.
    const QMargins margins = window.contentsMargins();
    // A layout keeps inside these margins, while the bar sets its own geometry and stays at the
    // top edge.
    window.setContentsMargins(margins.left(), margins.top() + bar->height(), margins.right(), margins.bottom());
    // Direct children are enough, since deeper ones move with their parents. With a bar of 22, a
    // control at 10 goes to 32.
    if (!window.layout())
        for (QWidget* control : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (control != bar)
                control->move(control->x(), control->y() + bar->height());
    // Equal limits mean a fixed height: 300 with a bar of 22 becomes 322, so the lowest controls
    // are not cut off.
    if (window.minimumHeight() == window.maximumHeight())
        window.setFixedHeight(window.maximumHeight() + bar->height());
}

QWidget* captionBarOf(const QWidget& window)
{
    return window.findChild<CaptionBar*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace folivar::frame

#include "window_frame.h"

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
constexpr std::uint32_t DecorResizeHandle = 4;
constexpr std::uint32_t DecorTitle = 8;

void writeHints(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const char name[] = "_MOTIF_WM_HINTS";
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
    return {HintFunctions | HintDecorations, FunctionMove | FunctionResize, DecorBorder | DecorResizeHandle | DecorTitle,
            0, 0};
}

void withoutControlBox(QWidget& window)
{
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.installEventFilter(new HintsOnShow(&window));
}

} // namespace folivar::frame

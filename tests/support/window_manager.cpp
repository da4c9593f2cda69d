/*
 * Runs openbox as a child process for a test and polls the root window, handling Qt events between
 * polls, until a window manager shows there or ten seconds pass.
 */
#include "window_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace folivar::test {

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // With zero or less, no event is handled at all.
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

namespace {

// Whether a window manager has announced itself on the root window.
bool managerAnnounced()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 looks up the atom without creating it. If it doesn't exist yet, the atom is 0, the
    // property request below gets a null reply, and the result is false.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool announced = property && xcb_get_property_value_length(property) > 0;
    std::free(property);
    std::free(atom);
    return announced;
}

} // namespace

OpenboxSession::OpenboxSession()
{
    manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager_.waitForStarted())
        return;
    QElapsedTimer waited;
    waited.start();
    while (!managerAnnounced() && waited.elapsed() < 10000)
        settle(50);
}

OpenboxSession::~OpenboxSession()
{
    manager_.terminate();
    // Blocks until openbox exits, for at most Qt's default 30 seconds.
    manager_.waitForFinished();
}

} // namespace folivar::test

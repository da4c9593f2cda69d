// Message boxes on an X server of their own (Xvfb) under the openbox window
// manager: the title bar the manager draws shows what the box was asked for.
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/widget_responder.h"
#include "search/modal_script.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace folivar;
using namespace folivar::dialogs;

namespace {

// The name the window manager is given for a window (_NET_WM_NAME).
QString managerTitle(const QWidget& window)
{
    // The X11 interface exists only when Qt runs on xcb; on another platform this pointer is null,
    // so the caller must check the platform name first.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    const char name[] = "_NET_WM_NAME";
    // The 1 asks for the atom only if it already exists, rather than creating it. The length
    // leaves out the terminating zero: the array is 13 bytes, the name 12.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return {};
    // The 256 counts units of four bytes, so at most 1024 bytes of title are fetched, from offset
    // 0 and without deleting the property.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window.winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    // The value is not zero-terminated, so its length has to go along with the pointer.
    const QString title = property ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(property)),
                                                       xcb_get_property_value_length(property))
                                   : QString();
    // Replies from xcb belong to the caller and come from malloc; free accepts the null of a
    // failed request.
    std::free(property);
    std::free(atom);
    return title;
}

} // namespace

TEST(BoxesUnderOpenbox, ABoxAskedWithoutATitleHasAnEmptyTitleBar)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::OpenboxSession manager;
    ASSERT_TRUE(manager.running());
    QCoreApplication::setApplicationName(QStringLiteral("Stackhold"));
    WidgetResponder widgets;
    setResponder(&widgets);
    // A title that could not be read is empty as well, so the second case is what shows that the
    // reading works.
    const struct {
        QString asked;
        QString shown;
    } cases[] = {
        {NoTitle, QString()},
        {QStringLiteral("Stock Control"), QStringLiteral("Stock Control")},
    };
    for (const auto& c : cases) {
        QString title;
        test::ModalScript script;
        script.on(QString(), [&title](QDialog& box) {
            test::settle(200);
            // The title has to be read before Return closes the box and its window goes.
            title = managerTitle(box);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        msgBox(QStringLiteral("No such Authority"), Buttons::Ok, Icon::None, c.asked);
        EXPECT_EQ(title.trimmed(), c.shown);
    }
    // The responder is a local object, so the pointer to it is cleared before it is destroyed.
    setResponder(nullptr);
}

// Windows on an X server of their own (Xvfb) under the openbox window
// manager, as a librarian's desktop shows them: a window without a control
// box gets no title bar from the manager (so no buttons), only a border, and
// shows its caption itself.
#include "frame_test.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace folivar;

namespace {

class UnderOpenbox : public ::testing::Test {
protected:
    test::OpenboxSession manager;
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(manager.running());
    }
};

} // namespace

TEST_F(UnderOpenbox, AWindowWithoutAControlBoxHasABorderAndItsOwnCaptionOnly)
{
    QDialog window(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    test::makeNumberDialog(window);
    window.show();
    test::settle();
    // What the manager draws around the window: a title bar would make the
    // top far wider than the sides.
    const QMargins drawn(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    EXPECT_EQ(drawn.top(), drawn.left());
    EXPECT_LE(drawn.top(), 4);
    EXPECT_TRUE(frame::captionBarOf(window)->isVisible());
    EXPECT_EQ(test::captionText(window), QStringLiteral("New Bibliographic Reference Number"));
    // The same again after the window was hidden and shown.
    window.hide();
    test::settle(200);
    window.show();
    test::settle();
    EXPECT_LE(window.geometry().top() - window.frameGeometry().top(), 4);
}

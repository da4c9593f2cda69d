// The kiosk window on an X server of its own (Xvfb) under the openbox window
// manager: it covers the whole screen, with no title bar and no buttons.
#include "platform/frame/window_frame.h"
#include "search/engine/engine.h"
#include "search/opac/opac_window.h"
#include "search/scripted_search_windows.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

using namespace folivar;

TEST(KioskUnderOpenbox, CoversTheWholeScreenWithoutATitleBar)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::OpenboxSession manager;
    ASSERT_TRUE(manager.running());
    test::ScriptedSearchWindows windows;
    cSearchEngine engine(windows);
    opac::OPAC window(engine);
    window.show();
    test::settle();
    // The manager draws nothing around it: its frame is the screen.
    EXPECT_EQ(window.geometry(), window.screen()->geometry());
    EXPECT_EQ(window.frameGeometry(), window.screen()->geometry());
    EXPECT_EQ(frame::captionBarOf(window), nullptr);  // nor a caption of its own

    window.showMinimized();
    test::settle();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.frameGeometry(), window.screen()->geometry());
}

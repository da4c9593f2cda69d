// The kiosk window on a real X display with no window manager, where nobody
// acts on a maximised state: it still covers the screen, and a minimise
// request leaves it there.
#include "search/engine/engine.h"
#include "search/opac/opac_window.h"
#include "search/scripted_search_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

using namespace folivar;

namespace {

// Lets the display answer for a while: X sends its notices some time after
// the requests.
void settle(int milliseconds = 300)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(KioskScreen, CoversTheScreenWithoutAWindowManager)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ScriptedSearchWindows windows;
    cSearchEngine engine(windows);
    opac::OPAC window(engine);
    window.show();
    settle();
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.frameGeometry(), screen);
    // The columns have their shares of the list's width on the full screen.
    QTreeWidget* list = window.list();
    EXPECT_NEAR(list->header()->sectionSize(0), 0.55 * list->width(), 2);
    EXPECT_NEAR(list->header()->sectionSize(1), 0.1 * list->width(), 2);

    window.showMinimized();
    settle();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry(), screen);
}

#include "loanhall/loanhall_main_window.h"
#include "shared/program_values.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using namespace folivar;

TEST(LoanhallMainWindow, ExitClosesTheWindowInFront)
{
    ProgramScope scope;
    loanhall::MDIParent main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QPointer<QWidget> desk = new QWidget;
    desk->setObjectName(QStringLiteral("IssuesandReturns"));
    QPointer<QWidget> bespeaks = new QWidget;
    bespeaks->setObjectName(QStringLiteral("Bespeaks"));
    main.addChild(desk, false)->show();
    QMdiSubWindow* bespeaksFrame = main.addChild(bespeaks);
    bespeaksFrame->show();
    main.area()->setActiveSubWindow(main.area()->subWindowList().first());
    // The bespeaks window lies on top without being the active one, as after
    // a box closed over the desk.
    bespeaksFrame->raise();
    main.exitActiveChild();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bespeaks.isNull(); }, 1000));
    EXPECT_FALSE(desk.isNull());
}

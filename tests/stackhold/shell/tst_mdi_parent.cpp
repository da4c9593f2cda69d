#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/widget_responder.h"
#include "search/modal_script.h"
#include "shared/program_values.h"
#include "stackhold/shell/child_window.h"
#include "stackhold/shell/mdi_parent.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace folivar;

namespace {

// A working window that counts its activations and may ask something when
// activated, as a window that checks its data on activation does.
class AskingWindow : public shell::ChildWindow {
public:
    explicit AskingWindow(const QString& name) { setObjectName(name); }
    int activations = 0;
    bool askOnActivation = false;

    void activated() override
    {
        ++activations;
        if (askOnActivation)
            dialogs::msgBox(QStringLiteral("There are no entries yet."), dialogs::Buttons::Ok, dialogs::Icon::Information);
    }
};

class Activation : public ::testing::Test {
protected:
    ProgramScope scope;
    dialogs::WidgetResponder widgets;
    shell::MDIParent main;
    AskingWindow* first = new AskingWindow(QStringLiteral("First"));
    AskingWindow* second = new AskingWindow(QStringLiteral("Second"));

    void SetUp() override
    {
        dialogs::setResponder(&widgets);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        for (AskingWindow* w : {first, second})
            main.addChild(w)->show();
    }
    void TearDown() override { dialogs::setResponder(nullptr); }

    // Makes the window the active child. The program then loses the focus
    // and gets it back, as it does when a box shown meanwhile closes under a
    // window manager.
    void activate(AskingWindow* window)
    {
        main.area()->setActiveSubWindow(main.subWindowOf(window));
        QEvent away(QEvent::ApplicationDeactivate), back(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &away);
        QCoreApplication::sendEvent(qApp, &back);
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QTest::qWait(20);
    }
};

} // namespace

TEST_F(Activation, ABoxOverAWindowDoesNotActivateItAgain)
{
    activate(second);
    first->activations = second->activations = 0;
    first->askOnActivation = true;
    int boxes = 0;
    test::ModalScript script;
    const auto close = [&boxes](QDialog& box) {
        ++boxes;
        QTest::keyClick(&box, Qt::Key_Return);
    };
    script.on(QString(), close).on(QString(), close);
    activate(first);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(first->activations, 1);
    // Becoming the active window again still runs the handler.
    first->askOnActivation = false;
    activate(second);
    activate(first);
    EXPECT_EQ(first->activations, 2);
    EXPECT_EQ(second->activations, 1);
}

TEST_F(Activation, AWindowThatClosesItselfTakesItsFrameAlong)
{
    auto* leaving = new AskingWindow(QStringLiteral("Leaving"));
    leaving->setAttribute(Qt::WA_DeleteOnClose);
    main.addChild(leaving)->show();
    ASSERT_EQ(main.area()->subWindowList().size(), 3);
    leaving->close();  // as its own Exit button does
    const auto frames = [this] { return main.area()->subWindowList().size(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames() == 2; }, 1000)) << frames() << " frames";
    // A frame closed by its own button still closes and deletes its window.
    QPointer<AskingWindow> kept = new AskingWindow(QStringLiteral("Kept"));
    kept->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = main.addChild(kept);
    frame->show();
    frame->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept.isNull(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames() == 2; }, 1000)) << frames() << " frames";
}

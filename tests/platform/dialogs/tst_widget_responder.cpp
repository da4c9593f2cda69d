/*
 * Drives the real Qt boxes that the widget responder shows, by key presses, and checks the
 * answers, the echo mode and the widths. The dialog functions return only when their box has
 * closed, so each test first registers a handler with a ModalScript, which works on the box while
 * the call is waiting. The handler must close the box, and it passes what it saw back through
 * captured variables. The fixture puts the responder in place for the length of one test.
 */
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/widget_responder.h"
#include "search/modal_script.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>

using namespace folivar::dialogs;

namespace {

class WidgetBoxes : public ::testing::Test {
protected:
    WidgetResponder widgets;
    void SetUp() override { setResponder(&widgets); }
    // TearDown runs before the fixture's members are destroyed, so no pointer to a dead responder
    // stays behind.
    void TearDown() override { setResponder(nullptr); }
};

} // namespace

TEST_F(WidgetBoxes, EnterPressesTheNamedDefaultButton)
{
    // Where no default is named, Enter takes the first button: Yes of YesNoCancel, Retry of
    // RetryCancel.
    const struct {
        Buttons buttons;
        std::optional<Answer> defaultButton;
        Answer answer;
    } cases[] = {
        {Buttons::OkCancel, Answer::Cancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No, Answer::No},
        {Buttons::YesNoCancel, std::nullopt, Answer::Yes},
        {Buttons::RetryCancel, std::nullopt, Answer::Retry},
    };
    for (const auto& c : cases) {
        folivar::test::ModalScript script;
        script.on(QString(), [](QDialog& box) { QTest::keyClick(&box, Qt::Key_Return); });
        const QString text = QStringLiteral("Remove the member?");
        const Answer answer = c.defaultButton ? msgBox(text, c.buttons, Icon::Question, *c.defaultButton)
                                              : msgBox(text, c.buttons, Icon::Question);
        EXPECT_EQ(answer, c.answer) << int(c.buttons);
    }
}

TEST_F(WidgetBoxes, HiddenEntryIsNotShown)
{
    for (const bool hidden : {true, false}) {
        // Starting from Normal means the hidden case passes only if the handler ran and found the
        // password mode.
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        folivar::test::ModalScript script;
        script.on(QString(), [&echo](QDialog& box) {
            auto* edit = box.findChild<QLineEdit*>();
            // A failed assertion leaves only this handler, not the test; the box then stays
            // unanswered by it.
            ASSERT_NE(edit, nullptr);
            echo = edit->echoMode();
            QTest::keyClicks(edit, QStringLiteral("s3cret"));
            // Return in the line edit confirms the box, so the echo mode has to be read before it.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        const auto typed = hidden ? askPassword(QStringLiteral("Password")) : askInput(QStringLiteral("Password"));
        EXPECT_EQ(typed, QStringLiteral("s3cret"));
        EXPECT_EQ(echo, hidden ? QLineEdit::Password : QLineEdit::Normal);
    }
}

// The width of the box that ask shows, and of its title in a bold face.
std::pair<int, int> boxAndTitleWidths(const std::function<void()>& ask)
{
    int width = 0;
    int titleWidth = 0;
    folivar::test::ModalScript script;
    script.on(QString(), [&](QDialog& box) {
        QFont bold = box.font();
        bold.setBold(true);
        // The title is measured as the box itself carries it, so a title that never reached the
        // box counts as 0 wide.
        titleWidth = QFontMetrics(bold).horizontalAdvance(box.windowTitle());
        width = box.width();
        // Escape closes the box whatever its buttons; callers are after the widths and drop the
        // answer.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    ask();
    return {width, titleWidth};
}

// The frame's icon and its three buttons take room beside the title.
TEST_F(WidgetBoxes, AnInputBoxIsWideEnoughForItsWholeTitle)
{
    for (const char* title : {"Search on Surname", "Membership Number", "Please enter an Accesion Number or Barcode as it is printed"}) {
        const auto [width, titleWidth] = boxAndTitleWidths(
            [&] { askInput(QStringLiteral("Enter the surname or first Name"), QString::fromLatin1(title)); });
        // The 120 pixels are the room kept for the icon and buttons: a title 300 wide needs a box
        // of at least 420.
        EXPECT_GE(width, titleWidth + 120) << title;
    }
}

TEST_F(WidgetBoxes, AShortMessageLeavesRoomForItsWholeTitle)
{
    const QString title = QStringLiteral("Folivar - Stackhold - Professional: Riverside Public Library");
    const auto [width, titleWidth] =
        boxAndTitleWidths([&] { msgBox(QStringLiteral("Serial Record Added"), Buttons::Ok, Icon::None, title); });
    // Without a title the width check would ask for no more than 120 pixels and prove little, so
    // the title must have been measured.
    EXPECT_GT(titleWidth, 0);
    EXPECT_GE(width, titleWidth + 120);
}

/*
 * Runs the dialog functions without a screen, against a responder that takes its answers from a
 * script and records what it was asked. Answers are queued before the calls and used up in order
 * by the kind of request they fit; a message box with none left takes its default button. Each
 * test then compares the returned values and the recorded requests. A responder is in force from
 * its construction to the end of its scope, so the braces around one decide who answers the next
 * call.
 */
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_responder.h"

#include <gtest/gtest.h>

using namespace folivar::dialogs;

TEST(ScriptedResponder, RecordsEveryBoxAndGivesTheScriptedAnswers)
{
    setProgramTitle(QStringLiteral("Stackhold"));
    ScriptedResponder script;
    // Each entry waits for a request of its own kind: Cancel goes to the first message box, "700"
    // to the first input, the cancellation to the second input and the path to the file choice.
    // The last two message boxes find no answer left.
    script.answer(Answer::Cancel).type(QStringLiteral("700")).cancelInput().pickFile(QStringLiteral("/tmp/in.mrc"));

    EXPECT_EQ(msgBox(QStringLiteral("The Version of the program and database differ.  \rPlease make sure."),
                     Buttons::OkCancel, Icon::None, QStringLiteral("Upgrading")),
              Answer::Cancel);
    EXPECT_EQ(inputBox(QStringLiteral("Enter the MARC code"), QStringLiteral("Find")), QStringLiteral("700"));
    // A cancelled input gives nullopt, which keeps it apart from an input confirmed with empty
    // text.
    EXPECT_EQ(askInput(QStringLiteral("Again")), std::nullopt);
    EXPECT_EQ(chooseFile({FileChoice::Kind::Open, QStringLiteral("Import"), {}, {}}), QStringLiteral("/tmp/in.mrc"));
    EXPECT_EQ(msgBox(QStringLiteral("Done"), Buttons::Ok, Icon::Information), Answer::Ok);
    // With no default named and no answer queued, the first button counts, here Yes.
    EXPECT_EQ(msgBox(QStringLiteral("Sure?"), Buttons::YesNo, Icon::Question), Answer::Yes);

    // Three message boxes, two inputs and one file choice make the six; the size is asserted
    // because the indexes below depend on it.
    ASSERT_EQ(script.asked().size(), 6);
    const Message first = script.messages().front();
    EXPECT_EQ(first.title, QStringLiteral("Upgrading"));
    EXPECT_EQ(first.icon, Icon::None);
    EXPECT_EQ(first.buttons, Buttons::OkCancel);
    EXPECT_EQ(first.text, QStringLiteral("The Version of the program and database differ.  \rPlease make sure."));
    EXPECT_EQ(script.asked()[1].input.prompt, QStringLiteral("Enter the MARC code"));
    // The second input gave no title, so it was recorded under the program's title.
    EXPECT_EQ(script.asked()[2].input.title, QStringLiteral("Stackhold"));
    // The messages are numbered apart from the other requests: "Done" is the fifth request made
    // but the second message, hence index 1.
    EXPECT_EQ(script.messages()[1].title, QStringLiteral("Stackhold"));
    EXPECT_EQ(script.lastMessage().icon, Icon::Question);
    EXPECT_EQ(script.unusedAnswers(), 0);
}

TEST(ScriptedResponder, ABoxWithNoTitleHasAnEmptyTitleBarAndOthersTheProgramsTitle)
{
    setProgramTitle(QStringLiteral("Stackhold"));
    ScriptedResponder script;
    msgBox(QStringLiteral("Member Not Found"), Buttons::Ok, Icon::None, NoTitle);
    // In this form the default button comes before the title.
    msgBox(QStringLiteral("Remove Blank Lines ?"), Buttons::YesNo, Icon::Question, Answer::No, NoTitle);
    inputBox(QStringLiteral("Enter the first few characters of the surname"), NoTitle);
    msgBox(QStringLiteral("Serial Record Added"));
    ASSERT_EQ(script.asked().size(), 4);
    EXPECT_EQ(script.messages()[0].title, QString());
    EXPECT_EQ(script.messages()[1].title, QString());
    // The input box is third among all requests but is no message, so the last message box is
    // messages()[2] and not [3].
    EXPECT_EQ(script.asked()[2].input.title, QString());
    EXPECT_EQ(script.messages()[2].title, QStringLiteral("Stackhold"));
    // The program title is not held by the responder, so it is cleared here by hand.
    setProgramTitle(QString());
}

TEST(ScriptedResponder, PutsThePreviousResponderBack)
{
    ScriptedResponder outer;
    {
        ScriptedResponder inner;
        msgBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.asked().size(), 1);
    }
    msgBox(QStringLiteral("outer"));
    // Comparing the whole list shows both that the outer responder is back and that it did not
    // record the inner box.
    EXPECT_EQ(outer.messageTexts(), QStringList{QStringLiteral("outer")});
}

TEST(ScriptedResponder, AnUnansweredBoxTakesItsDefaultButton)
{
    const struct {
        Buttons buttons;
        std::optional<Answer> defaultButton;
        Answer taken;
    } cases[] = {
        {Buttons::OkCancel, std::nullopt, Answer::Ok},
        {Buttons::OkCancel, Answer::Cancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, Answer::Ignore, Answer::Ignore},
        {Buttons::AbortRetryIgnore, std::nullopt, Answer::Abort},
        {Buttons::RetryCancel, std::nullopt, Answer::Retry},
        {Buttons::YesNo, Answer::Cancel, Answer::Yes},  // a button the box lacks: its first
        {Buttons::Ok, Answer::No, Answer::Ok},
    };
    for (const auto& c : cases) {
        const auto ask = [&c] {
            const QString text = QStringLiteral("Delete this entry?");
            // The choice is between two calls, so that the cases with nullopt really go through
            // the form that names no default.
            return c.defaultButton ? msgBox(text, c.buttons, Icon::Question, *c.defaultButton) : msgBox(text, c.buttons, Icon::Question);
        };
        {
            // The scope ends the script before the check below that no responder is left.
            ScriptedResponder script;
            EXPECT_EQ(ask(), c.taken) << int(c.buttons);
            // The record keeps the default as it was asked for, even one the box lacks: YesNo with
            // Cancel records Cancel although the answer is Yes.
            EXPECT_EQ(script.lastMessage().defaultButton, c.defaultButton);
        }
        // A batch run without a responder takes the same button.
        ASSERT_EQ(responder(), nullptr);
        EXPECT_EQ(ask(), c.taken) << int(c.buttons);
    }
}

TEST(ScriptedResponder, RecordsHiddenEntry)
{
    setProgramTitle(QStringLiteral("Loanhall"));
    ScriptedResponder script;
    // Hidden and visible inputs draw on the same queue of typed texts, in the order of the calls.
    script.type(QStringLiteral("s3cret")).type(QStringLiteral("visible"));
    EXPECT_EQ(askPassword(QStringLiteral("Override password")), QStringLiteral("s3cret"));
    EXPECT_EQ(askInput(QStringLiteral("Member number")), QStringLiteral("visible"));
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_TRUE(script.asked()[0].input.hidden);
    EXPECT_EQ(script.asked()[0].input.title, QStringLiteral("Loanhall"));
    EXPECT_FALSE(script.asked()[1].input.hidden);
}

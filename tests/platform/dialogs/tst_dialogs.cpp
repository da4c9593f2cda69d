#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/scripted_responder.h"

#include <gtest/gtest.h>

using namespace folivar::dialogs;

TEST(ScriptedResponder, RecordsEveryBoxAndGivesTheScriptedAnswers)
{
    setProgramTitle(QStringLiteral("Stackhold"));
    ScriptedResponder script;
    script.answer(Answer::Cancel).type(QStringLiteral("700")).cancelInput().pickFile(QStringLiteral("/tmp/in.mrc"));

    EXPECT_EQ(msgBox(QStringLiteral("The Version of the program and database differ.  \rPlease make sure."),
                     Buttons::OkCancel, Icon::None, QStringLiteral("Upgrading")),
              Answer::Cancel);
    EXPECT_EQ(inputBox(QStringLiteral("Enter the MARC code"), QStringLiteral("Find")), QStringLiteral("700"));
    EXPECT_EQ(askInput(QStringLiteral("Again")), std::nullopt);
    EXPECT_EQ(chooseFile({FileChoice::Kind::Open, QStringLiteral("Import"), {}, {}}), QStringLiteral("/tmp/in.mrc"));
    EXPECT_EQ(msgBox(QStringLiteral("Done"), Buttons::Ok, Icon::Information), Answer::Ok);
    EXPECT_EQ(msgBox(QStringLiteral("Sure?"), Buttons::YesNo, Icon::Question), Answer::Yes);

    ASSERT_EQ(script.asked().size(), 6);
    const Message first = script.messages().front();
    EXPECT_EQ(first.title, QStringLiteral("Upgrading"));
    EXPECT_EQ(first.icon, Icon::None);
    EXPECT_EQ(first.buttons, Buttons::OkCancel);
    EXPECT_EQ(first.text, QStringLiteral("The Version of the program and database differ.  \rPlease make sure."));
    EXPECT_EQ(script.asked()[1].input.prompt, QStringLiteral("Enter the MARC code"));
    EXPECT_EQ(script.asked()[2].input.title, QStringLiteral("Stackhold"));
    EXPECT_EQ(script.messages()[1].title, QStringLiteral("Stackhold"));
    EXPECT_EQ(script.lastMessage().icon, Icon::Question);
    EXPECT_EQ(script.unusedAnswers(), 0);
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
    EXPECT_EQ(outer.messageTexts(), QStringList{QStringLiteral("outer")});
}

/*
 * Types into the settings window and the password dialog and checks what they leave behind.
 * Settings are followed along two ways, into the values held by g() and into an INI file in a
 * temporary folder, which is filled before each test so that an unchanged value can be recognised.
 * The password dialog hands its result over in g().gNewPassword. The scripted responder records
 * message boxes, so a refused entry can be checked by its text and icon.
 */
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "shared/settings.h"
#include "stackhold/shell/password_screen.h"
#include "stackhold/shell/user_settings.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace folivar;

namespace {

class UserSettingsWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    // Uses dir, so it must stay declared after it: members are initialised in the order of their
    // declaration.
    QString ini = dir.filePath(QStringLiteral("Folivar.ini"));

    void SetUp() override
    {
        // The store has to be in place before loading. Saving right away puts the starting values
        // into the file, so that stored() finds 35 as the text size even when a test saves
        // nothing.
        g().settings = std::make_shared<SettingsStore>(ini);
        LoadSettings();
        SaveSettings();
    }
    // Reads through a QSettings object of its own, so the answer comes from the settings file and
    // not from g().
    QString stored(const QString& key) { return QSettings(ini, QSettings::IniFormat).value(key).toString(); }

    // Opens the window, types into the boxes and presses a button.
    void edit(const QList<QPair<int, QString>>& typed, const char* button)
    {
        auto* window = new shell::UserSettings;
        for (const auto& [row, text] : typed) {
            auto* box = window->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(row));
            // Typed keys are added to the text already there: without this, 40 typed into a box
            // showing 35 would give 3540.
            box->clear();
            QTest::keyClicks(box, text);
        }
        window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        delete window;
    }
};

} // namespace

TEST_F(UserSettingsWindow, ShowsTheNineSettingsAndSavesConvertedValues)
{
    shell::UserSettings window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("User Settings"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text(), QStringLiteral("35"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Text1(5)"))->text(),
              QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe "));

    // The words are accepted in either case, and a number counts as true unless it is zero, so 2
    // is stored as True. What is saved is always spelled "True" or "False", however it was typed.
    const struct {
        const char* typed;
        const char* saved;
    } flags[] = {{"false", "False"}, {"0", "False"}, {"2", "True"}, {"TRUE", "True"}};
    for (const auto& f : flags) {
        edit({{1, QString::fromLatin1(f.typed)}, {0, QStringLiteral("40.4")}, {4, QStringLiteral("BRANCH")}}, "SSCommand1");
        EXPECT_EQ(stored(QStringLiteral("Stackhold/SearchBRNFirst")), QString::fromLatin1(f.saved)) << f.typed;
    }
    // The 40.4 typed into box 0 was converted to a whole number.
    EXPECT_EQ(g().gTextSize, 40);
    EXPECT_EQ(stored(QStringLiteral("General/Location")), QStringLiteral("BRANCH"));
    // edit() typed nothing for this setting; it keeps its value when the others are saved.
    EXPECT_EQ(stored(QStringLiteral("Stackhold/Installed")), QStringLiteral("False"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(UserSettingsWindow, EveryCaptionShowsWholeBeforeItsBox)
{
    shell::UserSettings window;
    for (int i = 0; i < 9; ++i) {
        const auto* label = window.findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(i));
        const auto* box = window.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i));
        ASSERT_NE(label, nullptr);
        // The caption's text may not be wider than the space inside its label, or it would be cut
        // off.
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())) << i;
        EXPECT_GE(label->x(), 0) << i;
        // QRect::right() is the last column inside the rectangle. A label at x 10 with width 100
        // ends at 109, so its box may start at 110.
        EXPECT_LT(label->geometry().right(), box->x()) << i;
        EXPECT_LE(box->geometry().right(), window.width()) << i;
    }
}

TEST_F(UserSettingsWindow, ABoxThatDoesNotConvertNamesItsRowAndChangesNothing)
{
    // 40000 is a number but too large, so it gives Overflow and not Type mismatch. An empty box
    // counts as a mismatch as well.
    const struct {
        int row;
        const char* typed;
        const char* message;
    } cases[] = {
        {0, "abc", "Type mismatch for Size of Catalog Column"},
        {0, "40000", "Overflow for Size of Catalog Column"},
        {3, "abc", "Type mismatch for Show Issues"},
        {8, "", "Type mismatch for Sort By Shelf"},
    };
    for (const auto& c : cases) {
        // Drops the message of the previous case, so that the count of one below belongs to this
        // case alone.
        responder.clear();
        // For row 0 the second entry replaces the 40, since edit() clears the box first. For rows
        // 3 and 8 a valid 40 is sent along with the bad entry, and the size must still remain 35:
        // one bad box keeps the good ones from being saved.
        edit({{0, QStringLiteral("40")}, {c.row, QString::fromLatin1(c.typed)}}, "SSCommand1");
        ASSERT_EQ(responder.messages().size(), 1) << c.typed;
        EXPECT_EQ(responder.lastMessage().text, QString::fromLatin1(c.message));
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);
        EXPECT_EQ(g().gTextSize, 35) << c.message;
        EXPECT_EQ(stored(QStringLiteral("Stackhold/TextSize")), QStringLiteral("35")) << c.message;
    }
}

TEST_F(UserSettingsWindow, CloseWritesNothing)
{
    // SSCommand2 closes the window, so a valid entry must reach neither g() nor the file.
    edit({{0, QStringLiteral("50")}}, "SSCommand2");
    EXPECT_EQ(g().gTextSize, 35);
    EXPECT_EQ(stored(QStringLiteral("Stackhold/TextSize")), QStringLiteral("35"));
}

TEST(PassWordScreenDialog, ConfirmsARetypeOrLeavesFailed)
{
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    // Each attempt uses a new dialog, so no text is left over from the one before. It returns the
    // first box's text after the click, which shows whether the dialog cleared it.
    const auto attempt = [](const QString& first, const QString& second, int button) {
        shell::PassWordScreen dialog;
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Text1(0)")), first);
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Text1(1)")), second);
        dialog.findChild<QPushButton*>(QStringLiteral("Command1(%1)").arg(button))->click();
        return dialog.findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text();
    };
    // The two entries are compared without regard to case, and the spelling of the second one is
    // kept.
    attempt(QStringLiteral("secret"), QStringLiteral("SeCrEt"), 0);
    EXPECT_EQ(g().gNewPassword, QStringLiteral("SeCrEt"));
    // Two empty boxes agree, so the result is an empty password and not "failed".
    attempt(QString(), QString(), 0);
    EXPECT_EQ(g().gNewPassword, QString());
    EXPECT_TRUE(responder.messages().isEmpty());

    EXPECT_EQ(attempt(QStringLiteral("one"), QStringLiteral("two"), 0), QString());
    EXPECT_EQ(g().gNewPassword, QStringLiteral("failed"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("You have retyped your new password incorrectly "));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);

    // Of the fourteen letters typed, the first ten are kept.
    attempt(QStringLiteral("abcdefghijklmn"), QStringLiteral("abcdefghijklmn"), 0);
    EXPECT_EQ(g().gNewPassword, QStringLiteral("abcdefghij"));
    // Button 1 gives "failed" although both boxes agree, and it replaces the password set by the
    // attempt before.
    attempt(QStringLiteral("x"), QStringLiteral("x"), 1);
    EXPECT_EQ(g().gNewPassword, QStringLiteral("failed"));
}

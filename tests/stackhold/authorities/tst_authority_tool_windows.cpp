// The two authority tools in the running frame, opened from the tools page
// and driven through their controls.
#include "authority_test.h"

#include "../../search/search_fixture.h"
#include "../support_frame.h"

#include "platform/db/sql.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/derived_data.h"
#include "stackhold/authorities/windows/register_authority_windows.h"
#include "stackhold/authorities/windows/tool_dup_arns.h"
#include "stackhold/authorities/windows/tool_update_arns.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace folivar::test {
namespace {

// Opens the merge and renumbering tools in a started frame and works them through their buttons,
// boxes and keys. A test reaches a tool by its position on the tools page, finds controls by
// object name, and checks box texts, the messages collected by app.responder and the rows in
// g().gDB. That global database is the one the windows work on, so the tests add their data there
// after the frame has started. addAuthority gives a test the duplicate or the shared number it
// needs.
class AuthorityToolWindows : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    ProgramSearch search;
    FakeNewAuthority newAuthority;

    void SetUp() override
    {
        authorities::registerAuthorityWindows(newAuthority.port());
        // A fatal failure in SetUp also skips the test body, so no test goes on to look for
        // windows in a frame that did not start.
        ASSERT_TRUE(app.start());
        addSearchFixture(g().gDB);
    }
    QWidget* runToolsEntry(int position)
    {
        constexpr int toolsPage = 8;
        return app.runMenuEntry(toolsPage, position);
    }
    // Object names carry an index where several controls share a name, as in Text1(0) and
    // Text1(1). The check puts a missing name in the test output before the caller uses the
    // pointer.
    template <typename T>
    static T* control(QWidget* window, const QString& name)
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QString text(QWidget* window, const QString& box) { return control<QLineEdit>(window, box)->text(); }
    static void press(QWidget* window, const QString& button) { control<QPushButton>(window, button)->click(); }
    void addAuthority(const QString& type, const QString& arn, const QString& value)
    {
        db::execute(g().gDB, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, '')"), {type, arn});
        db::execute(g().gDB,
                    QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, 'a', '0', ?)"),
                    {type, arn, value});
        // The heading is built from the subfields, so both inserts must come first. Without this
        // call it would stay empty.
        UpdateARNValue(g().gDB, type, arn);
    }
};

TEST_P(AuthorityToolWindows, TheMergeToolFindsAndMergesAPairThroughItsButtons)
{
    // The cast gives null when the entry opened some other window or none, so the assertion below
    // also proves that position 2 leads to this tool.
    auto* window = qobject_cast<authorities::ToolDupARNs*>(runToolsEntry(2));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Merge Duplicate ARNs"));
    EXPECT_TRUE(isCentred(window));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Text1(0)"))->toolTip(), QStringLiteral("Enter the BRN which must remain"));
    EXPECT_FALSE(control<QLineEdit>(window, QStringLiteral("Text4"))->isVisible());

    press(window, QStringLiteral("SSCommand1(2)"));
    EXPECT_EQ(app.responder.messageTexts(), QStringList{QStringLiteral("No Duplicates Found")});

    // Differs from PERS 00000100, Smith, John, in case alone, and is found as its duplicate all
    // the same. The lower number lands in Text1(0), the box for the one that remains, and 00000200
    // in the box for the one merged away.
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000200"), QStringLiteral("SMITH, JOHN"));
    press(window, QStringLiteral("SSCommand1(2)"));
    EXPECT_EQ(text(window, QStringLiteral("Text1(0)")), QStringLiteral("00000100"));
    EXPECT_EQ(text(window, QStringLiteral("Text1(1)")), QStringLiteral("00000200"));
    EXPECT_EQ(control<QPlainTextEdit>(window, QStringLiteral("Text2(1)"))->toPlainText(), QStringLiteral("SMITH, JOHN"));
    EXPECT_EQ(text(window, QStringLiteral("Text3(1)")), QStringLiteral("Persons/Authors"));
    // Text4 is never shown but holds the type code, while Text3 shows the readable name.
    EXPECT_EQ(text(window, QStringLiteral("Text4")), QStringLiteral("PERS"));

    press(window, QStringLiteral("SSCommand1(1)"));
    EXPECT_EQ(app.responder.messageTexts().last(), QStringLiteral("Update Completed"));
    EXPECT_TRUE(text(window, QStringLiteral("Text1(1)")).isEmpty());
    EXPECT_TRUE(db::rows(g().gDB, QStringLiteral("SELECT 1 FROM AUTHORITIES WHERE ARN = '00000200'")).empty());

    // Enter looks a number up as typed.
    auto* secondary = control<QLineEdit>(window, QStringLiteral("Text1(1)"));
    // The fixture has an authority 00000101, yet 101 is not found: this box does not pad, and the
    // message repeats the number as it was typed. The box is emptied after the failed lookup.
    secondary->setText(QStringLiteral("101"));
    QTest::keyClick(secondary, Qt::Key_Return);
    EXPECT_EQ(app.responder.messageTexts().last(), QStringLiteral("Cannot find ARN 101"));
    EXPECT_TRUE(secondary->text().isEmpty());
    const QStringList untouched = app.responder.messageTexts();
    EXPECT_FALSE(untouched.contains(QStringLiteral("The window ToolDupARNs is not available in this version of Stackhold.")));

    press(window, QStringLiteral("SSCommand1(0)"));
    EXPECT_FALSE(window->isVisible());
}

TEST_P(AuthorityToolWindows, TheRenumberingToolRunsStopsAndClosesOnTheSecondEsc)
{
    auto* window = qobject_cast<authorities::ToolUpdateARNs*>(runToolsEntry(4));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update ARNs"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(isCentred(window));
    EXPECT_EQ(text(window, QStringLiteral("Text1")), QStringLiteral("00000000"));
    EXPECT_EQ(text(window, QStringLiteral("Text2")), QStringLiteral("99999999"));
    EXPECT_FALSE(control<QLineEdit>(window, QStringLiteral("Text3"))->isVisible());
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("Command2"))->isDefault());
    EXPECT_TRUE(test::endsAtItsLastControl(window));

    // Shares its number with the fixture's PERS 00000100, so the first step of the run has
    // something to renumber. With the counter set to 500, the new number is known beforehand.
    addAuthority(QStringLiteral("SUBJ"), QStringLiteral("00000100"), QStringLiteral("Sharing"));
    db::execute(g().gDB, QStringLiteral("UPDATE GLOBAL SET NextARN = 500"));
    // Esc between the second and the third authority stops the run.
    int steps = 0;
    // The key press is delivered while the run is still going, from inside its own hook. The
    // counter is captured by reference and lives until the end of the test, so the second run
    // below can use the hook too.
    window->renumbering().betweenSteps = [&] {
        if (++steps == 2)
            QTest::keyClick(window, Qt::Key_Escape);
    };
    // The click returns when the run has ended, so the results can be checked at once without
    // waiting for events.
    press(window, QStringLiteral("Command1"));
    EXPECT_EQ(app.responder.messageTexts(), QStringList{QStringLiteral("Processing stopped")});
    // The window shows where to resume: two authorities were walked and 00000102 is next. Text3
    // holds the last one walked, although it is hidden.
    EXPECT_EQ(text(window, QStringLiteral("Text1")), QStringLiteral("00000102"));
    EXPECT_EQ(text(window, QStringLiteral("Text3")), QStringLiteral("PERS/00000101"));
    // The heading was built by addAuthority, so it can be used to find the authority under its new
    // number. The stop does not undo a step that was finished before it.
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT ARN FROM AUTHORITIES WHERE ARNType = 'SUBJ' AND ARNValue = 'Sharing'"))
                  .toString(),
              QStringLiteral("00000500"));

    // No authority lies between 5 and 20, so this run completes without a step and the hook is not
    // reached. What remains to be seen is the padding of both boxes.
    control<QLineEdit>(window, QStringLiteral("Text1"))->setText(QStringLiteral("5"));
    control<QLineEdit>(window, QStringLiteral("Text2"))->setText(QStringLiteral("20"));
    press(window, QStringLiteral("Command1"));
    EXPECT_EQ(app.responder.messageTexts().last(), QStringLiteral("Completed"));
    EXPECT_EQ(text(window, QStringLiteral("Text1")), QStringLiteral("00000005"));
    EXPECT_EQ(text(window, QStringLiteral("Text2")), QStringLiteral("00000020"));

    // With no run going, the first Esc leaves the window open and the next one closes it. The Esc
    // that stopped the earlier run does not count towards the two.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(app.responder.messageTexts().join(QLatin1Char('\n')).contains(QStringLiteral("not available")));
}

FOLIVAR_BOTH_ENGINES(AuthorityToolWindows);

} // namespace
} // namespace folivar::test

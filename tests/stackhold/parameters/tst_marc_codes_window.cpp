/*
 * Exercises the grid over the MARC table: a menu entry filters the rows by the beginning of their
 * tag, header clicks sort them, and edits are written to the database at once. SetUp opens the
 * window for each test after adjusting the table. The responder plays the user at the filter's
 * prompt and records what was asked and said. Expected rows are computed from the table itself, so
 * the tests rely on the codes the database comes with but not on the order in which the grid shows
 * them.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "stackhold/parameters/marc_codes_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

#include <memory>

using namespace folivar;

namespace {

class MarcCodes : public test::ParameterWindowTest {
protected:
    std::unique_ptr<parameters::MaintMARCCodes> window;

    void SetUp() override
    {
        ParameterWindowTest::SetUp();
        // Makes sure that the answer 9 finds nothing. It has to happen before the window is
        // created and loads its rows.
        db::execute(db, QStringLiteral("DELETE FROM MARC WHERE MARC LIKE '9%'"));
        window = std::make_unique<parameters::MaintMARCCodes>();
        window->show();
    }

    QAction* menuEntry(int index)
    {
        return window->findChild<QAction*>(QStringLiteral("mnuSelect(%1)").arg(index));
    }
    QStringList shown(int column) { return test::shownColumn(*window, column); }
    // Compares in C++ and not with LIKE, so the expected tags do not depend on how a database
    // matches patterns or treats wildcards.
    QStringList tagsStartingWith(const QString& prefix)
    {
        QStringList tags;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT MARC FROM MARC")))
            if (r.value(0).toString().startsWith(prefix))
                tags.append(r.value(0).toString());
        tags.sort();
        return tags;
    }
    int codeCount() { return db::scalar(db, QStringLiteral("SELECT count(*) FROM MARC")).toInt(); }
    void clickHeader(int section) { test::clickHeader(*window, section); }
    // Ignores case. It also serves as the order a click on the header of column 3 has to produce,
    // so both engines must sort that column in this way.
    static QStringList sorted(QStringList values)
    {
        std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return values;
    }
    // The responder keeps messages and prompts in one list. With the prompts picked out in order,
    // the size tells how often the user was asked.
    QList<dialogs::Input> inputsAsked() const
    {
        QList<dialogs::Input> inputs;
        for (const auto& asked : responder.asked())
            if (asked.kind == dialogs::ScriptedResponder::Asked::Kind::Input)
                inputs.append(asked.input);
        return inputs;
    }
};

} // namespace

TEST_P(MarcCodes, OpensUnfilteredWithItsMenuAndReport)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MARC Code Maintenance"));
    EXPECT_EQ(window->model().dataRowCount(), codeCount());
    EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\MARCCodes.rpt"));
    ASSERT_NE(menuEntry(0), nullptr);
    EXPECT_EQ(menuEntry(0)->text(), QStringLiteral("Select All"));
    EXPECT_FALSE(menuEntry(0)->isEnabled());
    EXPECT_TRUE(menuEntry(1)->isSeparator());
    EXPECT_EQ(menuEntry(2)->text(), QStringLiteral("Select by MARC"));

    // The right mouse button in the grid opens the menu.
    QWidget* viewport = window->grid()->viewport();
    // Sent to the viewport, the widget inside the grid that gets the mouse events. sendEvent
    // delivers before it returns, so the menu can be checked right away.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(viewport, &click);
    EXPECT_TRUE(window->popupMenu()->isVisible());
    window->popupMenu()->hide();
}

TEST_P(MarcCodes, SelectByMarcShowsTheTagsBeginningWithTheAnswer)
{
    struct Case {
        const char* answer;
        const char* prefix;  // the tags expected
    };
    // The answer 2001 finds the tags that begin with 200, while 7 and 61 are used as they are.
    for (const Case& c : {Case{"7", "7"}, Case{"2001", "200"}, Case{"61", "61"}}) {
        responder.type(QString::fromLatin1(c.answer));
        menuEntry(2)->trigger();
        EXPECT_EQ(sorted(shown(1)), tagsStartingWith(QString::fromLatin1(c.prefix))) << c.answer;
        // Two empty lists would also be equal, so the filter must be seen to find something.
        EXPECT_FALSE(shown(1).isEmpty()) << c.answer;
        EXPECT_TRUE(menuEntry(0)->isEnabled());
    }
    EXPECT_TRUE(responder.messages().isEmpty());
    const dialogs::Input asked = inputsAsked().value(0);
    EXPECT_EQ(asked.prompt, QStringLiteral("Please enter the general MARC Code you are searching for: "));
    EXPECT_EQ(asked.title, QStringLiteral("MARC Code filter"));

    // A header keeps the filter and orders by its column.
    responder.type(QStringLiteral("7"));
    menuEntry(2)->trigger();
    const QStringList tags = sorted(shown(1));
    clickHeader(3);
    EXPECT_EQ(sorted(shown(1)), tags);
    EXPECT_EQ(shown(3), sorted(shown(3)));

    // "Select All" shows every code again, and so does every sort after it.
    menuEntry(0)->trigger();
    EXPECT_FALSE(menuEntry(0)->isEnabled());
    EXPECT_EQ(window->model().dataRowCount(), codeCount());
    clickHeader(3);
    EXPECT_EQ(window->model().dataRowCount(), codeCount());
}

TEST_P(MarcCodes, AnAnswerMatchingNoTagAsksAgainUntilTheAnswerIsEmpty)
{
    // "9": no such tags; "2_%": the wildcards match only themselves.
    for (const char* answer : {"9", "2_%"}) {
        responder.clear();
        // A search without a match reports it and asks again. The empty second answer is what ends
        // this loop.
        responder.type(QString::fromLatin1(answer)).type(QString());
        menuEntry(2)->trigger();
        EXPECT_EQ(inputsAsked().size(), 2) << answer;
        ASSERT_EQ(responder.messages().size(), 1) << answer;
        EXPECT_EQ(responder.lastMessage().text, QStringLiteral("THe MARC Code you entered was not found. Please try again"));
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
        // Giving up does not undo the filter: the grid stays empty until "Select All" is chosen.
        EXPECT_EQ(window->model().dataRowCount(), 0) << answer;
        EXPECT_TRUE(menuEntry(0)->isEnabled());
        menuEntry(0)->trigger();
    }
    // An empty answer first leaves the rows as they were; the empty prefix
    // then matches every tag at the next sort.
    responder.clear();
    responder.cancelInput();
    menuEntry(2)->trigger();
    EXPECT_EQ(window->model().dataRowCount(), codeCount());
    // The abandoned question still counts as a filter, now with an empty prefix, which is why
    // "Select All" is on offer although every row is shown.
    EXPECT_TRUE(menuEntry(0)->isEnabled());
    clickHeader(1);
    EXPECT_EQ(window->model().dataRowCount(), codeCount());
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(MarcCodes, LookupAndRepeatTakeYOrN)
{
    EditableGridModel& model = window->model();
    // Looks the row up by its key, because its position depends on the codes present and their
    // order.
    const int row = model.findFirst({{QStringLiteral("MARC"), QStringLiteral("200")}, {QStringLiteral("Item"), QStringLiteral("a")}});
    ASSERT_GE(row, 0);
    // Asks the table and not the model, so each check proves that the edit was stored, or that a
    // refused one was not.
    const auto storedRepeat = [&] {
        return db::scalar(db, QStringLiteral("SELECT IsRepeatable FROM MARC WHERE MARC = '200' AND Item = 'a'")).toBool();
    };
    EXPECT_TRUE(model.setData(model.index(row, 5), QStringLiteral("yes")));
    EXPECT_TRUE(storedRepeat());
    // Refused without a message box; the Yes stored before has to survive.
    EXPECT_FALSE(model.setData(model.index(row, 5), QStringLiteral("x")));
    EXPECT_TRUE(storedRepeat());
    EXPECT_TRUE(model.setData(model.index(row, 5), QStringLiteral("no")));
    EXPECT_FALSE(storedRepeat());
    EXPECT_TRUE(responder.messages().isEmpty());
}

FOLIVAR_BOTH_ENGINES(MarcCodes);

// The user-defined reports: the rows of REPORTS (which has no key), and the
// window "General Reports" that keeps them.
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/report/report_fixture.h"
#include "platform/report/report_form.h"
#include "platform/report/show_report.h"
#include "platform/report/template_locator.h"
#include "shared/program_values.h"
#include "stackhold/shell/general_reports.h"
#include "stackhold/shell/general_reports_table.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/shell_hooks.h"
#include "stackhold/shell/shell_reports.h"
#include "stackhold/shell/window_registry.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// An invalid QVariant is bound as SQL NULL, which the tests keep apart from an empty text.
const QVariant Null;

// Lets the tests write plain literals and Null side by side. The order is category, caption,
// condition and report file, the same as the grid's columns 1 to 4.
shell::UserReport userReport(const QVariant& category, const QVariant& caption, const QVariant& condition, const QVariant& file)
{
    return {category, caption, condition, file};
}

class GeneralReportsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // Refers into the fixture member, so it must be declared after it. The database is built anew
    // for each test, which lets a test empty or rename REPORTS freely.
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;

    void SetUp() override
    {
        g().gDB = db;
        // Reads g().gDB when a report runs, not when the function is set, so it follows the
        // database current at that time.
        report::setReportDatabase([] { return g().gDB; });
        for (const shell::UserReport& r : {
                 // Each row brings a case of its own: a path with an ampersand, a NULL condition,
                 // two rows in one category, an apostrophe in a category, and a NULL category
                 // beside an empty condition.
                 userReport("Fines", "Unpaid fines", "({ISSUES.FineDue}<>0) AND Isnull({ISSUES.FinePaid})", "reports\\i&rfines.rpt"),
                 userReport("Members", "All members", Null, "reports\\members.rpt"),
                 userReport("Members", "Adults", "{MEMBERS.MemberType}='A'", "reports\\memalphalist.rpt"),
                 userReport("O'Hara's", "Staff list", "{MEMBERS.Category}='Staff'", "reports\\members.rpt"),
                 userReport(Null, "Loose", "", "reports\\Languages.rpt"),
             })
            shell::addUserReport(db, r);
    }

    int count(const QString& where = QStringLiteral("1 = 1"), const QVariantList& values = {})
    {
        // The condition is joined on as text, so the tests write it themselves and bind the values
        // that vary. The default 1 = 1 counts the whole table.
        return db::scalar(db, QStringLiteral("SELECT count(*) FROM REPORTS WHERE ") + where, values).toInt();
    }
    static QStringList captions(shell::GeneralReports& window)
    {
        QStringList list;
        // Stops at dataRowCount(), which leaves out the row for adding a report.
        for (int row = 0; row < window.model().dataRowCount(); ++row)
            list.append(window.model().report(row)[shell::ReportCaption].toString());
        return list;
    }
    static void clickHeader(shell::GeneralReports& window, int section)
    {
        QHeaderView* header = window.grid()->horizontalHeader();
        // The middle of the section, away from its edges, where a press would start resizing the
        // column instead of clicking it.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    static QAction* action(shell::GeneralReports& window, const QString& name)
    {
        return window.findChild<QAction*>(name);
    }
};

} // namespace

TEST_P(GeneralReportsTest, ACopyIsCutTo50CharactersAndKeepsTheRestOfTheRow)
{
    const QString fifty = QStringLiteral("Overdue loans of junior members by class teachers!");
    ASSERT_EQ(fifty.size(), 50);
    // The prefix takes 8 of the 50 characters, so 42 remain for the old caption: 8 + 42 = 50.
    // Adults is short enough to stay whole.
    EXPECT_EQ(shell::copyCaption(fifty), QStringLiteral("Copy of ") + fifty.left(42));
    EXPECT_EQ(shell::copyCaption(QStringLiteral("Adults")), QStringLiteral("Copy of Adults"));

    shell::GeneralReports window;
    // The row is looked up by caption, since the place of Loose, and so the row numbers, differ
    // between the engines. It must be current before the click, because the button copies the
    // current row.
    window.grid()->setCurrentIndex(window.model().index(int(captions(window).indexOf(QStringLiteral("Unpaid fines"))), 2));
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("Caption = ? AND Category = ? AND Report = ?"),
                    {QStringLiteral("Copy of Unpaid fines"), QStringLiteral("Fines"), QStringLiteral("reports\\i&rfines.rpt")}),
              1);
    // The window's model has the copy as well, so the button reloads the grid after storing.
    EXPECT_TRUE(captions(window).contains(QStringLiteral("Copy of Unpaid fines")));

    // A copy of a row without a condition has none either.
    shell::copyUserReport(db, userReport("Members", fifty, Null, "reports\\members.rpt"));
    EXPECT_EQ(count(QStringLiteral("Caption = ? AND Condition IS NULL"), {QStringLiteral("Copy of ") + fifty.left(42)}), 1);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(GeneralReportsTest, AChangeOrDeletionTakesOneRowWhateverItsNullsAndTwins)
{
    // NULL in one column and an empty text in another. A plain Category = NULL matches no row in
    // SQL, so finding this one needs a comparison that treats NULL as a value.
    const shell::UserReport loose = userReport(Null, "Loose", "", "reports\\Languages.rpt");
    shell::changeUserReport(db, loose, userReport("Misc", "Loose", "", "reports\\Languages.rpt"));
    EXPECT_EQ(count(QStringLiteral("Category = 'Misc'")), 1);
    EXPECT_EQ(count(QStringLiteral("Category IS NULL")), 0);

    const shell::UserReport twin = userReport("Members", "All members", Null, "reports\\members.rpt");
    // Now two rows are identical in all four columns. REPORTS has no key to tell them apart, so
    // the change must be held to one: one All members stays and one becomes Everyone.
    shell::addUserReport(db, twin);
    shell::changeUserReport(db, twin, userReport("Members", "Everyone", Null, "reports\\members.rpt"));
    EXPECT_EQ(count(QStringLiteral("Caption = 'All members'")), 1);
    EXPECT_EQ(count(QStringLiteral("Caption = 'Everyone'")), 1);
    shell::addUserReport(db, twin);
    // The same for deletion: the twin was added again, two rows match, and one is left after the
    // first call and none after the second.
    shell::deleteUserReport(db, twin);
    EXPECT_EQ(count(QStringLiteral("Caption = 'All members'")), 1);
    shell::deleteUserReport(db, twin);
    EXPECT_EQ(count(QStringLiteral("Caption = 'All members'")), 0);

    // Rows that differ in letter case only: the one written so goes, the
    // other stays as it was written.
    shell::addUserReport(db, userReport("members", "All members", Null, "reports\\members.rpt"));
    shell::addUserReport(db, twin);
    // Both spellings are in the table, and an engine that ignores case would match either. The row
    // spelled Members has to go, and the query below finds the other one still written members.
    shell::deleteUserReport(db, twin);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Category FROM REPORTS WHERE Caption = 'All members'")).toString(),
              QStringLiteral("members"));
    // Clears the last All members row, so the twin used below is certain to be missing.
    shell::deleteUserReport(db, userReport("members", "All members", Null, "reports\\members.rpt"));

    // A row that is gone is said to be gone; nothing else changes.
    const int before = count();
    // Caught by hand rather than with EXPECT_THROW, because the text of the error is checked too.
    try {
        shell::deleteUserReport(db, twin);
        ADD_FAILURE() << "a row that is gone was deleted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The report has been changed or deleted on another workstation."));
    }
    EXPECT_THROW(shell::changeUserReport(db, twin, loose), db::DbError);
    // Neither failed call may take or add a row: a change of a missing report must not turn into
    // an insertion.
    EXPECT_EQ(count(), before);
}

TEST_P(GeneralReportsTest, TheGridShowsTheReportsByCategoryAndCaptionWithTheirHeaderButtons)
{
    shell::GeneralReports window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("General Reports"));
    // Column 0 is hidden, so the visible columns run from 1 to 4 and the header list is read at c
    // - 1.
    EXPECT_TRUE(window.grid()->isColumnHidden(0));
    const QStringList headers{QStringLiteral("Category"), QStringLiteral("Caption"), QStringLiteral("Condition"), QStringLiteral("Report")};
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(window.grid()->model()->headerData(c, Qt::Horizontal).toString(), headers[c - 1]);
    QStringList shown = captions(window);
    shown.removeAll(QStringLiteral("Loose"));  // no category: first in one engine, last in the other
    // Sorted by category and then by caption: Adults comes before All members although it was
    // added after it.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Unpaid fines"), QStringLiteral("Adults"), QStringLiteral("All members"),
                                  QStringLiteral("Staff list")}));
    EXPECT_EQ(window.model().rowCount(), window.model().dataRowCount() + 1);  // the row for adding one
    // A new window starts in the category column; selecting or sorting later moves to the caption
    // column.
    EXPECT_EQ(window.grid()->currentIndex().column(), 1);
    // Compared with the model's first row and not with a fixed caption, because Loose is first in
    // one engine only.
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Text3"))->text(), window.model().report(0)[shell::ReportCaption].toString());
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(GeneralReportsTest, ACategoryShowsItsRowsAndAnySortShowsAllAgain)
{
    shell::GeneralReports window;
    window.show();
    QAction* selectAll = action(window, QStringLiteral("mnuItem2(0)"));
    ASSERT_NE(selectAll, nullptr);
    EXPECT_EQ(selectAll->text(), QStringLiteral("Select All"));
    // With nothing selected yet there is nothing to undo, so the entry is disabled until the first
    // selection or sort.
    EXPECT_FALSE(selectAll->isEnabled());
    EXPECT_TRUE(action(window, QStringLiteral("mnuItem2(1)"))->isSeparator());
    EXPECT_EQ(action(window, QStringLiteral("mnuItem2(2)"))->text(), QStringLiteral("Select by Category"));
    EXPECT_EQ(window.popupMenu()->title(), QStringLiteral("Filter"));
    QStringList categories;
    for (QAction* a : window.findChild<QMenu*>(QStringLiteral("mnuPubs"))->actions())
        categories.append(a->data().toString());
    categories.sort();
    // Five reports give four entries, since Members is listed once. The report without a category
    // appears as an empty text, and sorting here evens out where the engines place it.
    EXPECT_EQ(categories, (QStringList{QString(), QStringLiteral("Fines"), QStringLiteral("Members"), QStringLiteral("O'Hara's")}));

    // Each step and the captions it shows: exactly these, or (empty) all
    // five, whose order the engines' places for "no category" decide.
    const std::pair<std::function<void()>, QStringList> steps[] = {
        {[&] { window.selectCategory(QStringLiteral("Members")); }, {QStringLiteral("Adults"), QStringLiteral("All members")}},
        {[&] { clickHeader(window, 2); }, {}},
        {[&] { window.selectCategory(QStringLiteral("O'Hara's")); }, {QStringLiteral("Staff list")}},
        {[&] { window.selectCategory(QString()); }, {QStringLiteral("Loose")}},
        {[&] { selectAll->trigger(); }, {}},
        {[&] { window.selectCategory(QStringLiteral("Fines")); }, {QStringLiteral("Unpaid fines")}},
        {[&] { clickHeader(window, 4); }, {}},
    };
    // The steps build on each other in one window: each sort and the Select All follow a
    // selection, so five captions prove that the filter was dropped. The apostrophe in O'Hara's
    // must reach the query as part of the value, and an empty name selects the reports without a
    // category.
    for (const auto& [act, expected] : steps) {
        act();
        QStringList shown = captions(window);
        if (expected.isEmpty())
            EXPECT_EQ(shown.size(), 5);
        else
            EXPECT_EQ(shown, expected);
        // Reloading the rows would lose the current cell, so each step has to set it again, in the
        // caption column.
        EXPECT_EQ(window.grid()->currentIndex().column(), 2);
        EXPECT_TRUE(selectAll->isEnabled());
    }
    // The Report header sorts by category and caption, not by the path.
    QStringList shown = captions(window);
    shown.removeAll(QStringLiteral("Loose"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Unpaid fines"), QStringLiteral("Adults"), QStringLiteral("All members"),
                                   QStringLiteral("Staff list")}));
    // Column 3 sorts by the condition itself. The empty one of Loose comes first, then the one
    // starting with a bracket, then {MEMBERS.Category} before {MEMBERS.MemberType}. All members is
    // taken out before comparing, since the place of a NULL depends on the engine.
    clickHeader(window, 3);
    shown = captions(window);
    shown.removeAll(QStringLiteral("All members"));  // no condition
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Loose"), QStringLiteral("Unpaid fines"), QStringLiteral("Staff list"),
                                   QStringLiteral("Adults")}));
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(GeneralReportsTest, DeletingAsksFirstAndCancelKeepsTheRow)
{
    shell::GeneralReports window;
    window.show();
    window.grid()->setCurrentIndex(window.model().index(0, 2));
    // Read before the deletion, because which report is in row 0 depends on the engine and the row
    // is gone afterwards.
    const QVariant caption = window.model().report(0)[shell::ReportCaption];
    // Answers are used up in order: the first Delete key gets Cancel and the second gets Ok.
    boxes.answer(dialogs::Answer::Cancel).answer(dialogs::Answer::Ok);
    QTest::keyClick(window.grid(), Qt::Key_Delete);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Do you really want to delete this report"));
    EXPECT_EQ(boxes.lastMessage().buttons, dialogs::Buttons::OkCancel);
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
    EXPECT_EQ(count(QStringLiteral("Caption = ?"), {caption}), 1);
    // After Cancel the grid still has its five rows and the current cell, so the second key press
    // asks about the same report.
    EXPECT_EQ(window.model().dataRowCount(), 5);
    QTest::keyClick(window.grid(), Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("Caption = ?"), {caption}), 0);
    EXPECT_EQ(window.model().dataRowCount(), 4);
}

TEST_P(GeneralReportsTest, CellsAndBoxesAreStoredAtOnceAndTheAddRowAddsAReport)
{
    shell::GeneralReports window;
    window.show();
    shell::GeneralReportsModel& model = window.model();
    const int adults = int(captions(window).indexOf(QStringLiteral("Adults")));
    ASSERT_GE(adults, 0);
    // Column 3 is the condition. The apostrophes in the value are part of it, so it is bound when
    // counted and must be stored unchanged.
    EXPECT_TRUE(model.setData(model.index(adults, 3), QStringLiteral("{MEMBERS.MemberType}='J'")));
    EXPECT_EQ(count(QStringLiteral("Caption = 'Adults' AND Condition = ?"), {QStringLiteral("{MEMBERS.MemberType}='J'")}), 1);

    // The caption box below the grid shows the current row and writes it.
    window.grid()->setCurrentIndex(model.index(adults, 1));
    auto* caption = window.findChild<QLineEdit*>(QStringLiteral("Text3"));
    EXPECT_EQ(caption->text(), QStringLiteral("Adults"));
    caption->clear();
    QTest::keyClicks(caption, QStringLiteral("Juniors"));
    // Return is what commits the box. Pending events are then run before the table is read, in
    // case the write waits for the event loop.
    QTest::keyClick(caption, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("Caption = 'Juniors'")), 1);

    // Esc ends the editing of a cell and stores nothing.
    window.grid()->setFocus();
    window.grid()->edit(model.index(adults, 2));
    // The view deletes its editor when editing ends. A QPointer becomes null then, where a plain
    // pointer would be left dangling for the check below.
    QPointer<QLineEdit> editor = window.grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("zzz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    // processEvents() does not carry out deleteLater(), so the deferred deletions are sent
    // explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    // The row still has its earlier caption, so neither the typed text nor a part of it was
    // written.
    EXPECT_EQ(count(QStringLiteral("Caption = 'Juniors'")), 1);

    // A caption longer than its column is refused.
    boxes.clear();
    // One character more than the 50 the column holds. Here setData returns false, and the box
    // names both the value and the column.
    EXPECT_FALSE(model.setData(model.index(adults, 2), QString(51, u'x')));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The value ") + QString(51, u'x') + QStringLiteral(" does not fit the column Caption"));

    const int add = model.dataRowCount();
    EXPECT_TRUE(model.setData(model.index(add, 2), QStringLiteral("Holidays")));
    // Uses the same row index as the caption before it. The two cells must end up in one report,
    // so the count rises from five to six and not to seven.
    EXPECT_TRUE(model.setData(model.index(add, 4), QStringLiteral("reports\\Holidays.rpt")));
    // The category was not filled in and is stored as NULL, not as an empty text.
    EXPECT_EQ(count(QStringLiteral("Caption = 'Holidays' AND Report = ? AND Category IS NULL"), {QStringLiteral("reports\\Holidays.rpt")}), 1);
    EXPECT_EQ(count(), 6);
}

TEST_P(GeneralReportsTest, TheCurrentRowIsWhatTheToolbarPreviews)
{
    // The shell shows reports through this hook, so it must be set before Preview is clicked. The
    // hook, the folder and the registry outlast the test and are put back at its end.
    shell::hooks().showReport = report::ShowReport;
    report::setReportsFolder(test::sourceReportsFolder());
    // Has to come before openWindow(), which finds the window by its registered name.
    shell::registerReportWindows();
    {
        // Kept in an inner block so that the main window and its child are destroyed before the
        // registry and the hooks are cleared.
        shell::MDIParent main;
        // The cast gives null if the name opened nothing or another kind of window, and the check
        // below then ends the test before the pointer is used.
        auto* window = qobject_cast<shell::GeneralReports*>(main.openWindow(QStringLiteral("GeneralReports")));
        ASSERT_NE(window, nullptr);
        for (int button : {shell::MDIParent::Preview, shell::MDIParent::Print, shell::MDIParent::Exit, shell::MDIParent::Filter})
            EXPECT_TRUE(main.isButtonVisible(button)) << button;
        const int staff = int(captions(*window).indexOf(QStringLiteral("Staff list")));
        // Moving to a row is enough to set the report file and the selection in the program's
        // shared values; no button is needed for it.
        window->grid()->setCurrentIndex(window->model().index(staff, 3));
        EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\members.rpt"));
        EXPECT_EQ(g().gCurrentReportSelection, QStringLiteral("{MEMBERS.Category}='Staff'"));

        // Takes the file and the condition of the current row, which the viewer must then have as
        // its title and its formula.
        main.clickButton(shell::MDIParent::Preview);
        report::ReportForm* viewer = report::ReportForm::current();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("reports\\members.rpt"));
        EXPECT_EQ(viewer->formula(), QStringLiteral("{MEMBERS.Category}='Staff'"));
        EXPECT_TRUE(viewer->lastRunSucceeded());
        // Deleted here, after the last check on it, so that no viewer is left as the current one
        // for a later test.
        delete viewer;

        main.clickButton(shell::MDIParent::Filter);
        EXPECT_TRUE(window->popupMenu()->isVisible());
        // Hidden again before the next step, so that the right click has to open the menu itself
        // to pass.
        window->popupMenu()->hide();
        // The event takes the point twice, within the viewport and on the screen. It is sent to
        // the viewport because the cells lie there and the mouse is pressed over them.
        QContextMenuEvent rightButton(QContextMenuEvent::Mouse, QPoint(10, 10), window->grid()->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(window->grid()->viewport(), &rightButton);
        EXPECT_TRUE(window->popupMenu()->isVisible());
        window->popupMenu()->hide();
    }
    // Undone in this test because the fixture has no TearDown, and a later test would otherwise
    // start with these windows, hooks and templates in place.
    shell::clearRegistry();
    shell::hooks() = {};
    report::setReportsFolder(QString());
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(GeneralReportsTest, AnEmptyTableOffersOneBlankCategory)
{
    // Runs before the window is built, so the rows and the category menu are both loaded from an
    // empty table.
    db::execute(db, QStringLiteral("DELETE FROM REPORTS"));
    shell::GeneralReports window;
    EXPECT_EQ(window.model().dataRowCount(), 0);
    const QList<QAction*> entries = window.findChild<QMenu*>(QStringLiteral("mnuPubs"))->actions();
    // The menu keeps one entry with no text instead of staying empty, and the index in its name
    // starts at 0.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.front()->objectName(), QStringLiteral("mnuPubs(0)"));
    EXPECT_TRUE(entries.front()->text().isEmpty());
    // There is no stored row to copy, so the button must add nothing and raise no box.
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("btnCopy")), Qt::LeftButton);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(GeneralReportsTest, AnUnreadableTableIsToldForEachStepAndTheWindowOpens)
{
    // With the table renamed, the window's reads of REPORTS fail in the database itself. The
    // rename affects this test alone, as the next one gets a new database.
    db::execute(db, QStringLiteral("ALTER TABLE REPORTS RENAME TO REPORTSGONE"));
    shell::GeneralReports window;
    // Both boxes come from the constructor, since the window is not shown here. The size is
    // asserted first, so the loop cannot pass by having nothing to check.
    ASSERT_EQ(boxes.messages().size(), 2);
    for (const dialogs::Message& m : boxes.messages()) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
        EXPECT_EQ(m.icon, dialogs::Icon::Critical);
    }
    // The window exists in spite of the errors and simply has no rows.
    EXPECT_EQ(window.model().dataRowCount(), 0);
}

// At the height the window has inside the main window at 1280 x 800, the
// grid ends where the panel of the current report's boxes begins: no row
// lies under it.
TEST_P(GeneralReportsTest, TheGridEndsAboveTheBoxesOfTheCurrentReport)
{
    shell::GeneralReports window;
    // A maximized window would not keep the size set next, so the state is reset before resizing.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1270, 680);
    window.show();
    QCoreApplication::processEvents();
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("Picture2"));
    ASSERT_NE(panel, nullptr);
    // A minimum size or the platform could change the height, and the comparison below would then
    // be made for another layout.
    ASSERT_EQ(window.height(), 680);
    QTableView* grid = window.grid();
    // The bottom edge of the grid is converted to the window's coordinates, so that it can be
    // compared with the top of the panel. Touching is allowed: equal values still pass.
    EXPECT_LE(grid->mapTo(&window, QPoint(0, grid->height())).y(), panel->geometry().top());
}

FOLIVAR_BOTH_ENGINES(GeneralReportsTest);

/*
 * Runs menu entries in a program started on SQLite and checks what each one leaves behind: a page
 * placed and shown, a window opened, a report handed on, or nothing. A recorder takes the place of
 * the report hook, so a report entry leaves only its page and position in a list, while the
 * opening and closing of windows is read from the program's log. Most steps go through one helper
 * that selects a position and calls the dispatcher; others press keys in a page's list or click
 * the toolbar. The hooks are shared by the whole process, so they are set before the program
 * starts and cleared after each test.
 */
#include "platform/db/sql.h"
#include "stackhold/shell/menu_catalogue.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/shell/shell_hooks.h"
#include "stackhold/support_frame.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace folivar;
using folivar::test::StartedStackhold;

namespace {

// The parent of a page is the MDI frame around it, so position, size and visibility are asked of
// the frame. The cast gives null for a page without such a frame, and the tests use the result
// unchecked.
QMdiSubWindow* frameOf(shell::MenuMain* page)
{
    return qobject_cast<QMdiSubWindow*>(page->parentWidget());
}

class MenuDispatch : public ::testing::Test {
protected:
    StartedStackhold app{db::Engine::SQLite};
    QList<QPair<int, int>> reports;

    // The windows and the hook are in place before start() runs. The hook captures this fixture,
    // which is why TearDown has to empty the hooks before the fixture goes away.
    void SetUp() override
    {
        app.registerFakeWindows();
        shell::hooks().menuReport = [this](int page, int position) { reports.append({page, position}); };
        ASSERT_TRUE(app.start());
    }
    void TearDown() override { shell::hooks() = {}; }

    // Runs an entry as a choice in the list would, but without needing the page to be in front.
    // Positions count from 1.
    void run(int page, int position)
    {
        shell::MenuMain* p = shell::gMenuPages(page);
        p->selectEntry(position);
        // Leftovers of an earlier report, planted so that a test can tell whether the dispatcher
        // empties both values.
        g().gCurrentReportFile = QStringLiteral("reports\\Left.rpt");
        g().gCurrentReportSelection = QStringLiteral("{A.B} = 1");
        shell::RunMenuEntry(*p);
    }
};

} // namespace

// Walks through the whole menu and compares the effect of each entry with the action the catalogue
// names for it. Log and recorded reports are emptied before each entry, so whatever they hold
// afterwards came from that entry alone.
TEST_F(MenuDispatch, EveryEntryOfEveryPageDoesWhatItSays)
{
    const QSize screen = shell::menuScreenSize();
    int pages = 0, windows = 0, reportEntries = 0, nothing = 0;
    for (int page = 0; page < shell::MenuPageCount; ++page) {
        const int entries = shell::gMenuPages(page)->entryCount();
        EXPECT_EQ(entries, shell::menuPageSpecs()[page].entries.size());
        for (int position = 1; position <= entries; ++position) {
            const QString where = QStringLiteral("page %1 entry %2").arg(page).arg(position);
            app.log.clear();
            reports.clear();
            // A value left over from earlier work: StockControl must still open with nothing after
            // "brn=", as checked below.
            g().gCurrentBRN = QStringLiteral("00100005");
            run(page, position);
            const shell::MenuAction action = shell::menuAction(page, position);
            switch (action.kind) {
            case shell::MenuAction::Kind::OpenPage: {
                ++pages;
                QMdiSubWindow* target = frameOf(shell::gMenuPages(action.targetPage));
                QMdiSubWindow* base = frameOf(shell::gMenuPages(action.basePage));
                EXPECT_TRUE(target->isVisible()) << where.toStdString();
                // Offsets are twentieths of the screen, multiplied before the whole-number
                // division. On a screen 1280 wide, a kx of 3 gives 3 * 1280 / 20 = 192 pixels to
                // the right of the base page.
                EXPECT_EQ(target->pos(), base->pos() + QPoint(action.kx * screen.width() / 20, action.ky * screen.height() / 20))
                    << where.toStdString();
                EXPECT_EQ(target->size(), QSize(5 * screen.width() / 8, 5 * screen.height() / 8)) << where.toStdString();
                break;
            }
            case shell::MenuAction::Kind::OpenWindow:
                ++windows;
                // Counted as a window entry although nothing opens, so it is part of the 39 below.
                if (page == 0 && position == 14) {  // "ID Photos" without the photos database
                    EXPECT_TRUE(app.log.isEmpty()) << where.toStdString();
                    break;
                }
                EXPECT_NE(app.main()->openedWindow(action.window), nullptr) << where.toStdString();
                if (action.window == QLatin1String("StockControl")) {
                    EXPECT_EQ(app.log, QStringList{QStringLiteral("open StockControl brn=")});
                }
                // Closed again, and the area out of its maximised state (an
                // editor opens maximised, and a maximised child maximises
                // the next one), so later pages keep their places.
                app.main()->openedWindow(action.window)->close();
                for (QMdiSubWindow* frame : app.main()->area()->subWindowList())
                    if (frame->isMaximized())
                        frame->showNormal();
                break;
            case shell::MenuAction::Kind::Report:
                ++reportEntries;
                EXPECT_EQ(reports, (QList<QPair<int, int>>{{page, position}})) << where.toStdString();
                break;
            case shell::MenuAction::Kind::Nothing:
                ++nothing;
                EXPECT_TRUE(app.log.isEmpty() && reports.isEmpty()) << where.toStdString();
                break;
            }
            EXPECT_EQ(app.main()->statusText(), QStringLiteral("Ready")) << where.toStdString();
            EXPECT_EQ(app.main()->statusColour(), 65280) << where.toStdString();
            EXPECT_TRUE(g().gCurrentReportFile.isEmpty() && g().gCurrentReportSelection.isEmpty()) << where.toStdString();
        }
    }
    // The totals catch an entry that changes its kind in the catalogue, which the comparison above
    // would follow without complaint. Together they make 97 entries.
    EXPECT_EQ(pages, 12);
    EXPECT_EQ(windows, 39);
    EXPECT_EQ(reportEntries, 44);
    EXPECT_EQ(nothing, 2);
    EXPECT_TRUE(app.responder.messages().isEmpty());
}

// Running the entry of a window that is already open must reuse it: same widget, one "open" line
// in the log. The frame is first taken out of its maximised state and another entry run, so that
// being maximised and active can only come from the second run.
TEST_F(MenuDispatch, AnOpenWindowComesToTheFrontAndTheEditorIsMaximisedAgain)
{
    run(0, 5);
    QWidget* editor = app.main()->openedWindow(QStringLiteral("VuruViv"));
    ASSERT_NE(editor, nullptr);
    QMdiSubWindow* frame = app.main()->subWindowOf(editor);
    frame->showNormal();
    run(0, 8);
    run(0, 5);
    EXPECT_EQ(app.main()->openedWindow(QStringLiteral("VuruViv")), editor);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(app.main()->area()->activeSubWindow(), frame);
    EXPECT_EQ(app.log.count(QStringLiteral("open VuruViv brn=")), 1);
}

// Page 12 is placed relative to page 2, even while page 2 is hidden. With page 2 at (40, 30) and a
// screen of 1280 by 800, it lands at (40 + 192, 30 + 40) = (232, 70).
TEST_F(MenuDispatch, APageOpensFromWhereItsBaseLastStood)
{
    const QSize screen = shell::menuScreenSize();
    run(0, 2);
    QMdiSubWindow* page2 = frameOf(shell::gMenuPages(2));
    page2->move(40, 30);
    page2->close();  // a sub page only hides
    EXPECT_FALSE(page2->isVisible());
    EXPECT_NE(shell::gMenuPages(2), nullptr);
    // Set to another value first, so that ArrangeTop at the end shows that opening the page sets
    // it.
    shell::gMenuPages(12)->setArrange(shell::MenuMain::NoArrange);
    run(0, 15);
    EXPECT_EQ(frameOf(shell::gMenuPages(12))->pos(), QPoint(40 + 3 * screen.width() / 20, 30 + screen.height() / 20));
    EXPECT_EQ(shell::gMenuPages(12)->arrange(), shell::MenuMain::ArrangeTop);
}

// Return in the list runs the selected entry. Esc on page 1 only hides its frame, and the page
// keeps its selection: position 4 is still selected when page 0 opens it again.
TEST_F(MenuDispatch, EnterRunsTheSelectedEntryAndEscOnASubPageHidesIt)
{
    shell::MenuMain* page0 = shell::gMenuPages(0);
    page0->selectEntry(1);
    QTest::keyClick(page0->list(), Qt::Key_Return);
    shell::MenuMain* page1 = shell::gMenuPages(1);
    EXPECT_TRUE(frameOf(page1)->isVisible());
    page1->selectEntry(4);
    QTest::keyClick(page1->list(), Qt::Key_Escape);
    EXPECT_FALSE(frameOf(page1)->isVisible());
    EXPECT_FALSE(app.ended);
    QTest::keyClick(page0->list(), Qt::Key_Return);
    EXPECT_EQ(page1->selectedPosition(), 4);
}

TEST_F(MenuDispatch, PagesShowTheirCaptionsViewsAndExitButton)
{
    EXPECT_EQ(shell::gMenuPages(0)->windowTitle(), QStringLiteral("Stackhold Main Menu"));
    EXPECT_EQ(shell::gMenuPages(9)->windowTitle(), QStringLiteral("Bibliographic Reports"));
    EXPECT_EQ(shell::gMenuPages(12)->windowTitle(), QStringLiteral("Financial Reports"));
    // This list and the next cover pages 0 to 12 between them, each page once.
    for (int page : {3, 4, 5, 6, 7, 9, 10, 11})
        EXPECT_TRUE(shell::gMenuPages(page)->isReportView()) << page;
    for (int page : {0, 1, 2, 8, 12})
        EXPECT_FALSE(shell::gMenuPages(page)->isReportView()) << page;
    EXPECT_EQ(shell::gMenuPages(3)->entryText(1), QStringLiteral("By Alpha "));
    EXPECT_EQ(shell::gMenuPages(3)->iconOf(4), 5);
    // Preview is made visible beforehand, so that finding it hidden shows that opening a page took
    // it away.
    app.main()->setButtonVisible(shell::MDIParent::Preview, true);
    run(0, 2);
    EXPECT_TRUE(app.main()->isButtonVisible(shell::MDIParent::Exit));
    EXPECT_FALSE(app.main()->isButtonVisible(shell::MDIParent::Preview));
    EXPECT_TRUE(app.main()->isButtonVisible(shell::MDIParent::OPAC));
}

// The windows are opened as Members, VuruViv, FastCat but must close as VuruViv, FastCat, Members:
// the two editors go ahead of a window opened before them. The log is emptied in between, so it
// holds the closing lines only.
TEST_F(MenuDispatch, EscOnTheMainMenuClosesTheEditorsFirstThenEverythingAndEnds)
{
    run(0, 9);   // Members
    run(0, 5);   // VuruViv
    run(0, 4);   // FastCat
    app.log.clear();
    shell::MenuMain* page0 = shell::gMenuPages(0);
    app.main()->area()->setActiveSubWindow(frameOf(page0));
    QTest::keyClick(page0->list(), Qt::Key_Escape);
    EXPECT_TRUE(app.ended);
    EXPECT_EQ(app.log, (QStringList{QStringLiteral("close VuruViv"), QStringLiteral("close FastCat"), QStringLiteral("close Members")}));
    EXPECT_FALSE(g().gDB.isOpen());
}

// Preview and Print pass on the same file and formula and differ only in the print flag. The
// second click still finds the file, so Preview must leave the registered report in place.
TEST_F(MenuDispatch, TheToolbarsPreviewHandsOnTheRegisteredReport)
{
    QStringList shown;
    shell::hooks().showReport = [&](const QString& file, const QString& formula, bool print) {
        shown.append(file + u'|' + formula + u'|' + (print ? QStringLiteral("print") : QStringLiteral("preview")));
    };
    g().gCurrentReportFile = QStringLiteral("reports\\Languages.rpt");
    g().gCurrentReportSelection = QString();
    app.main()->clickButton(shell::MDIParent::Preview);
    app.main()->clickButton(shell::MDIParent::Print);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("reports\\Languages.rpt||preview"), QStringLiteral("reports\\Languages.rpt||print")}));
}

TEST_F(MenuDispatch, AWindowClosedGoesBackToThePageItWasOpenedFrom)
{
    // (page that opens the sub page, its position, the sub page, the window's entry there)
    const struct {
        int opener, position, page, entry;
    } cases[] = {{0, 1, 1, 6}, {0, 15, 12, 1}, {0, 2, 2, 9}};
    for (const auto& c : cases) {
        const std::string where = "page " + std::to_string(c.page) + " entry " + std::to_string(c.entry);
        run(c.opener, c.position);
        run(c.page, c.entry);
        QWidget* window = app.main()->openedWindow(shell::menuAction(c.page, c.entry).window);
        ASSERT_NE(window, nullptr) << where;
        QMdiSubWindow* frame = app.main()->subWindowOf(window);
        // A maximised child would pass that state on to the next active one, so this makes the
        // checks on the page's size meaningful.
        frame->showMaximized();
        app.main()->clickButton(shell::MDIParent::Exit);
        QMdiSubWindow* page = frameOf(shell::gMenuPages(c.page));
        // Activation may follow only once events are processed, hence the wait of up to a second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.main()->area()->activeSubWindow() == page; }, 1000)) << where;
        EXPECT_TRUE(page->isVisible()) << where;
        EXPECT_FALSE(page->isMaximized()) << where;
        EXPECT_EQ(page->size(), QSize(5 * shell::menuScreenSize().width() / 8, 5 * shell::menuScreenSize().height() / 8))
            << where;
        EXPECT_FALSE(frameOf(shell::gMenuPages(0))->isMaximized()) << where;
    }
}

// Exit goes by which frame is on top, not by which one the area calls active. The first click
// hides page 1 and leaves Languages open; the second closes Languages.
TEST_F(MenuDispatch, TheToolbarsExitClosesTheWindowInFront)
{
    run(0, 1);
    run(1, 6);  // Languages, over page 1
    QWidget* languages = app.main()->openedWindow(QStringLiteral("MaintLanguages"));
    ASSERT_NE(languages, nullptr);
    // The page comes to the front without the area naming it active, as when
    // a box closes over the window.
    QMdiSubWindow* page1 = frameOf(shell::gMenuPages(1));
    page1->raise();
    app.main()->clickButton(shell::MDIParent::Exit);
    EXPECT_FALSE(page1->isVisible());
    EXPECT_EQ(app.main()->openedWindow(QStringLiteral("MaintLanguages")), languages);
    EXPECT_FALSE(app.log.contains(QStringLiteral("close MaintLanguages")));
    // The next Exit closes the window now in front.
    app.main()->clickButton(shell::MDIParent::Exit);
    EXPECT_TRUE(app.log.contains(QStringLiteral("close MaintLanguages")));
    EXPECT_FALSE(app.ended);
}

// The 44 report entries of the menu pages: each runs its template in the
// report viewer under its own caption with its own selection formula, the
// dates of the moment written in; the two stock entries bring the stock-take
// dates up to date first.
#include "platform/db/sql.h"
#include "stackhold/shell/menu_catalogue.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/shell/menu_reports.h"
#include "stackhold/shell/menu_reports_stock.h"
#include "stackhold/shell/report_fixture_test.h"
#include "stackhold/shell/shell_hooks.h"
#include "stackhold/shell/shell_reports.h"
#include "stackhold/support_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace folivar;
using folivar::test::StartedStackhold;
using folivar::test::TestDatabase;

namespace {

// One row of the expected table. The texts are UTF-8 literals and are compared exactly, so letter
// case, double blanks and trailing blanks all count.
struct Expected {
    int page;
    int position;
    const char* caption;
    const char* templatePath;
    const char* formula;
};

// Run on 29 February 2024, with the stock take of 15 February 2024: the
// year back (A) is 28 February 2023.
const QDate LeapDay(2024, 2, 29);
const QDate StockTake(2024, 2, 15);

// Builds a formula by joining adjacent string literals, so the argument must itself be a literal
// holding operator and value. AUTHORITIES("='PERS'") begins {AUTHORITIES.ARNType}='PERS' AND,
// followed by the fixed range from 'A' to 'zz' and a trailing blank.
#define AUTHORITIES(type) "{AUTHORITIES.ARNType}" type " AND {AUTHORITIES.ARNValue} >='A' AND {AUTHORITIES.ARNValue} <='zz' "

const Expected Entries[] = {
    {3, 1, "Members by Alpha", "reports\\memalphalist.rpt", ""},
    {3, 2, "Members by Numeric", "reports\\members.rpt", ""},
    {3, 3, "Members by Type", "reports\\membersbytype.rpt", ""},
    {3, 4, "Members by Type, Category - Barcode", "reports\\memberBarcodes.rpt", ""},
    {4, 1, "BRNs by Numeric", "reports\\brnnumericList.rpt", ""},
    {4, 2, "BRNs by Alpha", "reports\\brnalphalist.rpt", ""},
    {4, 3, "BRNs by Type", "reports\\brnbytype.rpt", ""},
    {5, 1, "Stock on Issue by Member", "reports\\I&RByMember.rpt",
     "IsNull({ISSUES.DateReturned}) and {MEMBERS.MemberNo} >='00000000'"},
    {5, 2, "Stock on Issue by Accession Number", "reports\\I&RByAccessionNumber.rpt", "IsNull({ISSUES.DateReturned})"},
    {5, 3, "Stock on Issue by Stock Type ", "reports\\I&RByStockType.rpt", "IsNull({ISSUES.DateReturned}) AND {PUBS.PubType}='01'"},
    {5, 4, "Stock on Issue that is overdue", "reports\\I&ROverdue.rpt",
     "IsNull({ISSUES.DateReturned}) AND {ISSUES.DateDue}<=Date(2024,02,29)"},
    {5, 5, "Stock on Issue that is overdue - by Category", "reports\\I&ROverdueCat.rpt",
     "IsNull({ISSUES.DateReturned}) AND {ISSUES.DateDue}<=Today"},
    {5, 6, "Items on Bespeak", "reports\\Bespeaks.rpt", ""},
    {5, 7, "List of Fines", "reports\\i&rfines.rpt", "({ISSUES.FineDue}<>0) AND Isnull({ISSUES.FinePaid})"},
    {6, 1, "Stock Reports by Accession Number", "reports\\StockByAccNo.rpt", "{STOCK.AccNo}>='0' AND {STOCK.AccNo}<='zzzz'"},
    {6, 2, "Stock Reports by Shelf", "reports\\StockByShelf.rpt", "{STOCK.Shelf}>='0' AND {STOCK.Shelf}<='zzzz'"},
    {6, 3, "Stock Reports by Last Scan Date", "reports\\StockByShelf.rpt",
     "{STOCK.Shelf}>='0' AND {STOCK.Shelf}<='zzzz' AND {STOCK.StockTakeDate} >= Date(2024,02,15)"},
    {6, 4, "Stock Reports not scanned by Last Scan Date", "reports\\StockByShelf.rpt",
     "{STOCK.Shelf}>='0' AND {STOCK.Shelf}<='zzzz' AND {STOCK.StockTakeDate} < Date(2024,02,15)"},
    {6, 5, "Spine Labels by Stock Date", "reports\\SpineLabels.rpt", "{STOCK.StockDate}=Today"},
    {6, 6, "Stock report by Stock Status", "reports\\StockByStatus.rpt", ""},
    {6, 7, "Overnight Stock", "reports\\StockOvernight.rpt", "{STOCK.Overnight}=true"},
    {6, 8, "Stock Report by Location and Collection", "reports\\StockbyLocation.rpt", ""},
    {6, 9, "Deleted Stock Audit Trail", "reports\\StockAuditbyLocation.rpt", "{STOCKAUDIT.StockTakeDate}>= Date(2024,02,29)"},
    {7, 1, "Usage by Member Type", "reports\\StatsUsageByMember.rpt", "{ISSUES.DateIssued}>=DATE(2023,02,28)"},
    {7, 2, "Usage by Publication Type", "reports\\StatsUsageByPub.rpt", "{ISSUES.DateIssued}>=DATE(2023,02,28)"},
    {7, 3, "Usage by Member / Publication Type", "reports\\StatsUsageByMemberPub.rpt", "{ISSUES.DateIssued}>=DATE(2023,02,28)"},
    {7, 4, "Highest Usage by Publication Type", "reports\\statshighusagebypub.rpt", "{ISSUES.DateIssued}>=DATE(2023,02,28)"},
    {7, 5, "Highest Usage by Member Type", "reports\\statshighusagebymember.rpt",
     "{ISSUES.DateIssued}>=DATE(2023,02,28)  AND {MEMBERS.MemberType}>='00'"},
    {7, 6, "Holdings By Type", "reports\\StatsPubTypes.rpt", ""},
    {9, 1, "ARNs Summary", "reports\\arns.rpt", AUTHORITIES(">=''")},
    {9, 2, "ARNs detailed", "reports\\ARNsDetailed.rpt", AUTHORITIES(">=''")},
    {9, 3, "AUTHORS Summary", "reports\\arns.rpt", AUTHORITIES("='PERS'")},
    {9, 4, "SUBJECTS Summary", "reports\\arns.rpt", AUTHORITIES("='SUBJ'")},
    {9, 5, "SERIES Summary", "reports\\arns.rpt", AUTHORITIES("='SERI'")},
    {9, 6, "PUBLISHERS Summary", "reports\\arns.rpt", AUTHORITIES("='PUBL'")},
    {9, 7, "AUTHORS Detailed", "reports\\arnsdetailed.rpt", AUTHORITIES("='PERS'")},
    {9, 8, "SUBJECTS Detailed", "reports\\arnsdetailed.rpt", AUTHORITIES("='SUBJ'")},
    {9, 9, "SERIES Detailed", "reports\\arnsdetailed.rpt", AUTHORITIES("='SERI'")},
    {9, 10, "PUBLISHERS Detailed", "reports\\arnsdetailed.rpt", AUTHORITIES("='PUBL'")},
    {10, 1, "Publication Types", "reports\\graphpubtypes.rpt", ""},
    {10, 2, "Usage by Member/Publication Types", "reports\\graphloanpubtypes.rpt", "{ISSUES.DateIssued}>=DATE(2023,02,28)"},
    {11, 1, "Purchases by Publication Type", "reports\\StockPurchasesByType.rpt", "{Stock.StockDate} >=DATE(2023,02,28)"},
    {11, 2, "Stock Purchases by Location and Collection", "reports\\StockPurchasesbyLocation.rpt", ""},
    {12, 3, "Audit Trail by Transaction Type", "reports\\RMAuditTrail.rpt",
     "{RMTransactions.DocDate} >=DATE(2024,02,29) AND {RMTransactions.DocDate} <=DATE(2024,02,29)"},
};

// Names the row in failure messages, for instance "entry 6.3".
std::string where(const Expected& e)
{
    return "entry " + std::to_string(e.page) + "." + std::to_string(e.position);
}

// Finds the viewer on screen by its object name among the top-level widgets, skipping hidden ones,
// and returns null if there is none. The two helpers below use the result unchecked, so a test
// asserts that a viewer exists before calling them.
QWidget* visibleViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ReportForm") && w->isVisible())
            return w;
    return nullptr;
}

// Reads the formula back from the viewer's own text field, so the tests compare what the viewer
// received and not what the table holds.
QString viewerFormula()
{
    return visibleViewer()->findChild<QPlainTextEdit*>(QStringLiteral("Option(0)"))->toPlainText();
}

QString viewerTemplate()
{
    return visibleViewer()->findChild<QLineEdit*>(QStringLiteral("ReportFileName"))->text();
}

// The report fixture with the stock take of 15 February 2024.
void fillWithStockTake(const db::Database& db)
{
    // The fixture has to come first: the UPDATE changes only rows that already exist, and on an
    // empty WORKINGDAYS it would set nothing.
    test::fillReportFixture(db);
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = ?"), {StockTake});
}

} // namespace

// Compares the table without a database or a viewer. Equal sizes together with a successful lookup
// for each expected row mean that the program's table has no entry beyond these.
TEST(MenuReportTable, EachEntryHasItsCaptionTemplateAndFormulaOnTheLeapDay)
{
    const shell::MenuReportDates dates = shell::MenuReportDates::at(LeapDay, StockTake);
    EXPECT_EQ(dates.yearBack, QDate(2023, 2, 28));
    ASSERT_EQ(shell::menuReportEntries().size(), qsizetype(std::size(Entries)));
    for (const Expected& e : Entries) {
        const shell::MenuReportEntry* entry = shell::findMenuReport(e.page, e.position);
        ASSERT_NE(entry, nullptr) << where(e);
        EXPECT_EQ(entry->caption, QString::fromUtf8(e.caption)) << where(e);
        EXPECT_EQ(entry->templatePath, QString::fromUtf8(e.templatePath)) << where(e);
        EXPECT_EQ(entry->formulaFor(dates), QString::fromUtf8(e.formula)) << where(e);
        // Only 6.3 and 6.4 may update stock-take dates before they run; an update attached to
        // another report would change data when someone merely prints a list.
        const bool stock = e.page == 6 && (e.position == 3 || e.position == 4);
        EXPECT_EQ(entry->before != shell::StockTakeUpdate::None, stock) << where(e);
    }
    EXPECT_EQ(shell::findMenuReport(6, 3)->before, shell::StockTakeUpdate::AskForLoans);
    EXPECT_EQ(shell::findMenuReport(6, 4)->before, shell::StockTakeUpdate::Always);
}

// The catalogue and the report table are kept apart, so they must agree in both directions: a
// report entry without a table row fails, and so does a row whose entry is something else. The
// loop goes one position past the end of each page to check that both sides reject it.
TEST(MenuReportTable, TheLauncherKnowsExactlyTheMenusReportEntries)
{
    for (int page = 0; page < shell::MenuPageCount; ++page) {
        for (int position = 1; position <= shell::menuPageSpecs()[page].entries.size() + 1; ++position) {
            const bool report = shell::menuAction(page, position).kind == shell::MenuAction::Kind::Report;
            EXPECT_EQ(shell::findMenuReport(page, position) != nullptr, report) << page << "." << position;
        }
    }
}

// The year back is a calendar year, not 365 days: from 29 February 2024, 365 days would lead to 1
// March 2023, but the result must be 28 February 2023, as 2023 has no 29th. The question's date
// text pads the day to two digits, so 9 December reads "2024 Dec 09".
TEST(MenuReportTable, TheYearBackOfAnyDayAndTheStockTakeDateAsTheQuestionWritesIt)
{
    EXPECT_EQ(shell::MenuReportDates::at(QDate(2024, 2, 29)).yearBack, QDate(2023, 2, 28));
    EXPECT_EQ(shell::MenuReportDates::at(QDate(2025, 3, 1)).yearBack, QDate(2024, 3, 1));
    EXPECT_EQ(shell::MenuReportDates::at(QDate(2000, 1, 1)).yearBack, QDate(1999, 1, 1));
    EXPECT_EQ(shell::stockTakeDateText(QDate(1990, 1, 1)), QStringLiteral("1990 Jan 01"));
    EXPECT_EQ(shell::stockTakeDateText(QDate(2024, 12, 9)), QStringLiteral("2024 Dec 09"));
}

namespace {

// Stackhold started with the real report launcher, the report fixture in its
// database and the clock on 29 February 2024.
class MenuReportsFromTheMenu : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};

    // The database is filled and the launcher, report database and reports folder are set before
    // the program starts. The clock is set after the start, and the responder is then cleared so
    // that boxes from starting up don't count in a test.
    void SetUp() override
    {
        fillWithStockTake(app.fixture.db());
        app.registerFakeWindows();
        shell::hooks().menuReport = shell::menuReportLauncher;
        // The lambda reads gDB each time it is called, so it can be handed over here although
        // start() comes later.
        report::setReportDatabase([] { return g().gDB; });
        report::setReportsFolder(test::sourceReportsFolder());
        ASSERT_TRUE(app.start());
        app.clock.set(test::fixtureNow());
        app.responder.clear();
    }
    // The viewer outlives the test body, so it is deleted here, while the program and its database
    // still exist. Deleting null does nothing when no report was shown.
    void TearDown() override
    {
        delete report::ReportForm::current();
        report::setReportsFolder(QString());
        shell::hooks() = {};
    }

    // Goes through the dispatcher rather than calling the launcher, so the way from menu entry to
    // report hook is tested too.
    void run(int page, int position)
    {
        shell::MenuMain* p = shell::gMenuPages(page);
        p->selectEntry(position);
        shell::RunMenuEntry(*p);
    }
};

} // namespace

// Runs each entry for real and reads caption, formula and template back from the visible viewer. A
// viewer is not closed between entries, so the texts must be replaced by each new report.
TEST_P(MenuReportsFromTheMenu, EveryEntryShowsItsReportInTheViewer)
{
    for (const Expected& e : Entries) {
        app.responder.clear();
        // Entry 6.3 puts up two boxes: Ok answers the notice and Yes the question about items on
        // loan.
        if (e.page == 6 && e.position == 3)
            app.responder.answer(dialogs::Answer::Ok).answer(dialogs::Answer::Yes);
        run(e.page, e.position);
        ASSERT_NE(visibleViewer(), nullptr) << where(e);
        EXPECT_EQ(visibleViewer()->windowTitle(), QString::fromUtf8(e.caption)) << where(e);
        EXPECT_EQ(viewerFormula(), QString::fromUtf8(e.formula)) << where(e);
        EXPECT_EQ(viewerTemplate(), QString::fromUtf8(e.templatePath)) << where(e);
        // The formula compiled against the template's fields and the rows
        // were read: no failure box, the report on show.
        EXPECT_TRUE(report::ReportForm::current()->lastRunSucceeded()) << where(e);
        // The notice and the question of the stock entries are the only boxes allowed; any other
        // text, such as an error from a report, fails the test.
        for (const dialogs::Message& m : app.responder.messages())
            EXPECT_TRUE(m.text.startsWith(QLatin1String("Stock take dates")) || m.text.startsWith(QLatin1String("Update the stock")))
                << where(e) << ": " << m.text.toStdString();
        EXPECT_TRUE(g().gCurrentReportFile.isEmpty() && g().gCurrentReportSelection.isEmpty()) << where(e);
        EXPECT_EQ(app.main()->statusText(), QStringLiteral("Ready")) << where(e);
    }
}

// The TEST_P bodies run only for the engines they are instantiated with, and gtest needs that once
// per fixture class.
FOLIVAR_BOTH_ENGINES(MenuReportsFromTheMenu);

namespace {

// The stock entries on the report fixture: "24/00003" was never found and is
// not on loan; "24/00001" (found 1 February) and "O'Brien/1" (found
// 20 February) are on open loans; "24/00002" was found 15 February at 17:45.
class StockTakeEntries : public test::ReportFixtureTest {
protected:
    // The base class goes first, as the UPDATE needs its database and the rows in it.
    void SetUp() override
    {
        test::ReportFixtureTest::SetUp();
        db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = ?"), {StockTake});
    }

    // Gives the dates in the order of the accession numbers listed here, and the expected lists
    // below depend on that order. An empty date becomes "never", and the minutes are kept so that
    // a real scan at 17:45 can be told from a date set at midnight.
    static QStringList stockTakeDates(const db::Database& in)
    {
        QStringList dates;
        for (const char* accNo : {"24/00001", "24/00002", "24/00003", "O'Brien/1"}) {
            // The accession number is bound as a parameter, so the apostrophe in "O'Brien/1" needs
            // no escaping.
            const QVariant v = db::scalar(in, QStringLiteral("SELECT StockTakeDate FROM STOCK WHERE AccNo = ?"), {QString::fromUtf8(accNo)});
            dates.append(v.isNull() ? QStringLiteral("never") : db::readDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        }
        return dates;
    }
};

// The dates as the fixture has them, in the order 24/00001, 24/00002, 24/00003, O'Brien/1. A test
// that expects no update compares with this list.
const QStringList Untouched{QStringLiteral("2024-02-01 00:00"), QStringLiteral("2024-02-15 17:45"), QStringLiteral("never"),
                            QStringLiteral("2024-02-20 00:00")};
// Only the item that was never found changes: it gets 1 January 1990, which puts it before the
// stock take and so among the items not scanned.
const QStringList NeverFoundDated{QStringLiteral("2024-02-01 00:00"), QStringLiteral("2024-02-15 17:45"),
                                  QStringLiteral("1990-01-01 00:00"), QStringLiteral("2024-02-20 00:00")};
// Both loans now carry the stock-take date at midnight, whichever side of it they were on: 1
// February moves forward and 20 February moves back. 24/00002 is not on loan and keeps its 17:45.
const QStringList LoansDatedToo{QStringLiteral("2024-02-15 00:00"), QStringLiteral("2024-02-15 17:45"),
                                QStringLiteral("1990-01-01 00:00"), QStringLiteral("2024-02-15 00:00")};

} // namespace

// Calls the launcher directly and checks the boxes it shows, the dates it leaves and the report
// that follows. Answering No to the question spares only the loans; the item never found is dated
// all the same, and the report still runs.
TEST_P(StockTakeEntries, TheNoticeTheQuestionAndTheDatesEachEntryLeaves)
{
    const QString notice = QStringLiteral("Stock take dates will be updated");
    const QString question = QStringLiteral("Update the stock date to 2024 Feb 15 for items on issue");
    struct Case {
        int position;
        QList<dialogs::Answer> answers;
        QStringList boxes;
        QStringList dates;
    };
    // Position 4 has no question and dates the loans without asking, so its result equals that of
    // position 3 answered with Yes.
    const Case cases[] = {
        {3, {dialogs::Answer::Ok, dialogs::Answer::Yes}, {notice, question}, LoansDatedToo},
        {3, {dialogs::Answer::Ok, dialogs::Answer::No}, {notice, question}, NeverFoundDated},
        {4, {dialogs::Answer::Ok}, {notice}, LoansDatedToo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // Each case gets a database of its own, because the updates of one case would otherwise be
        // the starting point of the next.
        TestDatabase own(GetParam());
        fillWithStockTake(own.db());
        g().gDB = own.db();
        boxes.clear();
        for (dialogs::Answer a : c.answers)
            boxes.answer(a);
        shell::menuReportLauncher(6, c.position);
        EXPECT_EQ(boxes.messageTexts(), c.boxes);
        EXPECT_EQ(boxes.messages().front().icon, dialogs::Icon::Information);
        // With two boxes the last is the question, with Yes and No and no icon. With one box,
        // first and last are the same notice, so Ok and the Information icon are expected.
        EXPECT_EQ(boxes.messages().back().buttons, c.boxes.size() > 1 ? dialogs::Buttons::YesNo : dialogs::Buttons::Ok);
        EXPECT_EQ(boxes.messages().back().icon, c.boxes.size() > 1 ? dialogs::Icon::None : dialogs::Icon::Information);
        EXPECT_EQ(stockTakeDates(own.db()), c.dates);
        ASSERT_NE(visibleViewer(), nullptr);
        EXPECT_TRUE(report::ReportForm::current()->lastRunSucceeded());
        // Both formulas end with the stock-take date and differ only in the comparison before it,
        // so this check holds for positions 3 and 4 alike.
        EXPECT_TRUE(viewerFormula().endsWith(QLatin1String("Date(2024,02,15)")));
        // Removes the viewer so that the next case can't pass by finding this one still on screen.
        delete report::ReportForm::current();
    }
}

// The date can be missing in two ways: an empty column or no row at all. The column is emptied
// first, as there would be no row left to update after the DELETE. In both cases a single box
// appears, so the check must come before the notice, with no date changed and no viewer created.
TEST_P(StockTakeEntries, WithoutAStockTakeDateNothingIsUpdatedOrRun)
{
    for (const char* missing : {"UPDATE WORKINGDAYS SET StockTakeDate = NULL", "DELETE FROM WORKINGDAYS"}) {
        SCOPED_TRACE(missing);
        db::execute(db, QString::fromLatin1(missing));
        for (int position : {3, 4}) {
            boxes.clear();
            shell::menuReportLauncher(6, position);
            ASSERT_EQ(boxes.messages().size(), 1);
            EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The Stocktake Date has not been set. Please set it in System Dates."));
            EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Exclamation);
            EXPECT_EQ(stockTakeDates(db), Untouched);
            EXPECT_EQ(report::ReportForm::current(), nullptr);
        }
    }
}

// Renaming ISSUES makes the update of the loans fail, since it has to look up what is on loan.
// 24/00003 must still read "never" afterwards, so the 1990 date may not remain when the other
// update fails.
TEST_P(StockTakeEntries, AFailedUpdateUndoesBothAndRunsNothing)
{
    db::execute(db, QStringLiteral("ALTER TABLE ISSUES RENAME TO ISSUESGONE"));
    boxes.answer(dialogs::Answer::Ok);
    shell::menuReportLauncher(6, 4);
    // The notice comes first and the error second; the missing viewer shows that the report is not
    // run on dates that were not updated.
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(stockTakeDates(db), Untouched);
    EXPECT_EQ(report::ReportForm::current(), nullptr);
}

FOLIVAR_BOTH_ENGINES(StockTakeEntries);

/*
 * Drives the interests window through its widgets, found by object name, and compares what follows
 * in the grid, the INTERESTS table, the message boxes and the formula of the report. The database,
 * the clock and the search engine are set program-wide before the window is built and stay until
 * it is gone. Searches and answers are scripted: a test queues them first and then makes the click
 * or key press that uses them.
 */
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/report/report_form.h"
#include "platform/report/template_locator.h"
#include "search/engine/engine.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "stackhold/members/interests_window.h"
#include "support/date_typing.h"
#include "support/test_database.h"

#include "../../search/scripted_search_windows.h"
#include "../../search/search_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// A time of 11:00 on a leap day: the range in the window starts one month back, on 29 January, and
// a stored DateAdded can be told apart from the full time, as it holds midnight.
const QDateTime Now(QDate(2024, 2, 29), QTime(11, 0));

// The search fixture's headings, members M1 and M2, and M2's interest in
// the person heading 00000100.
class InterestsWindow : public ::testing::TestWithParam<db::Engine> {
protected:
    // The order of these members counts: db refers into fixture, and engine is built on
    // searchWindows, so each must come after what it uses.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    FixedClock clock{Now};
    dialogs::ScriptedResponder boxes;
    test::ScriptedSearchWindows searchWindows;
    cSearchEngine engine{searchWindows};
    // Held by pointer so that SetUp can build the window after the globals are in place and
    // TearDown can destroy it before they go.
    std::unique_ptr<members::Interests> window;

    void SetUp() override
    {
        setClock(&clock);
        // The window is given only the search engine, so the database has to be set here before
        // the window is built.
        g().gDB = db;
        setSearchEngine(&engine);
        test::addSearchFixture(db);
        const QString member =
            QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, FirstNames, MemberType) VALUES (?, ?, ?, 'A')");
        // The blanks after the surname are there to be trimmed: the name box must show Mokoena,
        // Lerato without a gap before the comma.
        db::execute(db, member, {QStringLiteral("M1"), QStringLiteral("Mokoena  "), QStringLiteral("Lerato")});
        db::execute(db, member, {QStringLiteral("M2"), QStringLiteral("Smith"), QStringLiteral("Anna")});
        db::execute(db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN, DateAdded) "
                                       "VALUES ('M2', 'PERS', '00000100', ?)"),
                    {Now.addDays(-3)});
        window = std::make_unique<members::Interests>(engine);
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, as it was built on the engine. Deleting the current report form
        // does nothing in tests that opened none, because deleting a null pointer has no effect.
        window.reset();
        delete report::ReportForm::current();
        setSearchEngine(nullptr);
        setClock(nullptr);
    }

    // The name must be exactly the widget's object name and T its type; findChild gives null if
    // nothing fits.
    template <class T> T* find(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* box(const char* name) { return find<QLineEdit>(name); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    QTableView* gridView() { return find<QTableView>("TDBGridS1"); }
    int gridRows() { return gridView()->model()->rowCount(); }
    // Rows and columns count from 0: column 1 holds the member number and column 3 the ARN.
    QString cell(int row, int column) { return gridView()->model()->index(row, column).data().toString(); }
    // Replaces the whole text and ends the entry with Return. Tests that call setText on a box
    // directly leave that Return out.
    void enter(const char* name, const QString& text)
    {
        QLineEdit* line = box(name);
        line->setFocus();
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Counts in the table and not in the grid, so a test can tell a stored change from one that is
    // only shown.
    int interests(const QString& member)
    {
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM INTERESTS WHERE MemberNo = ?"), {member}).toInt();
    }
    // Find ARN picking the heading with this node key in the results.
    void findHeading(const QString& nodeKey)
    {
        // The request and the outcome are queued before the click, because the search has run to
        // its end by the time the click returns. An empty node key stands for a search that the
        // user cancels.
        searchWindows.requests.push_back(test::searchFor(QStringLiteral("John Smith"), 10, 1, 2));
        if (nodeKey.isEmpty())
            searchWindows.results.push_back([](cSearchEngine& e) { return e.resultsCancel(); });
        else
            searchWindows.results.push_back(test::pick(nodeKey));
        click("Command2");
    }
};

TEST_P(InterestsWindow, TheMemberBoxListsAMembersInterestsOrEveryone)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Interests"));
    // With an empty member box the grid lists the interests of everyone, here the single one of
    // M2.
    EXPECT_EQ(gridRows(), 1);
    EXPECT_FALSE(button("SSCommand1")->isEnabled());
    EXPECT_EQ(find<DateBox>("DTPicker1")->date(), QDate(2024, 1, 29));
    EXPECT_EQ(find<DateBox>("DTPicker2")->date(), Now.date());

    // M1 exists but has no interests, so the name appears over an empty grid and no message comes.
    enter("Text2", QStringLiteral("M1"));
    EXPECT_EQ(box("MemberName")->text(), QStringLiteral("Mokoena, Lerato"));
    EXPECT_EQ(gridRows(), 0);

    // An emptied box is not an unknown member: the full list returns without a message.
    enter("Text2", QString());
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("M2"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("00000100"));
    EXPECT_TRUE(box("MemberName")->text().isEmpty());
    EXPECT_TRUE(boxes.asked().isEmpty());

    // The second text would match every row if it were pasted into the SQL. It has to be treated
    // as a number that nobody has, which gives the message and no rows.
    for (const QString& unknown : {QStringLiteral("M9"), QStringLiteral("x' OR '1'='1")}) {
        enter("Text2", unknown);
        EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Member Not Found"));
        EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
        EXPECT_TRUE(box("MemberName")->text().isEmpty());
        EXPECT_EQ(gridRows(), 0) << unknown.toStdString();
    }
}

TEST_P(InterestsWindow, AHeadingIsFoundOnlyUnderItsTypeAndRegisteredOnce)
{
    // 00000100 exists, but as a PERS heading. A typed number is looked up under the type of the
    // heading last found, and none has been found yet.
    enter("Text1", QStringLiteral("00000100"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No such Authority"));
    EXPECT_FALSE(button("SSCommand1")->isEnabled());

    // A cancelled search leaves no type behind either, so registering stays disabled.
    findHeading(QString());
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No such Authority"));
    EXPECT_FALSE(button("SSCommand1")->isEnabled());

    enter("Text2", QStringLiteral("M2"));
    // The node key carries type and number together: from APERS00000100, PERS goes into Text3 and
    // 00000100 into Text1.
    findHeading(QStringLiteral("APERS00000100"));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("00000100"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("PERS"));
    ASSERT_TRUE(button("SSCommand1")->isEnabled());

    // Cleared so that the message read next can only come from this click.
    boxes.clear();
    click("SSCommand1");
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("This member has already registered an interest in this item"));
    // M2 already holds this heading from SetUp, so both the table and the grid stay at one row.
    EXPECT_EQ(interests(QStringLiteral("M2")), 1);
    EXPECT_EQ(gridRows(), 1);

    // A member number longer than eight characters registers, with no
    // member needed; the typed number keeps the type of the heading last found.
    const QString longNumber = QStringLiteral("202400000012");
    box("Text2")->setText(longNumber);
    click("SSCommand1");
    EXPECT_EQ(interests(longNumber), 1);
    // DateAdded takes the day alone: registered at 11:00, it reads back as midnight of 29
    // February.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT DateAdded FROM INTERESTS WHERE MemberNo = ?"), {longNumber})
                  .toDateTime(),
              QDateTime(Now.date(), QTime(0, 0)));
    // Only the number changes. The type stays PERS, and as 00000101 is found under it, registering
    // remains possible.
    enter("Text1", QStringLiteral("00000101"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("PERS"));
    EXPECT_TRUE(button("SSCommand1")->isEnabled());
}

TEST_P(InterestsWindow, DeletionsAskFirst)
{
    enter("Text2", QStringLiteral("M2"));
    // The answer has to wait in the queue before the click that opens the question. No leaves both
    // table and grid as they were.
    boxes.answer(dialogs::Answer::No);
    click("SSCommand2");
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Do you wish to delete interests for this member?"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Question);
    EXPECT_EQ(interests(QStringLiteral("M2")), 1);
    EXPECT_EQ(gridRows(), 1);

    gridView()->setFocus();
    // The Delete key acts on the current row, so one is chosen first. This question is answered
    // with Ok or Cancel, the one for the whole member with Yes or No.
    gridView()->setCurrentIndex(gridView()->model()->index(0, 1));
    boxes.answer(dialogs::Answer::Cancel);
    QTest::keyClick(gridView(), Qt::Key_Delete);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Do you wish to delete this interest?"));
    EXPECT_EQ(boxes.lastMessage().title, QStringLiteral("Delete Interest"));
    EXPECT_EQ(interests(QStringLiteral("M2")), 1);
    boxes.answer(dialogs::Answer::Ok);
    QTest::keyClick(gridView(), Qt::Key_Delete);
    EXPECT_EQ(interests(QStringLiteral("M2")), 0);
    EXPECT_EQ(gridRows(), 0);

    // Added straight to the table while the grid shows no rows: the button deletes by the member
    // in the box, not by what the grid lists.
    db::execute(db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES ('M2', 'SUBJ', '00000102')"));
    boxes.answer(dialogs::Answer::Yes);
    click("SSCommand2");
    EXPECT_EQ(interests(QStringLiteral("M2")), 0);
    EXPECT_EQ(interests(QStringLiteral("M1")), 0);
}

TEST_P(InterestsWindow, TheReportSelectsByMemberOrByMemberTypeOverTheRange)
{
    report::setReportsFolder(QDir(qEnvironmentVariable("FOLIVAR_SOURCE_DIR")).filePath(QStringLiteral("reports")));
    report::setReportDatabase([] { return g().gDB; });
    // The typed date is read day first and becomes DATE(2024,01,31), in the order year, month,
    // day, in the formula.
    test::typeIntoBox(find<DateBox>("DTPicker1"), QStringLiteral("31/01/2024"));
    click("SSCommand4");
    report::ReportForm* viewer = report::ReportForm::current();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Interests by Members"));
    // With no member in the box the selection goes by member type; below, a member number takes
    // the place of that condition while the dates stay the same.
    EXPECT_EQ(viewer->formula(), QStringLiteral("{MEMBERS.MEMBERTYPE}>='01' AND {PUBS.CATDate} >=DATE(2024,01,31) AND "
                                                "{PUBS.CATDate} <=DATE(2024,02,29)"));
    EXPECT_EQ(viewer->templatePath(), QStringLiteral("reports\\InterestsByMember.rpt"));

    box("Text2")->setText(QStringLiteral("M2"));
    click("SSCommand4");
    // The form is fetched again after the second click, so the check does not rest on the earlier
    // pointer.
    EXPECT_EQ(report::ReportForm::current()->formula(),
              QStringLiteral("{MEMBERS.MEMBERNo}='M2' AND {PUBS.CATDate} >=DATE(2024,01,31) AND "
                             "{PUBS.CATDate} <=DATE(2024,02,29)"));
    // The folder is set for the whole program, so it is cleared for the tests that follow.
    report::setReportsFolder(QString());
}

// Both ends of the range take a date typed over the one shown, in any of its
// forms, and refuse anything else once, the date shown staying.
TEST_P(InterestsWindow, TheRangeTakesADateTypedOverTheOneShown)
{
    report::setReportsFolder(QDir(qEnvironmentVariable("FOLIVAR_SOURCE_DIR")).filePath(QStringLiteral("reports")));
    report::setReportDatabase([] { return g().gDB; });
    const struct {
        const char* picker;
        const char* formula;  // with the range's date typed, as %1
    } pickers[] = {{"DTPicker1", "{PUBS.CATDate} >=DATE(%1) AND {PUBS.CATDate} <=DATE(2024,02,29)"},
                   {"DTPicker2", "{PUBS.CATDate} >=DATE(2024,01,29) AND {PUBS.CATDate} <=DATE(%1)"}};
    for (const auto& p : pickers)
        for (const char* typed : {"01 Nov 2023", "01/11/2023", "2023-11-01", "31/02/2024"}) {
            SCOPED_TRACE(testing::Message() << p.picker << ", " << typed);
            // Both ends are put back in each round, since a date accepted in the round before
            // would otherwise stay in the formula.
            find<DateBox>("DTPicker1")->setDate(QDate(2024, 1, 29));
            find<DateBox>("DTPicker2")->setDate(Now.date());
            boxes.clear();
            test::typeIntoBox(find<DateBox>(p.picker), QLatin1String(typed));
            // The first three texts are the same day, 1 November 2023, in three forms. The fourth
            // is refused because February has no 31st day.
            const bool refused = QLatin1String(typed) == QLatin1String("31/02/2024");
            // The whole list of messages is compared, so a refusal told twice fails as much as one
            // not told.
            EXPECT_EQ(boxes.messageTexts(), refused ? QStringList{DateBox::notADate(QStringLiteral("Report Date Range"),
                                                                                     QLatin1String(typed))}
                                                    : QStringList());
            click("SSCommand4");
            // After a refusal the formula must hold the date shown before. An end before the start
            // is accepted: DTPicker2 takes 1 November 2023 while the range starts on 29 January
            // 2024.
            const QString kept = QLatin1String(p.picker) == QLatin1String("DTPicker1") ? QStringLiteral("2024,01,29")
                                                                                       : QStringLiteral("2024,02,29");
            EXPECT_TRUE(report::ReportForm::current()->formula().endsWith(
                QString::fromLatin1(p.formula).arg(refused ? kept : QStringLiteral("2023,11,01"))))
                << report::ReportForm::current()->formula().toStdString();
        }
    report::setReportsFolder(QString());
}

TEST_P(InterestsWindow, RemindersWithNothingNewSendNothingAndSayNothing)
{
    // The test sets no mail server or sender of its own, so a run with nobody to remind must end
    // without complaining about them.
    click("SSCommand6");
    EXPECT_TRUE(boxes.asked().isEmpty());
}

} // namespace

FOLIVAR_BOTH_ENGINES(InterestsWindow);

/*
 * Starts the loan desk program against a test database, on the engine given as the test parameter,
 * and checks what a user meets: the main window, the desk, the loan tables and the message boxes.
 * The fixture prepares the program's settings, and each test changes any rows it needs before it
 * calls start(), which reads them. Message boxes go to a scripted responder, so a test reads their
 * text and icon afterwards instead of waiting for a click. The last test stands outside the
 * fixture, because it needs no database, only a connect string that fails.
 */
#include "loanhall/issues_and_returns.h"
#include "loanhall/loanhall_main_window.h"
#include "loanhall/loanhall_startup.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "shared/program_version.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// The order of the members matters: db refers into fixture, so fixture must be built first.
// startup comes after the objects it works with and is therefore destroyed before them.
class LoanhallStart : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    QTemporaryDir dir;
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    loanhall::LoanhallStartup startup;
    int ended = 0;

    // The ini file lies in the temporary folder, so a run never touches a user's settings. The one
    // holiday keeps the holiday warning away from tests that expect no boxes. Ending the program
    // only adds to a counter here, as a real quit would stop the test run.
    void SetUp() override
    {
        g().settings = std::make_shared<SettingsStore>(dir.filePath(QStringLiteral("Folivar.ini")));
        startup.endProgram = [this] { ++ended; };
        db::execute(db, QStringLiteral("INSERT INTO HOLIDAYS (Date, Description) VALUES (?, 'New Year')"),
                    {QDate(2027, 1, 1)});
    }
    bool serverMode() const { return GetParam() == db::Engine::PostgreSQL; }
    bool start(const QString& commandLine)
    {
        return startup.run(commandLine, serverMode() ? dir.path() : fixture.workingFolder());
    }
    // A server is reached by its connect string. For a file library the command line stays empty,
    // and the working folder is what leads to the database.
    bool start() { return start(serverMode() ? fixture.connectString() : QString()); }
    // Finds a control by object name and type, and gives null when no child of the desk has both.
    // It needs a successful start() first.
    template <class T> T* desk(const QString& name) { return startup.desk()->findChild<T*>(name); }
};

TEST_P(LoanhallStart, OpensTheDeskInItsMainWindowWithTheMemberBoxReady)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(boxes.messages().isEmpty());
    loanhall::MDIParent* main = startup.mainWindow();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Folivar - Loanhall System: ")
                                       + GlobalValue(QStringLiteral("CompanyName")).toString());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->activeChild(), startup.desk());
    EXPECT_EQ(startup.desk()->windowTitle(), QStringLiteral("Issues and Returns"));
    // The flag belongs to the frame around the desk, not to the desk itself, hence parentWidget().
    EXPECT_FALSE(startup.desk()->parentWidget()->windowFlags() & Qt::WindowCloseButtonHint);
    // Qt reports no focus widget while the application has no active window, so the wait has to
    // come before the focus check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    EXPECT_EQ(QApplication::focusWidget(), startup.desk()->memberNumber());
    // The fixture has no photos database; a server desk never opens one.
    EXPECT_FALSE(g().gPhotosAvailable);
    // The desk's commits leave the file's log to a checkpoint of its own.
    if (!serverMode())
        EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("PRAGMA wal_autocheckpoint")).toInt(), 0);

    EXPECT_FALSE(desk<QWidget>(QStringLiteral("StockFrame"))->isVisible());
    EXPECT_FALSE(desk<QTableView>(QStringLiteral("TDBGridS1"))->isVisible());
    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } buttons[] = {
        {"FindButton", "&Find", true},        {"NextButton", "&Next", true},      {"IssueButton", "&Issue", false},
        {"ReturnButton", "&Return", false},   {"ReNewButton", "R&enew", false},   {"SSCommand2", "&All", false},
        {"FinesButton", "F&ines", false},     {"BespeaksButton", "&Bespks", true}, {"OutButton", "&Out", false},
        {"HistoryButton", "&Member", false},  {"SSCommand1", "&Item", true},      {"OPAC", "OPA&C", true},
    };
    for (const auto& b : buttons) {
        auto* button = desk<QPushButton>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.caption)) << b.name;
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.name;
    }
    for (int box : {0, 1, 2, 3, 5, 7})
        EXPECT_TRUE(desk<QLineEdit>(QStringLiteral("Text1(%1)").arg(box))->isReadOnly()) << box;
    const QString version = QStringLiteral("Version ") + ProgramVersionText();
    EXPECT_EQ(desk<QLabel>(QStringLiteral("Panel6"))->text(),
              serverMode() ? version + QStringLiteral(" : Professional") : version);
    // No photograph before a member with one: no empty slot takes room.
    EXPECT_FALSE(desk<QWidget>(QStringLiteral("OLE1"))->isVisible());
}

TEST_P(LoanhallStart, ReadsTheCalendarOnceForTheLoanRules)
{
    // Day0 is Sunday, unlike Qt, which numbers Sunday 7. The three values give three different
    // answers: false is Closed on Sunday the 20th, true is Open on Monday the 21st, and NULL is
    // Empty on Saturday the 19th, not Closed.
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET Day0 = ?, Day1 = ?, Day6 = NULL, NoIssueAfter = ?"),
                {false, true, QDate(2027, 6, 30)});
    ASSERT_TRUE(start());
    const LoanCalendar calendar = startup.tables().calendar();
    ASSERT_TRUE(calendar.hasWorkingDaysRow());
    EXPECT_EQ(calendar.weekday(QDate(2026, 12, 20)), WeekdayRead::Closed);  // a Sunday
    EXPECT_EQ(calendar.weekday(QDate(2026, 12, 21)), WeekdayRead::Open);
    EXPECT_EQ(calendar.weekday(QDate(2026, 12, 19)), WeekdayRead::Empty);
    EXPECT_EQ(calendar.noIssueAfter(), QDate(2027, 6, 30));
    EXPECT_TRUE(calendar.isHoliday(QDate(2027, 1, 1)));
    EXPECT_EQ(startup.tables().stockStatuses.size(),
              size_t(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM STOCKSTATUS")).toInt()));
}

TEST_P(LoanhallStart, WarnsOfAMissingCalendarWeekendsFirst)
{
    db::execute(db, QStringLiteral("DELETE FROM WORKINGDAYS"));
    // This also removes the New Year row that SetUp put in. Both tables must be empty to get both
    // boxes.
    db::execute(db, QStringLiteral("DELETE FROM HOLIDAYS"));
    // A missing calendar is a warning only: the start still succeeds.
    ASSERT_TRUE(start());
    const auto shown = boxes.messages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, QStringLiteral("Weekends have not been included in the days overdue! Please check "
                                            "parameters in Stackhold"));
    EXPECT_EQ(shown[0].icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(shown[1].text,
              QStringLiteral("Holidays have not been included in the days overdue! Check parameters in Stackhold!"));
    EXPECT_FALSE(startup.tables().workingDays.has_value());
}

TEST_P(LoanhallStart, RefusesEveryVersionButItsOwn)
{
    // The pairs lie around 2.1, which is not among them: a minor number one too low or too high,
    // either half NULL, and a lower or higher major number.
    const struct {
        QVariant major, minor;
    } versions[] = {{2, 0}, {2, 2}, {2, QVariant()}, {QVariant(), 1}, {1, 6}, {3, 1}};
    for (const auto& v : versions) {
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET dbmajor = ?, dbminor = ?"), {v.major, v.minor});
        // Without this the boxes of earlier rounds would add up and the count of one would fail
        // from the second round on.
        boxes.clear();
        loanhall::LoanhallStartup refused;
        EXPECT_FALSE(refused.run(serverMode() ? fixture.connectString() : QString(),
                                 serverMode() ? dir.path() : fixture.workingFolder()));
        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The Version of the program and database differ.  The "
                                                           "Database version must be upgraded using the Stackhold"));
        EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
        EXPECT_EQ(refused.mainWindow(), nullptr);
        // A refused start must not leave the program's database open. The fixture's own connection
        // is used for the next round's UPDATE.
        EXPECT_FALSE(g().gDB.isOpen());
    }
}

TEST_P(LoanhallStart, ExitOnTheDeskClosesTheDatabaseAndEndsTheProgram)
{
    ASSERT_TRUE(start());
    // The desk is the active child after a start, so this closes the desk. A count of exactly one
    // also shows that the end is not signalled twice.
    startup.mainWindow()->exitActiveChild();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(g().gDB.isOpen());
}

TEST(LoanhallStartFailure, AConnectStringThatCannotOpenEndsWithTheEnginesText)
{
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    QTemporaryDir dir;
    loanhall::LoanhallStartup startup;
    // Port 1 on the local machine is expected to have no server behind it, so the connection fails
    // without any outside network.
    EXPECT_FALSE(startup.run(QStringLiteral("DSN=;UID=nobody;PWD=secret;DATABASE=nowhere;SERVER=127.0.0.1;PORT=1"),
                             dir.path()));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    // The wording comes from the engine and may vary, so the test only asks for some text, and for
    // the password to be absent from it.
    EXPECT_FALSE(boxes.lastMessage().text.isEmpty());
    EXPECT_FALSE(boxes.lastMessage().text.contains(QStringLiteral("secret")));
    EXPECT_EQ(startup.mainWindow(), nullptr);
}

} // namespace

// GoogleTest runs TEST_P cases only for a suite that has been instantiated with parameters, so the
// tests above depend on this line.
FOLIVAR_BOTH_ENGINES(LoanhallStart);

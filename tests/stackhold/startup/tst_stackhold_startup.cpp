/*
 * Starts the whole program against a test library and checks how far it gets. Each test first
 * prepares the database version, the clock or the scripted answers, then calls start(), which
 * returns true when the main menu is reached and false when the program ends early. A matching
 * version goes on to the menu, an older one that can be upgraded leads to a question, and other
 * versions are refused. The message boxes, the settings file and the number of rows in USERS show
 * which steps were taken before the end.
 */
#include "platform/db/sql.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/support_frame.h"
#include "stackhold/upgrade/old_library.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>

using namespace folivar;
using folivar::test::StartedStackhold;

class StackholdStart : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    // Tells whether the start got as far as entering a user: it is 1 after a full start and 0 when
    // the program ended at the version check.
    int users() { return db::scalar(app.fixture.db(), QStringLiteral("SELECT count(*) FROM USERS")).toInt(); }
};

TEST_P(StackholdStart, ReachesReadyWithTheLibrarysNameAndShowsTheMainMenuAfterThreeSeconds)
{
    // Taken before start(), which moves the test clock forward while the splash is showing.
    const QDateTime started = app.clock.now();
    ASSERT_TRUE(app.start());
    shell::MDIParent* main = app.main();
    // The engine decides the edition named in the window title and on the splash.
    const bool server = GetParam() == db::Engine::PostgreSQL;
    EXPECT_EQ(main->windowTitle(), server ? QStringLiteral("Folivar - Stackhold - Professional: Folivar Library")
                                          : QStringLiteral("Folivar - Stackhold : Folivar Library"));
    EXPECT_EQ(main->statusText(), QStringLiteral("Ready"));
    EXPECT_EQ(main->statusColour(), 65280);
    EXPECT_GE(started.secsTo(app.clock.now()), 3);
    EXPECT_TRUE(main->isVisible());
    // The menu page sits inside an MDI subwindow, and it is that frame which carries the position
    // and visibility within the main window.
    auto* page0 = qobject_cast<QMdiSubWindow*>(shell::gMenuPages(0)->parentWidget());
    EXPECT_TRUE(page0->isVisible());
    EXPECT_EQ(page0->pos(), QPoint(0, 0));
    EXPECT_EQ(app.splashTexts, (QStringList{server ? QStringLiteral("Professional") : QStringLiteral("Standard"),
                                            QStringLiteral("Version 2.1.12")}));
    // The splash and the status bar write the version in one form.
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel6"))->text(), QStringLiteral("Version 2.1.12"));
    EXPECT_TRUE(app.responder.messages().isEmpty());
    EXPECT_EQ(users(), 1);
    // No photos database beside the test database: "ID Photos" is dimmed, and nothing was said.
    EXPECT_TRUE(shell::gMenuPages(0)->isGhosted(14));
    EXPECT_TRUE(shell::gMenuPages(0)->isGhosted(17));
    EXPECT_TRUE(QFile::exists(app.settingsFile()));
}

TEST_P(StackholdStart, TheMainMenuWaitsThreeWholeSecondsFromAnyInstantOfTheFirstSecond)
{
    // Started late in a second, early in one, and just before midnight: the
    // menu never comes before three full seconds have passed.
    const QTime starts[] = {QTime(8, 59, 58, 900), QTime(8, 59, 58, 1), QTime(23, 59, 59, 999)};
    for (const QTime& time : starts) {
        // Every instant needs a program of its own, since a start moves the clock and writes to
        // the database.
        StartedStackhold other(GetParam());
        const QDateTime started(QDate(2026, 12, 17), time);
        other.clock.set(started);
        ASSERT_TRUE(other.start()) << time.toString().toStdString();
        // Measured in milliseconds because secsTo() would hide fractions. A start at 08:59:58.900
        // must show the menu from 09:00:01.900 on but before 09:00:02.100. The dates are part of
        // the difference, so the start just before midnight is measured correctly too.
        EXPECT_GE(started.msecsTo(other.clock.now()), 3000) << time.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString();
        EXPECT_LT(started.msecsTo(other.clock.now()), 3200) << time.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString();
    }
}

TEST_P(StackholdStart, AnOlderVersionAsksAndCancelEndsWithOnlyTheSettingsWritten)
{
    // Lowers the recorded version alone and leaves the tables as they are, which is enough because
    // Cancel ends the program before an upgrade step runs.
    db::execute(app.fixture.db(), QStringLiteral("UPDATE GLOBAL SET dbminor = 0"));
    // The answer must be queued before start(), which asks the question while it runs.
    app.responder.answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(app.start());
    ASSERT_EQ(app.responder.messages().size(), 1);
    const dialogs::Message question = app.responder.messages().front();
    EXPECT_EQ(question.title, QStringLiteral("Upgrading"));
    EXPECT_EQ(question.icon, dialogs::Icon::None);
    EXPECT_EQ(question.buttons, dialogs::Buttons::OkCancel);
    EXPECT_EQ(dialogs::defaultAnswer(question), dialogs::Answer::Cancel);  // Enter upgrades nothing
    EXPECT_EQ(question.text, QStringLiteral("The Version of the program and database differ.  \rThe Database version will be "
                                            "upgraded. \rPlease make sure that everyone is out of Folivar."));
    EXPECT_EQ(users(), 0);
    // The settings are written before the question is asked, so the file exists even after Cancel.
    EXPECT_TRUE(QFile::exists(app.settingsFile()));
}

TEST_P(StackholdStart, OkRunsTheUpgradeAndEndsAfterClosingTheDatabase)
{
    // Here the upgrade really runs, so the schema itself is taken back to 2.0 and not just the
    // version number.
    test::rollBackSchema(app.fixture.db(), 2, 0);
    app.responder.answer(dialogs::Answer::Ok);
    EXPECT_FALSE(app.start());
    // The question and the closing message make two; upgrade steps may add messages in between.
    ASSERT_GE(app.responder.messages().size(), 2);
    EXPECT_EQ(app.responder.messages().front().title, QStringLiteral("Upgrading"));
    EXPECT_EQ(app.responder.lastMessage().text, QStringLiteral("Upgrade Complete.  Please restart Stackhold"));
    EXPECT_FALSE(g().gDB.isOpen());
    // The program has closed its own connection, so the result is read through a new one.
    db::Database reopened = app.fixture.connectAgain();
    EXPECT_EQ(db::scalar(reopened, QStringLiteral("SELECT dbminor FROM GLOBAL")).toInt(), 1);
    // The program ends after the upgrade without entering a user; that is left to the next start.
    EXPECT_EQ(db::scalar(reopened, QStringLiteral("SELECT count(*) FROM USERS")).toInt(), 0);
}

TEST_P(StackholdStart, RefusesAVersionItCannotUpgradeAndWritesNothing)
{
    // Covers versions newer than the program (2.2 and 3.0), ones too old for the upgrade (1.1 and
    // 0.9) and a missing minor number, which is shown as "2." with nothing after the point.
    const struct {
        const char* major;
        const char* minor;
        const char* shown;
    } versions[] = {{"2", "2", "2.2"}, {"3", "0", "3.0"}, {"1", "1", "1.1"}, {"2", nullptr, "2."}, {"0", "9", "0.9"}};
    for (const auto& v : versions) {
        StartedStackhold other(GetParam());
        // The null pointer becomes a null QVariant of type int, so the column is set to NULL and
        // not to an empty text.
        db::execute(other.fixture.db(), QStringLiteral("UPDATE GLOBAL SET dbmajor = ?, dbminor = ?"),
                    {QString::fromLatin1(v.major), v.minor ? QVariant(QString::fromLatin1(v.minor)) : QVariant(QMetaType::fromType<int>())});
        EXPECT_FALSE(other.start()) << v.shown;
        ASSERT_EQ(other.responder.messages().size(), 1) << v.shown;
        const dialogs::Message refusal = other.responder.messages().front();
        EXPECT_EQ(refusal.icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(refusal.text, QStringLiteral("The Version of the program and database differ.  \rThis database (version %1) "
                                               "cannot be upgraded by this program.")
                                    .arg(QString::fromLatin1(v.shown)));
        EXPECT_EQ(db::scalar(other.fixture.db(), QStringLiteral("SELECT count(*) FROM USERS")).toInt(), 0) << v.shown;
    }
}

FOLIVAR_BOTH_ENGINES(StackholdStart);

TEST(StackholdStartFailures, ADatabaseThatCannotBeOpenedEndsWithTheEnginesText)
{
    StartedStackhold app(db::Engine::SQLite);
    QTemporaryDir empty;
    // The folder is empty, so there is no Folivar.db to open. The engine's error names that file,
    // and the program ends before it has a main window.
    EXPECT_FALSE(app.start(QString(), empty.path()));
    ASSERT_EQ(app.responder.messages().size(), 1);
    EXPECT_EQ(app.responder.messages().front().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(app.responder.messages().front().text.contains(QStringLiteral("Folivar.db")));
    EXPECT_EQ(app.main(), nullptr);
}

TEST(StackholdStartFailures, OnPostgresAServerThatRefusesEndsWithTheEnginesText)
{
    StartedStackhold app(db::Engine::PostgreSQL);
    // Changes just the library's name in an otherwise valid connect string, so the refusal comes
    // from the server and mentions that name.
    EXPECT_FALSE(app.start(app.fixture.connectString().replace(app.fixture.location(), QStringLiteral("no_such_library"))));
    ASSERT_EQ(app.responder.messages().size(), 1);
    EXPECT_EQ(app.responder.messages().front().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(app.responder.messages().front().text.contains(QStringLiteral("no_such_library")));
}

TEST(StackholdStartFailures, ServerModeRefusesADatabaseOlderThanOneFourOnPostgres)
{
    StartedStackhold app(db::Engine::PostgreSQL);
    // 1.3 lies just below the limit of 1.4. Version 1.1 gets the general refusal on both engines
    // in the test above, while this one gets the server's own message.
    db::execute(app.fixture.db(), QStringLiteral("UPDATE GLOBAL SET dbmajor = 1, dbminor = 3"));
    EXPECT_FALSE(app.start());
    EXPECT_EQ(app.responder.lastMessage().text, QStringLiteral("The Version of the program and database differ.  \r"
                                                               "A server database must be at version 1.4 before it can be upgraded."));
}

/*
 * Plays a visitor's use of the public catalogue from startup to the filled list, against a test
 * database and with the search windows and message boxes scripted. A fixture test calls start()
 * first, because the catalogue window is reached through the startup object once that has
 * succeeded. A search is then queued in the scripted windows as a request and a result, a button
 * is clicked and the list is read back as text through rows(). The program-wide settings and
 * connection live in g(), so a ProgramScope stands beside the objects that use them. The tests
 * outside the fixture cover a file database that must stay unwritten and one that is absent.
 */
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "search/opac/opac_startup.h"
#include "search/opac/opac_window.h"
#include "search/scripted_search_windows.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTreeWidget>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// The catalogue started on a test database, its search windows scripted.
class OpacFixture : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    QTemporaryDir dir;
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    test::ScriptedSearchWindows windows;
    // The engine is built on windows and the startup on the engine, so the three must stay
    // declared in this order. Members are destroyed in reverse, which keeps each one alive while
    // another still refers to it.
    cSearchEngine engine{windows};
    opac::OpacStartup startup{engine};
    QStringList splash;

    void SetUp() override
    {
        // The ini file lies in the temporary folder, so the counter written at startup lands there
        // and can be looked up by the first test.
        g().settings = std::make_shared<SettingsStore>(dir.filePath(QStringLiteral("Folivar.ini")));
        // Takes the place of showing the splash and keeps the text of its edition label. The
        // result of findChild is used unchecked, so renaming Label7 would crash the test and not
        // merely fail it.
        startup.showSplash = [this](QDialog& s) { splash.append(s.findChild<QLabel*>(QStringLiteral("Label7"))->text()); };
        // The title ends in a blank and the prefix is kept apart. The list joins them with a
        // blank, so 'The' and 'cat in the hat ' appear as "The cat in the hat ".
        db::execute(fixture.db(), QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, ISBDPrefix) VALUES "
                                                 "('00000001', '01', 'cat in the hat ', 'The'), ('00000002', '01', 'Salt ', '')"));
        db::execute(fixture.db(), QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES ('00000001', '200', 'CAT'), "
                                                 "('00000001', '200', 'HAT'), ('00000002', '200', 'SALT')"));
        // The copies differ on purpose: A2 has no shelf mark, A3 has a status that keeps it out of
        // the list, and A4 belongs to the other title and reads "Not received".
        db::execute(fixture.db(), QStringLiteral("INSERT INTO STOCK (AccNo, BRN, Shelf, Status) VALUES "
                                                 "('A1', '00000001', '823 SEU', '0'), ('A2', '00000001', NULL, '0'), "
                                                 "('A3', '00000001', '823 SEU', '7'), ('A4', '00000002', '553 KUR', '9')"));
    }
    bool start(opac::OpacStartup& which)
    {
        // A file database is found by its working folder and takes an empty connect string. The
        // server is reached by the connect string, and the temporary folder then serves as the
        // working folder.
        return which.run(GetParam() == db::Engine::SQLite ? QString() : fixture.connectString(),
                         GetParam() == db::Engine::SQLite ? fixture.workingFolder() : dir.path());
    }
    bool start() { return start(startup); }
    QStringList rows() const
    {
        QStringList lines;
        QTreeWidget* list = startup.window()->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // A bar between the four columns keeps an empty one visible: A2 without a shelf mark
            // reads "The cat in the hat |A2||In stock".
            lines.append(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|'));
        }
        return lines;
    }
    void clickAdd() { startup.window()->findChild<QPushButton*>(QStringLiteral("SSCommand1(1)"))->click(); }
    void clickClear() { startup.window()->findChild<QPushButton*>(QStringLiteral("SSCommand1(2)"))->click(); }
};

} // namespace

TEST_P(OpacFixture, StartsOnTheCatalogueWithTheLibrarysName)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(startup.window()->windowTitle(), QStringLiteral("Folivar OPAC - (Online Public Access Catalogue): Folivar Library"));
    // The splash is expected exactly once, and the edition on it follows the engine: Standard on a
    // file database, Professional on the server.
    EXPECT_EQ(splash, QStringList{GetParam() == db::Engine::SQLite ? QStringLiteral("Standard") : QStringLiteral("Professional")});
    EXPECT_TRUE(engine.seNewSearch);
    EXPECT_TRUE(engine.seUseNewSearchButton);
    EXPECT_TRUE(QSettings(dir.filePath(QStringLiteral("Folivar.ini")), QSettings::IniFormat).contains(QStringLiteral("OPAC/Counter")));
    EXPECT_FALSE(startup.window()->windowFlags() & Qt::WindowCloseButtonHint);
    // QWidget::close() returns false when the window ignores the close event, so this shows that
    // the window itself refuses, beyond lacking the close box.
    EXPECT_FALSE(startup.window()->close());
    EXPECT_TRUE(boxes.messages().isEmpty());
}

// A kiosk: the window covers the whole screen, without a frame, and a request
// to minimise it is refused as the close box is.
TEST_P(OpacFixture, FillsTheScreenAndCannotBeMinimised)
{
    ASSERT_TRUE(start());
    opac::OPAC* window = startup.window();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->frameGeometry(), window->screen()->geometry());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);

    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry(), window->screen()->geometry());
}

TEST_P(OpacFixture, AcceptsItsOwnMajorVersionUpToItsMinor)
{
    // Minor versions 0 and 1 of major version 2 are accepted. A higher minor, another major in
    // either direction and an absent minor are refused.
    const struct {
        const char* major;
        const char* minor;
        bool accepted;
    } versions[] = {{"2", "0", true}, {"2", "1", true}, {"2", "2", false}, {"3", "0", false}, {"1", "9", false}, {"2", nullptr, false}};
    for (const auto& v : versions) {
        // A missing minor is bound as a null of text type, so the column becomes NULL and not an
        // empty text.
        db::execute(fixture.db(), QStringLiteral("UPDATE GLOBAL SET dbmajor = ?, dbminor = ?"),
                    {QString::fromLatin1(v.major), v.minor ? QVariant(QString::fromLatin1(v.minor)) : QVariant(QMetaType::fromType<QString>())});
        // The box list is shared by all rounds; clearing it lets the count of one below stand for
        // this version alone.
        boxes.clear();
        // Each version gets a fresh engine and startup, so nothing from an accepted start carries
        // over into a refused one.
        cSearchEngine own(windows);
        opac::OpacStartup run(own);
        run.showSplash = [](QDialog&) {};
        const bool started = start(run);
        EXPECT_EQ(started, v.accepted) << v.major << "." << (v.minor ? v.minor : "");
        if (!v.accepted) {
            ASSERT_EQ(boxes.messages().size(), 1);
            EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The Version of the program and database differ.  The Database version "
                                                               "must be upgraded using the Stackhold or OPAC must be upgraded"));
            EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
            // A refused start must leave the program's connection closed. The fixture's own
            // connection stays usable for the next UPDATE.
            EXPECT_FALSE(g().gDB.isOpen());
        }
    }
}

TEST_P(OpacFixture, APickAddsOneRowPerCopyAndTheNextAddShowsThePreviousHits)
{
    ASSERT_TRUE(start());
    windows.requests.push_back(test::searchFor(QStringLiteral("cat"), 1));
    // The picked key is the letter B followed by the record's BRN.
    windows.results.push_back(test::pick(QStringLiteral("B00000001")));
    clickAdd();
    // A3's status has no row of its own: it is not listed.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("The cat in the hat |A1|823 SEU|In stock"), QStringLiteral("The cat in the hat |A2||In stock")}));

    // Just a result is queued here, since the second add goes straight back to the hits of the
    // first search.
    windows.results.push_back(test::pick(QStringLiteral("B00000001")));
    clickAdd();
    EXPECT_EQ(windows.requestsShown, 1);  // the previous hits again, no new request
    // An add appends and does not look for copies already listed: two rows and the same two again
    // make four.
    EXPECT_EQ(rows().size(), 4);

    clickClear();
    // Clearing also ends the reuse of the previous hits, so the next add asks for a new request
    // and the count of requests goes to 2.
    EXPECT_TRUE(rows().isEmpty());
    windows.requests.push_back(test::searchFor(QStringLiteral("salt"), 1));
    windows.results.push_back(test::pick(QStringLiteral("B00000002")));
    clickAdd();
    EXPECT_EQ(windows.requestsShown, 2);
    EXPECT_EQ(rows(), QStringList{QStringLiteral(" Salt |A4|553 KUR|Not received")});  // an empty prefix keeps its blank
}

// A copy out on loan is not on the shelf: the visitor reads its due date.
// With more than one location each shelf mark carries its location.
TEST_P(OpacFixture, ACopyOnLoanShowsItsDueDateAndTheShelfItsLocation)
{
    db::execute(fixture.db(), QStringLiteral("UPDATE STOCK SET Locn = 'MAIN' WHERE AccNo = 'A1'"));
    // A1's loan has no return date, so it is out. A2's loan was returned on 12 November, so that
    // copy counts as in stock again.
    db::execute(fixture.db(), QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned) VALUES "
                                             "('00000001', 'A1', '00000001', ?, ?, NULL), "
                                             "('00000001', 'A2', '00000001', ?, ?, ?)"),
                {QDateTime(QDate(2026, 12, 10), QTime(10, 0)), QDate(2026, 12, 24), QDateTime(QDate(2026, 11, 1), QTime(9, 0)),
                 QDate(2026, 11, 15), QDateTime(QDate(2026, 11, 12), QTime(9, 0))});
    const QString due = QStringLiteral("On loan - Due: 24 Dec 2026");
    ASSERT_TRUE(start());

    // With one location the shelf stands alone; with two, A1 reads "MAIN:823 SEU". A2 has no shelf
    // mark and stays empty in both cases, without a stray colon.
    const struct {
        const char* locations;
        QStringList expected;
    } cases[] = {
        {"('MAIN')", {QStringLiteral("The cat in the hat |A1|823 SEU|") + due, QStringLiteral("The cat in the hat |A2||In stock")}},
        {"('MAIN'), ('BRANCH')",
         {QStringLiteral("The cat in the hat |A1|MAIN:823 SEU|") + due, QStringLiteral("The cat in the hat |A2||In stock")}},
    };
    for (const auto& c : cases) {
        db::execute(fixture.db(), QStringLiteral("DELETE FROM LOCATIONS"));
        db::execute(fixture.db(), QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ") + QString::fromLatin1(c.locations));
        // Clearing makes the round start with an empty list and a new request; otherwise the
        // second round would reuse the hits and append to the first round's rows.
        clickClear();
        windows.requests.push_back(test::searchFor(QStringLiteral("cat"), 1));
        windows.results.push_back(test::pick(QStringLiteral("B00000001")));
        clickAdd();
        QStringList shown = rows();
        shown.sort();  // in the order the database gives them
        EXPECT_EQ(shown, c.expected) << c.locations;
    }
    // The number, shelf and status columns show their texts whole; the
    // description gives up the room they need.
    QTreeWidget* list = startup.window()->list();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        for (int column = 1; column < 4; ++column) {
            const QString text = list->topLevelItem(row)->text(column);
            // Eight pixels beyond the text's own width are required. The rows left from the second
            // case are measured, with the long shelf "MAIN:823 SEU" and the due date.
            EXPECT_GE(list->header()->sectionSize(column), list->fontMetrics().horizontalAdvance(text) + 8) << text.toStdString();
        }
    }
    EXPECT_GT(list->header()->sectionSize(0), list->header()->sectionSize(3));
}

TEST_P(OpacFixture, AnEmptySearchOrACancelAddsNothing)
{
    ASSERT_TRUE(start());
    // No result is queued for either attempt, as neither an empty term nor a cancelled request may
    // get as far as a pick.
    windows.requests.push_back(test::searchFor(QString(), 1));
    clickAdd();
    // A scripted request is a function that is handed the engine, so it can cancel just as it
    // could enter a term.
    windows.requests.push_back([](cSearchEngine& e) { e.requestCancel(); });
    clickClear();
    clickAdd();
    EXPECT_TRUE(rows().isEmpty());
}

// GoogleTest joins parameters and tests when it registers them, so the fixture's test that stands
// below this line runs with the same engines.
FOLIVAR_BOTH_ENGINES(OpacFixture);

TEST(OpacDatabase, TheFileIsOpenedReadOnly)
{
    TestDatabase fixture(db::Engine::SQLite);
    QTemporaryDir dir;
    ProgramScope scope;
    g().settings = std::make_shared<SettingsStore>(dir.filePath(QStringLiteral("Folivar.ini")));
    test::ScriptedSearchWindows windows;
    cSearchEngine engine(windows);
    opac::OpacStartup startup(engine);
    startup.showSplash = [](QDialog&) {};
    ASSERT_TRUE(startup.run(QString(), fixture.workingFolder()));
    // The statements go through g().gDB, the connection the startup opened. The fixture's own
    // connection would accept them and prove nothing.
    EXPECT_THROW(db::execute(g().gDB, QStringLiteral("UPDATE GLOBAL SET CompanyName = 'changed'")), db::DbError);
    EXPECT_THROW(db::execute(g().gDB, QStringLiteral("INSERT INTO TYPELANG (LangType) VALUES ('xx')")), db::DbError);
}

// The splash's grey face reaches its right and bottom edges: no black band
// is left below or beside it.
TEST_P(OpacFixture, TheSplashsFaceReachesItsEdges)
{
    // Starts at a size no splash can give, so the test also fails if the splash is never offered.
    QSize uncovered(-1, -1);
    startup.showSplash = [&](QDialog& s) {
        const QRect face = s.findChild<QWidget*>(QStringLiteral("Picture3"))->geometry();
        // QRect::right() is the last column inside the rectangle, hence the extra 1: a face 400
        // wide at 0 ends at 399, and 400 - 399 - 1 leaves 0.
        uncovered = QSize(s.width() - face.right() - 1, s.height() - face.bottom() - 1);
    };
    ASSERT_TRUE(start());
    EXPECT_EQ(uncovered, QSize(0, 0));
}

TEST(OpacDatabase, AMissingFileEndsWithTheEnginesTextAndNoSplash)
{
    QTemporaryDir dir;
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    test::ScriptedSearchWindows windows;
    cSearchEngine engine(windows);
    opac::OpacStartup startup(engine);
    bool splashShown = false;
    startup.showSplash = [&](QDialog&) { splashShown = true; };
    // The temporary folder is empty, so the opening fails. The visitor gets one critical message,
    // and the splash must not come up before it.
    EXPECT_FALSE(startup.run(QString(), dir.path()));
    EXPECT_FALSE(splashShown);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
}

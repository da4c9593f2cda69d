/*
 * Drives the bespeaks window through its own widgets, then checks the grid, the message boxes and
 * the RESERVATIONS and PUBS rows. SetUp installs the fixed clock, the database and the search
 * engine before it builds the window, because the window is given that engine and works on those
 * rows. The tests type into the boxes found by object name, press Return or click, and read the
 * outcome from the scripted responder, the grid model or SQL. TearDown goes the other way, window
 * first.
 */
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "search/engine/engine.h"
#include "bespeaks/bespeaks_window.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "support/date_typing.h"
#include "support/test_database.h"

#include "../search/scripted_search_windows.h"
#include "../search/search_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// The seeded bespeak runs from this day for 30 days, to 16 January 2027, and the purge test counts
// on from here.
const QDateTime Now(QDate(2026, 12, 17), QTime(15, 40));

class BespeaksWindow : public ::testing::TestWithParam<db::Engine> {
protected:
    // Declared first because db is a reference into it. The window is declared last and depends on
    // what stands above it.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    FixedClock clock{Now};
    dialogs::ScriptedResponder boxes;
    test::ScriptedSearchWindows searchWindows;
    cSearchEngine engine{searchWindows};
    std::unique_ptr<bespeaks::Bespeaks> window;

    void SetUp() override
    {
        setClock(&clock);
        g().gDB = db;
        setSearchEngine(&engine);
        test::addSearchFixture(db);
        const QString member =
            QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, FirstNames, MemberType) VALUES (?, ?, ?, 'A')");
        db::execute(db, member, {QStringLiteral("M1"), QStringLiteral("Mokoena"), QStringLiteral("Lerato")});
        db::execute(db, member, {QStringLiteral("M2"), QStringLiteral("Smith"), QStringLiteral("Anna")});
        // The one bespeak at the start of each test belongs to M2, so a total of 1 means that
        // nothing was added or lost.
        db::execute(db, QStringLiteral("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved, DateReservedFrom, "
                                       "DateReservedTo) VALUES ('M2', '00000002', ?, ?, ?)"),
                    {Now.date(), Now.date(), Now.date().addDays(30)});
        window = std::make_unique<bespeaks::Bespeaks>(engine);
        window->show();
    }
    void TearDown() override
    {
        // The window goes while its engine and clock are still installed. Both pointers are then
        // cleared, since they point at members of this fixture that die with it.
        window.reset();
        setSearchEngine(nullptr);
        setClock(nullptr);
    }

    // findChild gives null when no child has both this name and this type, and the helpers below
    // use the result at once, so the name must match the window's object name exactly.
    template <class T> T* find(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* box(const char* name) { return find<QLineEdit>(name); }
    QPushButton* button(const char* name) { return find<QPushButton>(name); }
    // The model is asked of the view on each call, so a reload that sets another model is
    // followed.
    QAbstractItemModel* grid() { return find<QTableView>("TDBGridS1")->model(); }
    int gridRows() { return grid()->rowCount(); }
    QString cell(int row, int column) { return grid()->index(row, column).data().toString(); }
    // setText alone stands for the typing; the Return key afterwards is what makes the window look
    // the value up.
    void enter(const char* name, const QString& text)
    {
        QLineEdit* line = box(name);
        line->setFocus();
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Counts rows in the database, not in the grid, so a test can tell a stored change from one
    // that is merely shown.
    int bespeaks(const QString& member)
    {
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE MemberNo = ?"), {member}).toInt();
    }
};

TEST_P(BespeaksWindow, AMemberBespeaksATitleEnteredByCopyOnce)
{
    // With no member entered the grid lists M2's bespeak. The single row expected after the click
    // below is M1's, so entering a member has narrowed the list.
    EXPECT_EQ(gridRows(), 1);
    EXPECT_FALSE(button("SSCommand1")->isEnabled());

    enter("Text2", QStringLiteral("M1"));
    EXPECT_EQ(box("MemberName")->text(), QStringLiteral("Mokoena, Lerato"));
    enter("Text1", QStringLiteral("2024/0004"));
    // An accession number is replaced in the box by the BRN of its title: 2024/0004 becomes
    // 00000004.
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("00000004"));
    EXPECT_TRUE(box("ISBD")->text().startsWith(QStringLiteral("Riverside Stories")));
    ASSERT_TRUE(button("SSCommand1")->isEnabled());

    QTest::mouseClick(button("SSCommand1"), Qt::LeftButton);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(cell(0, 3), QStringLiteral("00000004"));
    // The button still answers a second click, and it is the bespeaking itself that refuses the
    // duplicate, leaving one row for M1.
    QTest::mouseClick(button("SSCommand1"), Qt::LeftButton);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("This member has already bespoken this item"));
    EXPECT_EQ(bespeaks(QStringLiteral("M1")), 1);

    enter("Text1", QStringLiteral("00000099"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No such BRN, Accession number or Barcode"));
    EXPECT_TRUE(box("Text1")->text().isEmpty());
}

TEST_P(BespeaksWindow, UnknownMembersAreRefusedAndFindMemberWithoutAPickListsEveryone)
{
    // Put straight into the SQL text, this input would make the condition true for every member.
    // It has to be looked up as a plain number and found nowhere.
    enter("Text2", QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Member Not Found"));
    EXPECT_EQ(gridRows(), 0);
    // A valid title does not make up for the unknown member: the click is refused with the same
    // message, and the table keeps its one row.
    enter("Text1", QStringLiteral("00000001"));
    QTest::mouseClick(button("SSCommand1"), Qt::LeftButton);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Member Not Found"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS")).toInt(), 1);

    boxes.type(QString());
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    // Back from the empty list of the unknown member to the whole list, which is M2's one row.
    EXPECT_EQ(gridRows(), 1);
    EXPECT_FALSE(button("SSCommand1")->isEnabled());
}

TEST_P(BespeaksWindow, CancelledSearchResultsMeetNoSuchTitle)
{
    // The scripts are queued before the click, one request and one result for each search the
    // button starts.
    searchWindows.requests.push_back(test::searchFor(QStringLiteral("river"), 0));
    searchWindows.results.push_back([](cSearchEngine& e) { return e.resultsCancel(); });
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    // A cancelled result goes the same way as a number that matches nothing, so the user sees the
    // message for an unknown title.
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No such BRN, Accession number or Barcode"));

    searchWindows.requests.push_back(test::searchFor(QStringLiteral("river"), 0));
    searchWindows.results.push_back(test::pick(QStringLiteral("B00000001")));
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    // The picked key B00000001 arrives in the box without its leading B, as a BRN.
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("00000001"));
    EXPECT_TRUE(button("SSCommand1")->isEnabled());
}

TEST_P(BespeaksWindow, TheDeskOpensAMembersListAndThePurgeReloadsIt)
{
    box("Text2")->setText(QStringLiteral("M2"));
    // Calls the handler directly with 13, the code of Return, where the other tests send a key
    // event through enter.
    window->Text2_KeyPress(13);
    ASSERT_EQ(gridRows(), 1);
    EXPECT_EQ(cell(0, 2), QStringLiteral("Smith, Anna"));

    // Day 31 is 17 January 2027, one day after the seeded DateReservedTo, so the bespeak has run
    // out.
    clock.set(Now.addDays(31));
    boxes.answer(dialogs::Answer::No);
    QTest::mouseClick(button("SSCommand2"), Qt::LeftButton);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Do you wish to delete obsolete bespeaks?"));
    // Answering No leaves the expired row in place. The same click answered Yes removes it from
    // the table and from the grid.
    EXPECT_EQ(gridRows(), 1);
    boxes.answer(dialogs::Answer::Yes);
    QTest::mouseClick(button("SSCommand2"), Qt::LeftButton);
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(bespeaks(QStringLiteral("M2")), 0);
}

TEST_P(BespeaksWindow, GridEditsWriteTheTitleAndDeletesAsk)
{
    box("Text2")->setText(QStringLiteral("M2"));
    window->Text2_KeyPress(13);
    ASSERT_EQ(gridRows(), 1);
    // Column 4 shows the title's ISBD, so the edit lands in PUBS, on the record itself, and not in
    // the reservation.
    ASSERT_TRUE(grid()->setData(grid()->index(0, 4), QStringLiteral("River of Salt, revised")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000002'")).toString(),
              QStringLiteral("River of Salt, revised"));

    auto* view = find<QTableView>("TDBGridS1");
    // The Delete key acts on the current row, so one must be set first.
    view->setCurrentIndex(grid()->index(0, 1));
    boxes.answer(dialogs::Answer::Cancel);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(boxes.lastMessage().title, QStringLiteral("Delete Bespeak"));
    EXPECT_EQ(bespeaks(QStringLiteral("M2")), 1);
    boxes.answer(dialogs::Answer::Ok);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Do you wish to delete this bespeak?"));
    EXPECT_EQ(bespeaks(QStringLiteral("M2")), 0);
}

} // namespace

// "Reserved On", "From" and "To" take a date typed in any of its forms over
// the one shown, and refuse anything else once by their caption.
TEST_P(BespeaksWindow, TheDatesTakeADateTypedOverTheOneShown)
{
    // Twelve cases run here, three columns by four texts. Every pass first puts 15 January 2027
    // back into the field, so no case inherits the date stored by the one before.
    auto* view = find<QTableView>("TDBGridS1");
    const struct {
        int column;
        const char* caption;
        const char* field;
    } columns[] = {{5, "Reserved On", "DateReserved"}, {6, "From", "DateReservedFrom"}, {7, "To", "DateReservedTo"}};
    for (const auto& c : columns)
        for (const char* typed : {"20 Mar 2027", "20/03/2027", "2027-03-20", "31/02/2027"}) {
            SCOPED_TRACE(testing::Message() << c.caption << ", " << typed);
            db::execute(db, QStringLiteral("UPDATE RESERVATIONS SET %1 = ?").arg(QLatin1String(c.field)),
                        {QDate(2027, 1, 15)});
            // Entering the member again reloads the grid after the direct UPDATE, so the cell
            // being edited shows the reset date.
            enter("Text2", QStringLiteral("M2"));
            // Drops earlier messages, so that the list compared below holds just those of this
            // edit.
            boxes.clear();
            ASSERT_TRUE(test::typeIntoCell(view, grid()->index(0, c.column), QLatin1String(typed), test::CellEntry::EditKey));
            const QDate stored =
                db::readDate(db::scalar(db, QStringLiteral("SELECT %1 FROM RESERVATIONS").arg(QLatin1String(c.field))));
            // February has no 31st, so this text has the right form but is no date. Exactly one
            // message may appear, and the stored day stays.
            if (QLatin1String(typed) == QLatin1String("31/02/2027")) {
                EXPECT_EQ(boxes.messageTexts(), QStringList{DateBox::notADate(QLatin1String(c.caption), QLatin1String(typed))});
                EXPECT_EQ(stored, QDate(2027, 1, 15));
            } else {
                EXPECT_TRUE(boxes.messageTexts().isEmpty());
                EXPECT_EQ(stored, QDate(2027, 3, 20));
                // Whatever form was typed, the cell shows the date in one form: 2027-03-20 reads
                // 20 Mar 2027.
                EXPECT_EQ(cell(0, c.column), QStringLiteral("20 Mar 2027"));
            }
        }
}

FOLIVAR_BOTH_ENGINES(BespeaksWindow);

/*
 * Drives a member renewals window against a seeded database and checks both sides of each action:
 * the list the window's model holds and the rows that SQL reads back. Four seeded members with
 * different due dates decide who is listed, and popup entries, header clicks, grid selection and
 * the renew button then change that list or the stored data. The fixture must seed before a test
 * constructs its window, because the list is read on opening; changes made by SQL later show only
 * after something makes the window read again. Dialogs go to the fixture's responder, whose
 * message list shows whether the user was told anything.
 */
#include "member_fixture.h"

#include "stackhold/members/member_renewals.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "shared/grid/code_combo_box.h"
#include "shared/grid/date_box.h"
#include "shared/status_label.h"
#include "support/date_typing.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace folivar;
using members::MemberRenewals;
using shell::MDIParent;

namespace {

// Keeps each status text in the order it was shown, so a test can compare the whole sequence. The
// colour is dropped. With nothing shown yet, the last text is looked up at index -1, for which
// QStringList::value gives an empty string.
class StatusTexts : public StatusDisplay {
public:
    QStringList texts;
    void showStatus(const QString& text, int) override { texts.append(text); }
    QString statusText() const override { return texts.value(texts.size() - 1); }
    int statusColour() const override { return 0; }
};

// Today is 2026-12-17: "123" is due today, "00000123" a month back, "00000555"
// has no due date, "00000600" is due next year.
class MemberRenewalsWindow : public test::MemberFixture {
protected:
    void SetUp() override
    {
        MemberFixture::SetUp();
        // Every member type gets a fee and a cycle of 1, which the renewal test sees as one month:
        // a member due today is next due a month from now.
        db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Subs = 20, SubsCycle = 1"));
        const QVariantList due = {test::Today, QDate(2026, 11, 17), QVariant(), QDate(2027, 6, 1)};
        const char* members[] = {"123", "00000123", "00000555", "00000600"};
        // due and members run in parallel, so the position in one picks the entry of the other.
        // All four get 31 January 2023 as join date, a day that February lacks, which the renewal
        // test makes use of.
        for (int i = 0; i < 4; ++i)
            db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = ?, JoinDate = ? WHERE MemberNo = ?"),
                        {due[i], QDate(2023, 1, 31), QString::fromLatin1(members[i])});
    }
    void TearDown() override
    {
        // Two of the tests register windows by name; clearing here keeps those entries from
        // reaching the next test.
        shell::clearRegistry();
        MemberFixture::TearDown();
    }

    // Reads the numbers in row order, so comparing the result checks the sorting as well as who is
    // listed.
    static QStringList listed(MemberRenewals& window)
    {
        QStringList numbers;
        for (int row = 0; row < window.model().dataRowCount(); ++row)
            numbers << window.model().value(row, QStringLiteral("MemberNo")).toString();
        return numbers;
    }
    // Finds the first action whose text matches exactly. A miss is recorded with ADD_FAILURE
    // because the ASSERT macros cannot be used in a function that returns a value.
    static QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
};

TEST_P(MemberRenewalsWindow, TodayIsDueOnOpeningAndUnderItsTypeButNotAfterSelectAll)
{
    StatusTexts status;
    // The display is installed only around the constructor, so the texts compared below are
    // exactly those reported while the window opens, and later loads add nothing.
    setStatusDisplay(&status);
    MemberRenewals window;
    setStatusDisplay(nullptr);
    EXPECT_EQ(status.texts, (QStringList{"Loading Member Types", "Loading Privileges"}));
    // By type, category and surname.
    EXPECT_EQ(listed(window), (QStringList{"123", "00000123", "00000555"}));

    QMenu* popup = window.popupMenu();
    QAction* selectAll = entry(popup, QStringLiteral("Select All"));
    EXPECT_FALSE(selectAll->isEnabled());
    QMenu* byType = entry(popup, QStringLiteral("Select by Member Type"))->menu();
    entry(byType, QStringLiteral("Adult"))->trigger();
    EXPECT_EQ(listed(window), (QStringList{"123", "00000123"}));
    EXPECT_TRUE(selectAll->isEnabled());

    selectAll->trigger();
    // After Select All only dates before today or missing ones count, so "123", due today, drops
    // out although it was listed on opening and under its type.
    EXPECT_EQ(listed(window), (QStringList{"00000123", "00000555"}));
    EXPECT_FALSE(selectAll->isEnabled());

    // A header button re-reads the list as it stands.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = NULL WHERE MemberNo = '00000600'"));
    // Emitting the signal takes the place of a mouse click on the header. The re-read keeps the
    // condition of Select All: "123" stays out, while 00000600 comes in because its due date is
    // now empty.
    emit window.grid()->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(listed(window), (QStringList{"00000123", "00000600", "00000555"}));  // J: PUPIL before STAFF
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(MemberRenewalsWindow, RenewTheCurrentRowAndTheListFollows)
{
    MemberRenewals window;
    window.show();
    auto* renew = window.findChild<QPushButton*>(QStringLiteral("SSCommand2"));
    ASSERT_NE(renew, nullptr);
    // The row is looked up by member number, since its position depends on the sorting and on who
    // else is due.
    const int row = int(listed(window).indexOf(QStringLiteral("00000555")));
    window.grid()->setCurrentIndex(window.model().index(row, 3));
    renew->click();
    // With no due date the month is counted from the join date: 31 January 2023 gives 28 February,
    // the last day that month has.
    EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT FeesDueDate FROM MEMBERS WHERE MemberNo = '00000555'"))),
              QDate(2023, 2, 28));
    EXPECT_TRUE(listed(window).contains(QStringLiteral("00000555")));  // still behind

    // The renewal above may have changed the list, so the row is looked up afresh.
    const int today = int(listed(window).indexOf(QStringLiteral("123")));
    window.grid()->setCurrentIndex(window.model().index(today, 3));
    renew->click();
    EXPECT_FALSE(listed(window).contains(QStringLiteral("123")));  // due next month now
    // One FEES transaction for each of the two renewals.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'FEES'")), 2);

    // An empty list renews nothing.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = ?"), {QDate(2030, 1, 1)});
    // The due dates were changed behind the window's back, so it has to read again before its list
    // is empty.
    window.refresh();
    renew->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'FEES'")), 2);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(MemberRenewalsWindow, TheStatusBoxShowsAndStoresTheCurrentMembersStatus)
{
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET StatusType = '1'"));
    MemberRenewals window;
    window.show();
    auto* status = window.findChild<CodeComboBox*>(QStringLiteral("DBCombo1"));
    ASSERT_NE(status, nullptr);
    // Row 0 is "123", the first member in the opening order.
    window.grid()->setCurrentIndex(window.model().index(0, 3));
    EXPECT_EQ(status->currentText(), QStringLiteral("Active"));
    status->setCurrentIndex(status->findText(QStringLiteral("Suspended")));
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the test
    // emits it itself. The new code must reach the table at once, without leaving the row.
    emit status->activated(status->currentIndex());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT StatusType FROM MEMBERS WHERE MemberNo = '123'")).toString(),
              QStringLiteral("2"));
}

TEST_P(MemberRenewalsWindow, TheMainWindowOpensItWithItsToolbar)
{
    // Registration comes first, because the main window opens its children by registered name.
    members::registerMemberWindows();
    MDIParent main;
    main.show();
    QWidget* opened = main.openWindow(QStringLiteral("MemberRenewals"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Member Renewals"));
    EXPECT_TRUE(main.isButtonVisible(MDIParent::Exit));
    EXPECT_TRUE(main.isButtonVisible(MDIParent::Filter));
    EXPECT_FALSE(main.isButtonVisible(MDIParent::Preview));
    EXPECT_FALSE(main.isButtonVisible(MDIParent::Print));
    EXPECT_TRUE(responder.messages().isEmpty());
}

// In the main window at 1280 x 800, with more members due than the grid
// shows: the grid ends where the button panel begins, so a click on the last
// row shown reaches the grid, and Renew renews that member.
TEST_P(MemberRenewalsWindow, TheLastRowShownTakesTheClickAndIsRenewed)
{
    // One prepared statement serves all sixty rows. Numbers and surnames are padded to three
    // digits, M000 to M059, so that sorting them as text keeps their numeric order.
    db::Statement add(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, MemberType, JoinDate, FeesDueDate) "
                                         "VALUES (?, ?, 'A', ?, ?)"));
    for (int i = 0; i < 60; ++i)
        add.run({QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Surname %1").arg(i, 3, 10, QLatin1Char('0')),
                 QDate(2023, 1, 31), test::Today});
    members::registerMemberWindows();
    MDIParent main;
    main.resize(1280, 800);
    main.show();
    auto* window = qobject_cast<MemberRenewals*>(main.openWindow(QStringLiteral("MemberRenewals")));
    ASSERT_NE(window, nullptr);
    // Lets pending show and layout events run, so the positions measured below are final.
    QCoreApplication::processEvents();

    QTableView* grid = window->grid();
    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("Picture2"));
    ASSERT_NE(panel, nullptr);
    const QRect gridArea(grid->mapTo(window, QPoint(0, 0)), grid->size());
    EXPECT_LE(gridArea.bottom(), panel->geometry().top());

    // visualRect is in viewport coordinates, so a row counts as shown only if its lowest pixel
    // lies inside the viewport. The loop keeps the highest such row.
    int last = -1;
    for (int row = 0; row < window->model().dataRowCount(); ++row)
        if (grid->visualRect(window->model().index(row, 3)).bottom() < grid->viewport()->height())
            last = row;
    ASSERT_GT(last, 10);
    const QPoint at = grid->viewport()->mapTo(window, grid->visualRect(window->model().index(last, 3)).center());
    // childAt gives the widget on top at that point. Were the button panel lying over the row, the
    // panel or one of its buttons would be found instead of the viewport.
    QWidget* hit = window->childAt(at);
    ASSERT_EQ(hit, grid->viewport());
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    ASSERT_EQ(grid->currentIndex().row(), last);

    // Read before the click, because renewing changes the list and another member may then stand
    // in this row.
    const QString chosen = window->model().value(last, QStringLiteral("MemberNo")).toString();
    window->findChild<QPushButton*>(QStringLiteral("SSCommand2"))->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'FEES'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE TrxType = 'FEES' AND MemberNo = ?"), {chosen}), 1);
}

// The three date columns take a date typed over the one shown or into an
// empty cell, in any of its forms, and refuse anything else once by their
// caption, the member keeping the date.
TEST_P(MemberRenewalsWindow, TheDateColumnsTakeTypedDates)
{
    MemberRenewals window;
    window.show();
    // One lookup serves all passes: each restores the column before refreshing, and the passes on
    // FeesDueDate end with a refused date, which leaves 17 November 2026 in place and the member
    // listed.
    const int row = int(listed(window).indexOf(QStringLiteral("00000123")));
    // The caption is what a refusal names, the field is the database column. The null before value
    // makes Join Date start from an empty cell.
    const struct {
        const char* caption;
        const char* field;
        QVariant before;
    } columns[] = {{"FeesDueDate", "FeesDueDate", QDate(2026, 11, 17)},
                   {"Expiry Date", "ExpiryDate", QDate(2027, 11, 25)},
                   {"Join Date", "JoinDate", QVariant()}};
    for (const auto& c : columns)
        for (const char* typed : {"15 Jun 2029", "15/06/2029", "2029-06-15", "31/02/2027"})
            for (test::CellEntry entry : {test::CellEntry::KeyOnCell, test::CellEntry::DoubleClickThenClick}) {
                SCOPED_TRACE(testing::Message() << c.caption << ", " << typed << ", " << test::entryName(entry));
                // A column name cannot be bound as a parameter, so it is put into the text from
                // the fixed table above; the date itself is bound.
                const QString sql = QStringLiteral("UPDATE MEMBERS SET %1 = ? WHERE MemberNo = '00000123'");
                db::execute(db, sql.arg(QLatin1String(c.field)), {c.before});
                window.refresh();
                responder.clear();
                const int column = window.model().fieldIndex(QLatin1String(c.field));
                ASSERT_TRUE(test::typeIntoCell(window.grid(), window.model().index(row, column), QLatin1String(typed), entry));
                const QDate stored = db::readDate(db::scalar(
                    db, QStringLiteral("SELECT %1 FROM MEMBERS WHERE MemberNo = '00000123'").arg(QLatin1String(c.field))));
                // February has no 31st day. Comparing with a list of one text also proves that the
                // refusal is shown once only.
                if (QLatin1String(typed) == QLatin1String("31/02/2027")) {
                    EXPECT_EQ(responder.messageTexts(),
                              QStringList{DateBox::notADate(QLatin1String(c.caption), QLatin1String(typed))});
                    EXPECT_EQ(stored, c.before.toDate());
                } else {
                    EXPECT_TRUE(responder.messageTexts().isEmpty());
                    EXPECT_EQ(stored, QDate(2029, 6, 15));
                }
            }
}

// Cases written with TEST_P run only once their suite is instantiated.
FOLIVAR_BOTH_ENGINES(MemberRenewalsWindow);

} // namespace

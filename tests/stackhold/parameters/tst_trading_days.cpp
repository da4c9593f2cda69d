/*
 * Tests the window that keeps holidays, the working week and the system dates. Holidays are added
 * or deleted as a range as soon as a button is pressed, whereas the working week and system dates
 * are stored when the window closes, so those tests close it before reading WORKINGDAYS. The
 * fixture fixes the clock and empties HOLIDAYS before a test builds its window, which makes the
 * proposed dates and the resulting lists exact. Controls are found by object name, and refusals
 * are read from the responder.
 */
#include "parameter_window_test.h"

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "stackhold/parameters/trading_days_window.h"
#include "shared/grid/date_box.h"
#include "stackhold/shell/menu_reports_stock.h"
#include "support/date_typing.h"
#include "support/refuse_statements.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace folivar;
using parameters::MaintTradingDays;

namespace {

class TradingDays : public test::ParameterWindowTest {
protected:
    // The clock is handed over by address, so it lives in the fixture and outlasts the windows
    // that the tests create as locals.
    FixedClock fixed{QDateTime(QDate(2024, 12, 20), QTime(9, 0))};

    void SetUp() override
    {
        ParameterWindowTest::SetUp();
        setClock(&fixed);
        // The tests compare the whole list of holidays, so none from the prepared database may
        // remain.
        db::execute(db, QStringLiteral("DELETE FROM HOLIDAYS"));
    }
    // Takes the fixed clock out of use before the fixture that holds it is destroyed; otherwise
    // the program would keep a dangling pointer.
    void TearDown() override { setClock(nullptr); }

    void addHoliday(const QDate& day, const QString& description)
    {
        db::execute(db, QStringLiteral("INSERT INTO HOLIDAYS (Date, Description) VALUES (?, ?)"), {day, description});
    }
    // The holidays as "yyyy-MM-dd description", in date order.
    QStringList holidays()
    {
        // Date and description are joined by one blank, so a description that itself starts with a
        // blank shows two.
        QStringList all;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT Date, Description FROM HOLIDAYS ORDER BY Date")))
            all.append(db::readDate(r.value(0)).toString(Qt::ISODate) + u' ' + r.value(1).toString());
        return all;
    }
    // The type must fit as well as the name: findChild returns null if either is wrong, and the
    // callers use the result at once.
    template <typename T>
    static T* control(MaintTradingDays& window, const QString& name)
    {
        return window.findChild<T*>(name);
    }
    // Sets the range panel and presses one of its buttons.
    static void range(MaintTradingDays& window, const QVariant& first, const QVariant& last, const QString& description,
                      const char* button)
    {
        // The dates are passed as QVariant so that a test can hand in an empty one and leave the
        // box without a date.
        control<DateBox>(window, QStringLiteral("DTPicker1(0)"))->setValue(first);
        control<DateBox>(window, QStringLiteral("DTPicker1(1)"))->setValue(last);
        control<QLineEdit>(window, QStringLiteral("Text3"))->setText(description);
        control<QPushButton>(window, QString::fromLatin1(button))->click();
    }
};

// The object names of the two buttons of the range panel, as range() expects them.
const char Add[] = "SSCommand1(0)";
const char Delete[] = "SSCommand1(1)";

} // namespace

TEST_P(TradingDays, AddingARangeSkipsDaysThatAreHolidaysAlready)
{
    addHoliday(QDate(2024, 12, 25), QStringLiteral("Christmas Day"));
    MaintTradingDays window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Maintain System Dates"));
    // The starting date proposed on opening is the day of the fixed clock, 20 December.
    EXPECT_EQ(control<DateBox>(window, QStringLiteral("DTPicker1(0)"))->date(), QDate(2024, 12, 20));
    range(window, QDate(2024, 12, 24), QDate(2025, 1, 2), QStringLiteral(" Year end"), Add);
    const QStringList all = holidays();
    // From 24 December to 2 January, both included, is ten days. Christmas Day is there already,
    // so nine are added and the total is ten.
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all.filter(QStringLiteral("  Year end")).size(), 9);  // stored as typed, leading blank too
    // The holiday entered earlier keeps its own description instead of taking that of the range.
    EXPECT_EQ(all.at(1), QStringLiteral("2024-12-25 Christmas Day"));
    EXPECT_EQ(window.model().dataRowCount(), 10);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(TradingDays, ARangeCommandThatCannotRunSaysWhyOrNothing)
{
    // One attempt at a range command. A case without a message must still leave the holidays
    // alone.
    struct Case {
        const char* what;
        QVariant first, last;
        QString description;
        const char* button;
        QString message;  // empty: none
    };
    const QDate day(2024, 12, 24);
    const Case cases[] = {
        {"blank description", day, day, QStringLiteral("   "), Add, QStringLiteral("Please enter a description")},
        {"empty starting date", QVariant(), day, QStringLiteral("Closed"), Add, QStringLiteral("Starting Date is invalid")},
        {"empty ending date", day, QVariant(), QStringLiteral("Closed"), Delete, QStringLiteral("Ending Date is invalid")},
        {"add ending before start", day, day.addDays(-1), QStringLiteral("Closed"), Add, {}},
        {"delete ending before start", day, day.addDays(-1), {}, Delete, {}},
    };
    // The two holidays lie on the very days that the reversed ranges name, so a command that
    // swapped the ends would delete both of them.
    addHoliday(day, QStringLiteral("Eve"));
    addHoliday(day.addDays(-1), QStringLiteral("Before"));
    MaintTradingDays window;
    // One window serves all cases, which works because range() sets both dates and the description
    // anew each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.clear();
        range(window, c.first, c.last, c.description, c.button);
        // The delete case has no description and still gives no message, so a description is
        // demanded for adding only.
        EXPECT_EQ(responder.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(holidays(), (QStringList{QStringLiteral("2024-12-23 Before"), QStringLiteral("2024-12-24 Eve")}));
    }
}

TEST_P(TradingDays, AFailureOnOneDayStoresNoneOfTheRange)
{
    // The insert fails for 28 December alone, the fifth day of the range, so four days have gone
    // through by then.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("HOLIDAYS"), QStringLiteral("NEW.Date = '2024-12-28'"));
    MaintTradingDays window;
    range(window, QDate(2024, 12, 24), QDate(2024, 12, 30), QStringLiteral("Closed"), Add);
    // The four earlier days must be gone as well: a range is stored whole or not at all.
    EXPECT_TRUE(holidays().isEmpty());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database ")));
    EXPECT_TRUE(responder.lastMessage().text.contains(QString::fromLatin1(test::RefusedText)));
}

TEST_P(TradingDays, DeletingARangeRemovesExactlyItsDays)
{
    // Five days are entered and the middle three deleted. The 23rd and 27th lie just outside the
    // range and show that it includes both its ends and nothing beyond them.
    for (int day = 23; day <= 27; ++day)
        addHoliday(QDate(2024, 12, day), QStringLiteral("Closed"));
    MaintTradingDays window;
    range(window, QDate(2024, 12, 24), QDate(2024, 12, 26), {}, Delete);
    EXPECT_EQ(holidays(), (QStringList{QStringLiteral("2024-12-23 Closed"), QStringLiteral("2024-12-27 Closed")}));
    EXPECT_EQ(window.model().dataRowCount(), 2);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(TradingDays, TheWorkingWeekAndSystemDatesAreStoredWhenTheWindowCloses)
{
    // The three states of a day are null, true and false. Sunday starts as null and Saturday as
    // true, so the boxes open partially checked and checked.
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET Day0 = NULL, Day6 = ?, NoIssueAfter = ?, StockTakeDate = ?"),
                {true, QDate(2025, 6, 30), QDate(2024, 1, 31)});
    MaintTradingDays window;
    auto* sunday = control<QCheckBox>(window, QStringLiteral("Check1(0)"));
    auto* saturday = control<QCheckBox>(window, QStringLiteral("Check1(6)"));
    EXPECT_EQ(sunday->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(saturday->checkState(), Qt::Checked);
    // One click takes Saturday from checked to unchecked, which has to be stored as false and not
    // as null.
    QTest::mouseClick(saturday, Qt::LeftButton);
    EXPECT_EQ(saturday->checkState(), Qt::Unchecked);
    auto* limit = control<DateBox>(window, QStringLiteral("DTPicker2"));
    EXPECT_EQ(limit->date(), QDate(2025, 6, 30));
    // The Delete key empties the box, and an empty date is stored as null, meaning here that no
    // limit is set.
    QTest::keyClick(limit, Qt::Key_Delete);
    control<DateBox>(window, QStringLiteral("DTPicker3"))->setDate(QDate(2024, 11, 30));
    window.close();

    const QSqlRecord row = db::rows(db, QStringLiteral("SELECT Day0, Day6, NoIssueAfter FROM WORKINGDAYS")).front();
    // Sunday was not touched, so it must stay null; storing it as false would turn an unset day
    // into a decided one.
    EXPECT_TRUE(row.value(0).isNull());
    EXPECT_FALSE(row.value(1).isNull());
    EXPECT_FALSE(row.value(1).toBool());
    EXPECT_TRUE(row.value(2).isNull());
    // Read through the function that the stock reports menu offers, so the date set here is the
    // one found there.
    EXPECT_EQ(shell::currentStockTakeDate(db), QDate(2024, 11, 30));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(TradingDays, DatesTypedIntoEmptySystemDatesAndTheRangeAreTaken)
{
    // The three dates start as null, so the boxes must come up empty and take typing without
    // anything to replace.
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET NoIssueAfter = NULL, PreviousBudget = NULL, CurrentBudget = NULL"));
    MaintTradingDays window;
    const struct {
        // Three ways of writing a date: with a month name, with slashes and in ISO form. The
        // slashed one is read day first, so 01/03/2026 is 1 March.
        const char* box;
        const char* typed;
    } typing[] = {{"DTPicker2", "20 Mar 2027"}, {"DTPicker4", "01/03/2026"}, {"DTPicker5", "2027-02-28"}};
    for (const auto& t : typing) {
        auto* box = control<DateBox>(window, QString::fromLatin1(t.box));
        ASSERT_TRUE(box->isEmpty()) << t.box;
        EXPECT_EQ(box->text(), QString()) << t.box;
        QTest::keyClicks(box, QString::fromLatin1(t.typed));
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(control<DateBox>(window, QStringLiteral("DTPicker2"))->text(), QStringLiteral("20 Mar 2027"));
    // A range typed over the proposed day, and one that is no date.
    auto* first = control<DateBox>(window, QStringLiteral("DTPicker1(0)"));
    auto* last = control<DateBox>(window, QStringLiteral("DTPicker1(1)"));
    // The box already shows the proposed day, so its text is selected for the typing to replace
    // it.
    first->selectAll();
    // Read day first this is 2 January. Read month first it would be 1 February, after the ending
    // date, and the range would store nothing.
    QTest::keyClicks(first, QStringLiteral("2/1/2025"));
    // Without a year this is no date. It is put in as text, so the refusal comes from pressing the
    // button.
    last->setText(QStringLiteral("3 Jan"));
    control<QLineEdit>(window, QStringLiteral("Text3"))->setText(QStringLiteral("New year"));
    control<QPushButton>(window, QString::fromLatin1(Add))->click();
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Ending Date is invalid"));
    EXPECT_TRUE(holidays().isEmpty());
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("3 Jan 2025"));
    // The button is pressed without Return in either box, so it has to take what was typed. 2 and
    // 3 January make two holidays.
    control<QPushButton>(window, QString::fromLatin1(Add))->click();
    EXPECT_EQ(holidays().size(), 2);
    window.close();

    const QSqlRecord row = db::rows(db, QStringLiteral("SELECT NoIssueAfter, PreviousBudget, CurrentBudget FROM WORKINGDAYS")).front();
    EXPECT_EQ(db::readDate(row.value(0)), QDate(2027, 3, 20));
    EXPECT_EQ(db::readDate(row.value(1)), QDate(2026, 3, 1));
    EXPECT_EQ(db::readDate(row.value(2)), QDate(2027, 2, 28));
}

// The system dates take a date typed over the one shown, in any of its
// forms, and refuse anything else once by their caption, keeping the date.
TEST_P(TradingDays, SystemDatesTakeADateTypedOverTheOneShownAndRefuseTheRest)
{
    // Differs from the date typed below, so a kept date and a taken one cannot be confused.
    const QDate before(2025, 6, 30);
    const struct {
        const char* box;
        const char* caption;
        const char* column;
    } boxes[] = {{"DTPicker2", "Limit Issues up to", "NoIssueAfter"},
                 {"DTPicker3", "Stocktake Date", "StockTakeDate"},
                 {"DTPicker4", "Prev Budget", "PreviousBudget"},
                 {"DTPicker5", "Current Budget", "CurrentBudget"}};
    // The first three texts all mean 15 June 2029. The last has the form of a date, but February
    // has no 31st day, so it must be refused.
    for (const auto& b : boxes)
        for (const char* typed : {"15 Jun 2029", "15/06/2029", "2029-06-15", "31/02/2027"}) {
            SCOPED_TRACE(testing::Message() << b.caption << ", " << typed);
            const QString column = QLatin1String(b.column);
            // A column name cannot be a bound parameter, so it is placed in the text, while the
            // date is bound. The old date is written before the window is built, because the
            // window has to open with it.
            db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET %1 = ?").arg(column), {before});
            responder.clear();
            MaintTradingDays window;
            window.show();
            auto* box = control<DateBox>(window, QLatin1String(b.box));
            test::typeIntoBox(box, QLatin1String(typed));
            const bool refused = QLatin1String(typed) == QLatin1String("31/02/2027");
            EXPECT_EQ(responder.messageTexts(),
                      refused ? QStringList{DateBox::notADate(QLatin1String(b.caption), QLatin1String(typed))} : QStringList());
            // Whatever form was typed, the box shows the date in its own form, "15 Jun 2029";
            // after a refusal it returns to the earlier date.
            EXPECT_EQ(box->text(), refused ? QStringLiteral("30 Jun 2025") : QStringLiteral("15 Jun 2029"));
            window.close();
            // Checked after closing, which is when the system dates are stored. A refused text
            // must leave the earlier date in the table too.
            EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT %1 FROM WORKINGDAYS").arg(column))),
                      refused ? before : QDate(2029, 6, 15));
        }
}

TEST_P(TradingDays, WithoutAWorkingDaysRowTheFirstStoreMakesIt)
{
    db::execute(db, QStringLiteral("DELETE FROM WORKINGDAYS"));
    // Opening and closing without a change must not create a row.
    MaintTradingDays(nullptr).close();
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM WORKINGDAYS")).toInt(), 0);

    MaintTradingDays window;
    // A missing row is shown like a row of nulls: all seven days undecided.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(control<QCheckBox>(window, QStringLiteral("Check1(%1)").arg(day))->checkState(), Qt::PartiallyChecked);
    // One click takes a box from partially checked to checked, and this change gives the window
    // something to store.
    QTest::mouseClick(control<QCheckBox>(window, QStringLiteral("Check1(1)")), Qt::LeftButton);
    window.close();
    const auto rows = db::rows(db, QStringLiteral("SELECT Day1, Day2, StockTakeDate FROM WORKINGDAYS"));
    // Exactly one row is made, with the clicked day as true. The days and dates that were not set
    // stay null rather than taking false or today's date.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.front().value(0).toBool());
    EXPECT_TRUE(rows.front().value(1).isNull());
    EXPECT_TRUE(rows.front().value(2).isNull());
}

FOLIVAR_BOTH_ENGINES(TradingDays);

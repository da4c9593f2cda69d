/*
 * Drives a date box as a user would, with clicks, typed text and keys, and checks the date it
 * holds, the text it shows and the messages it raises. A fixed clock makes "today" 17 December
 * 2026, and a scripted responder collects the messages so that they can be counted. The tests
 * cover accepted and refused text, the caption named in a refusal, emptying, and the calendar with
 * its date and its place on the screen.
 */
#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/grid/date_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QTest>

using namespace folivar;

namespace {

class DateBoxTest : public ::testing::Test {
protected:
    // The calendar of an empty box opens on this day, so the tests can name it.
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
    dialogs::ScriptedResponder responder;
    QWidget window;

    void SetUp() override { setClock(&clock); }
    // The clock set in SetUp is a member of this fixture; the pointer to it must be withdrawn
    // before the fixture is destroyed.
    void TearDown() override { setClock(nullptr); }

    // A box in a shown, active window, as the librarian meets it.
    DateBox* box(DateBox::Emptiness emptiness = DateBox::Emptiness::Allowed)
    {
        // The window is the parent and deletes the box with itself, so a test needs to delete one
        // only to be rid of it sooner.
        auto* made = new DateBox(&window, emptiness);
        made->setGeometry(10, 10, 160, 24);
        window.resize(300, 60);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return made;
    }
    // Clicks into the box, types and presses Enter.
    static void clickAndType(DateBox* box, const QString& typed)
    {
        // What is typed after the click must replace the date already shown: with 17 Dec 2026 in
        // the box, typing 5 Jan 2026 has to give 5 January and not a mixture of both texts.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, box->height() / 2));
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

} // namespace

TEST_F(DateBoxTest, TakesADateTypedAsTheLibrarianReadsItIntoAnEmptyOrAFilledBox)
{
    // An invalid date as "after" means the text is refused and "before" stays. Dates with slashes
    // are read day first, so 05/01/2026 is 5 January. "31" alone is no date, and 31/02/2027 has
    // the right form but names a day that does not exist.
    const struct {
        QDate before;
        const char* typed;
        QDate after;
    } cases[] = {
        {{}, "20 Mar 2027", QDate(2027, 3, 20)},  {{}, "20/03/2027", QDate(2027, 3, 20)},
        {{}, "2027-03-20", QDate(2027, 3, 20)},   {{}, "31", QDate()},
        {QDate(2026, 12, 17), "5 Jan 2026", QDate(2026, 1, 5)},
        {QDate(2026, 12, 17), "05/01/2026", QDate(2026, 1, 5)},
        {QDate(2026, 12, 17), "2026-01-05", QDate(2026, 1, 5)},
        {QDate(2026, 12, 17), "30 Sep 2026", QDate(2026, 9, 30)},
        {QDate(2026, 12, 17), "31/02/2027", QDate()},
    };
    for (const auto& c : cases) {
        // Each case gets a new box, so neither the focus nor a refused text carries over from the
        // case before.
        DateBox* date = box();
        date->setDate(c.before);
        EXPECT_EQ(date->text(), DateBox::shown(c.before));
        // Messages are counted for each case, so those of the case before must go first.
        responder.clear();
        clickAndType(date, QString::fromLatin1(c.typed));
        const bool refused = !c.after.isValid();
        EXPECT_EQ(date->date(), refused ? c.before : c.after) << c.typed;
        EXPECT_EQ(date->text(), DateBox::shown(refused ? c.before : c.after)) << c.typed;
        EXPECT_EQ(responder.messages().size(), refused ? 1 : 0) << c.typed;
        delete date;
    }
    EXPECT_EQ(DateBox::shown(QDate(2026, 9, 3)), QStringLiteral("3 Sep 2026"));
}

// A text that is no date is said once, by the caption the box was given or
// by its label, and the box shows its date again; leaving the box after
// Enter says nothing more.
TEST_F(DateBoxTest, ATextThatIsNoDateIsSaidOnceByTheBoxsCaptionAndTheDateStays)
{
    // addRow makes a QLabel with the box as its buddy. The caption expected from "Stock &Date:" is
    // "Stock Date", without the shortcut mark and the colon.
    auto* form = new QFormLayout(&window);
    DateBox* labelled = box();
    form->addRow(QStringLiteral("Stock &Date:"), labelled);
    DateBox* named = box();
    named->setCaption(QStringLiteral("Report Date Range"));
    DateBox* bare = box();
    // The last box has neither a label nor a caption of its own, so its message must begin with
    // the refused text.
    const struct {
        DateBox* box;
        const char* caption;
    } cases[] = {{labelled, "Stock Date"}, {named, "Report Date Range"}, {bare, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.box->setDate(QDate(2026, 12, 17));
        responder.clear();
        clickAndType(c.box, QStringLiteral("31 Feb 2027"));
        // Enter has already refused the text; losing the focus gives the box a second occasion to
        // check it. The count is therefore taken only after both.
        c.box->clearFocus();
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_EQ(responder.lastMessage().text, DateBox::notADate(QLatin1String(c.caption), QStringLiteral("31 Feb 2027")));
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(c.box->text(), QStringLiteral("17 Dec 2026"));
        EXPECT_EQ(c.box->date(), QDate(2026, 12, 17));
    }
    // The typed text is quoted without the blanks around it, and a caption, where there is one,
    // comes before it with a colon.
    EXPECT_EQ(DateBox::notADate(QString(), QStringLiteral(" 31 Feb 2027 ")),
              QStringLiteral("\"31 Feb 2027\" is not a date.\rType it as 20 Mar 2027, 20/03/2027 or 2027-03-20."));
    EXPECT_EQ(DateBox::notADate(QStringLiteral("Stock Date"), QStringLiteral("x")),
              QStringLiteral("Stock Date: \"x\" is not a date.\rType it as 20 Mar 2027, 20/03/2027 or 2027-03-20."));

    // A text put there from code reaches whatever the box is bound to as it
    // stands, to be refused there.
    bare->setText(QStringLiteral("31 Feb 2027"));
    // value() hands on the string itself, neither turned into a date nor dropped, unlike a text
    // typed and confirmed with Enter.
    EXPECT_EQ(bare->value(), QVariant(QStringLiteral("31 Feb 2027")));
}

TEST_F(DateBoxTest, AnOptionalBoxEmptiesAndOneThatMustHoldADateTakesItsDateBack)
{
    DateBox* optional = box();
    optional->setValue(QDate(2026, 12, 17));
    // Delete alone empties the box: no Enter follows, and the value is null at once.
    QTest::keyClick(optional, Qt::Key_Delete);
    EXPECT_TRUE(optional->isEmpty());
    EXPECT_TRUE(optional->value().isNull());
    EXPECT_EQ(optional->text(), QString());

    // Here the text is selected and erased first, so the box is empty for a moment; Enter then
    // brings back 1 December and must not leave it empty.
    DateBox* required = box(DateBox::Emptiness::Refused);
    required->setDate(QDate(2026, 12, 1));
    required->setFocus();
    required->selectAll();
    QTest::keyClick(required, Qt::Key_Backspace);
    QTest::keyClick(required, Qt::Key_Return);
    EXPECT_EQ(required->date(), QDate(2026, 12, 1));
    EXPECT_EQ(required->text(), QStringLiteral("1 Dec 2026"));
}

TEST_F(DateBoxTest, TheCalendarOpensOnTheBoxsDateOrOnTodayAndAPickedDayFillsTheBox)
{
    DateBox* empty = box();
    empty->openCalendar();
    // The lines below use the calendar through this pointer, so the test stops here if opening
    // made none.
    ASSERT_NE(empty->calendar(), nullptr);
    EXPECT_EQ(empty->calendar()->selectedDate(), QDate(2026, 12, 17));
    EXPECT_EQ(empty->calendar()->monthShown(), 12);
    EXPECT_EQ(empty->calendar()->yearShown(), 2026);
    QDate changed;
    QObject::connect(empty, &DateBox::dateChanged, [&changed](const QDate& d) { changed = d; });
    // Signals are public in Qt, so the test can send the calendar's own click for a day outside
    // the month shown, without finding that day on the screen.
    emit empty->calendar()->clicked(QDate(2027, 1, 4));
    EXPECT_EQ(empty->date(), QDate(2027, 1, 4));
    EXPECT_EQ(empty->text(), QStringLiteral("4 Jan 2027"));
    EXPECT_EQ(changed, QDate(2027, 1, 4));

    // A box that holds a date must open on it, whatever the clock says.
    DateBox* filled = box();
    filled->setDate(QDate(2025, 3, 9));
    filled->openCalendar();
    EXPECT_EQ(filled->calendar()->selectedDate(), QDate(2025, 3, 9));
    EXPECT_EQ(filled->calendar()->monthShown(), 3);
}

// The calendar opens by its box and inside the screen: below the box, or
// above it where the screen ends first, never past the screen's sides.
TEST_F(DateBoxTest, TheCalendarOpensInsideTheScreen)
{
    // The available geometry leaves out what the desktop reserves, such as a task bar.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    DateBox* date = box();
    date->setDate(QDate(2026, 12, 31));
    // The box lies 10 pixels down in the window and is 24 high. With the window 70 above the
    // bottom of the screen, about 36 pixels remain below the box, too few for a calendar, so it
    // must go above. On the right, the box starts about 190 pixels from the edge, so a wider
    // calendar has to shift left.
    const struct {
        const char* where;
        QPoint at;  // the box's window, in screen coordinates
        bool below;
    } cases[] = {
        {"top left", screen.topLeft() + QPoint(20, 20), true},
        {"bottom left", QPoint(screen.left() + 20, screen.bottom() - 70), false},
        {"bottom right", QPoint(screen.right() - 200, screen.bottom() - 70), false},
        {"top right", QPoint(screen.right() - 200, screen.top() + 20), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window.move(c.at);
        // Lets the move take effect before positions on the screen are read.
        QApplication::processEvents();
        date->openCalendar();
        // The calendar sits in a top-level window; it is that window, frame included, that must
        // fit.
        QWidget* popup = date->calendar()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_TRUE(screen.contains(popup->frameGeometry())) << popup->frameGeometry().x() << ","
                                                             << popup->frameGeometry().y();
        // QRect::bottom() is the last row inside the rectangle, so the strict comparisons below
        // allow no shared row.
        const QRect boxOnScreen(date->mapToGlobal(QPoint(0, 0)), date->size());
        // Wholly below or wholly above the box, leaving it in view.
        if (c.below)
            EXPECT_GT(popup->frameGeometry().top(), boxOnScreen.bottom());
        else
            EXPECT_LT(popup->frameGeometry().bottom(), boxOnScreen.top());
        // Hidden so that the next case opens it afresh at the window's new place.
        popup->hide();
    }
}

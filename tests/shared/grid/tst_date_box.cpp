#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/grid/date_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QTest>

using namespace folivar;

namespace {

class DateBoxTest : public ::testing::Test {
protected:
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
    dialogs::ScriptedResponder responder;
    QWidget window;

    void SetUp() override { setClock(&clock); }
    void TearDown() override { setClock(nullptr); }

    // A box in a shown, active window, as the librarian meets it.
    DateBox* box(DateBox::Emptiness emptiness = DateBox::Emptiness::Allowed)
    {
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
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, box->height() / 2));
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

} // namespace

TEST_F(DateBoxTest, TakesADateTypedAsTheLibrarianReadsItIntoAnEmptyOrAFilledBox)
{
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
    };
    for (const auto& c : cases) {
        DateBox* date = box();
        date->setDate(c.before);
        EXPECT_EQ(date->text(), DateBox::shown(c.before));
        responder.clear();
        clickAndType(date, QString::fromLatin1(c.typed));
        const bool refused = !c.after.isValid();
        EXPECT_EQ(date->date(), refused ? c.before : c.after) << c.typed;
        EXPECT_EQ(date->text(), refused ? QString::fromLatin1(c.typed) : DateBox::shown(c.after)) << c.typed;
        EXPECT_EQ(responder.messages().size(), refused ? 1 : 0) << c.typed;
        delete date;
    }
    EXPECT_EQ(DateBox::shown(QDate(2026, 9, 3)), QStringLiteral("3 Sep 2026"));
}

TEST_F(DateBoxTest, ATextThatIsNoDateIsSaidAndStaysWhileTheBoxKeepsItsDate)
{
    DateBox* date = box();
    date->setDate(QDate(2026, 12, 17));
    clickAndType(date, QStringLiteral("31 Feb 2027"));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastMessage().text,
              QStringLiteral("\"31 Feb 2027\" is not a date.\rType it as 20 Mar 2027, 20/03/2027 or 2027-03-20."));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(date->text(), QStringLiteral("31 Feb 2027"));
    EXPECT_EQ(date->date(), QDate(2026, 12, 17));
    // What the box is bound to gets the text, refuses it and stops its save.
    EXPECT_EQ(date->value(), QVariant(QStringLiteral("31 Feb 2027")));
}

TEST_F(DateBoxTest, AnOptionalBoxEmptiesAndOneThatMustHoldADateTakesItsDateBack)
{
    DateBox* optional = box();
    optional->setValue(QDate(2026, 12, 17));
    QTest::keyClick(optional, Qt::Key_Delete);
    EXPECT_TRUE(optional->isEmpty());
    EXPECT_TRUE(optional->value().isNull());
    EXPECT_EQ(optional->text(), QString());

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
    ASSERT_NE(empty->calendar(), nullptr);
    EXPECT_EQ(empty->calendar()->selectedDate(), QDate(2026, 12, 17));
    EXPECT_EQ(empty->calendar()->monthShown(), 12);
    EXPECT_EQ(empty->calendar()->yearShown(), 2026);
    QDate changed;
    QObject::connect(empty, &DateBox::dateChanged, [&changed](const QDate& d) { changed = d; });
    emit empty->calendar()->clicked(QDate(2027, 1, 4));
    EXPECT_EQ(empty->date(), QDate(2027, 1, 4));
    EXPECT_EQ(empty->text(), QStringLiteral("4 Jan 2027"));
    EXPECT_EQ(changed, QDate(2027, 1, 4));

    DateBox* filled = box();
    filled->setDate(QDate(2025, 3, 9));
    filled->openCalendar();
    EXPECT_EQ(filled->calendar()->selectedDate(), QDate(2025, 3, 9));
    EXPECT_EQ(filled->calendar()->monthShown(), 3);
}

/*
 * Drives the lending desk through its widgets and checks what it tells the librarian and what it
 * writes. The usual path is a member number entered, then a copy number, whose check arms Issue,
 * or Return and Renew, after which an action button acts on that pair; NextButton empties the
 * desk. Message boxes are recorded in boxes, the clock is the fixture's fixed, and loans are
 * planted with lend(). Rounds within one test share one desk, one database and one clock, so a
 * round has to clear or reset what would disturb the next.
 */
#include "desk_window.h"

#include "loanhall/issues_and_returns.h"
#include "loanhall/loanhall_main_window.h"
#include "loanhall/loanhall_startup.h"
#include "platform/report/report_form.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/grid/date_box.h"
#include "support/date_typing.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace folivar;
using folivar::test::Desk;
using folivar::test::WhileTheFirstBoxIsUp;

namespace {

TEST_P(Desk, AMemberIsFoundByNumberBarCodeOrIdNumberWithDetailsBalanceAndExpiry)
{
    db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, "
                                   "OriginalAmount, CurrentAmount) VALUES ('1', 'FINES', '123', ?, 1234.5, 1234.5)"),
                {fixed.now()});
    // This expiry date is already past on the desk's day, 4 March 2024, and still draws the
    // message about expiring within a month.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET ExpiryDate = ? WHERE MemberNo = '123'"), {QDate(2024, 1, 1)});
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 3, 8));
    for (const char* typed : {"123", "B123", "ID123"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        click("NextButton");
        enter("MemberNumber", QString::fromLatin1(typed));
        EXPECT_EQ(box("MemberNumber")->text(), QStringLiteral("123"));
        EXPECT_EQ(box("Text1(1)")->text(), QStringLiteral("Reader, Ann"));
        EXPECT_EQ(box("Text1(2)")->text(), QStringLiteral("Adult"));
        EXPECT_EQ(box("Text1(5)")->text(), QStringLiteral("ID123"));
        EXPECT_EQ(boxes.messageTexts(), (QStringList{QStringLiteral("This customer has a balance of 1,234.50"),
                                                     QStringLiteral("Membership will expire within a month")}));
        EXPECT_TRUE(find<QWidget>("StockFrame")->isVisibleTo(startup.desk()));
        EXPECT_TRUE(find<QTableView>("TDBGridS1")->isVisibleTo(startup.desk()));
        EXPECT_EQ(find<QTableView>("TDBGridS1")->model()->rowCount(), 1);
        // The columns share the grid's width, the title the largest part.
        const QTableView* loans = find<QTableView>("TDBGridS1");
        EXPECT_GT(loans->columnWidth(3), loans->viewport()->width() / 3);
        EXPECT_TRUE(enabled("SSCommand2"));
        EXPECT_EQ(g().gMemberRS.value(QStringLiteral("MemberNo")).toString(), QStringLiteral("123"));
    }
    boxes.clear();
    click("NextButton");
    // 0123 is not taken for 123: the number is matched as it is written.
    enter("MemberNumber", QStringLiteral("0123"));
    EXPECT_EQ(boxes.messageTexts(),
              QStringList{QStringLiteral("Neither a member, accession or barcode number  0123  exists")});
    EXPECT_TRUE(g().gMemberRS.isEmpty());
}

// With no member on the desk the same box takes a copy's bar code. The check goes from BC1 to copy
// A1, from there to its open loan, and loads the borrower, 456.
TEST_P(Desk, AnItemTypedIntoAnEmptyDeskLoadsItsBorrowerForTheReturn)
{
    lend(QStringLiteral("A1"), QStringLiteral("456"), QDate(2024, 3, 4));
    enter("MemberNumber", QStringLiteral("BC1"));
    EXPECT_EQ(box("MemberNumber")->text(), QStringLiteral("456"));
    EXPECT_EQ(box("AccNumber")->text(), QStringLiteral("A1"));
    EXPECT_TRUE(enabled("ReturnButton"));
    EXPECT_TRUE(enabled("ReNewButton"));
    EXPECT_FALSE(enabled("IssueButton"));
    // Due today: the due day has begun.
    EXPECT_TRUE(box("AccNumber")->styleSheet().contains(QStringLiteral("red")));

    click("NextButton");
    boxes.clear();
    // A2 has no open loan and so no borrower to load; the box is emptied again.
    enter("MemberNumber", QStringLiteral("A2"));
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("This item has not been issued")});
    EXPECT_EQ(box("MemberNumber")->text(), QString());
    EXPECT_FALSE(enabled("ReturnButton") && enabled("IssueButton"));
}

// An action belongs to the member and copy that were checked, not to what the boxes hold when it
// is clicked.
TEST_P(Desk, TheActionsWorkForTheMemberAndCopyTheyWereArmedFor)
{
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 2, 28));
    enter("MemberNumber", QStringLiteral("123"));
    enter("AccNumber", QStringLiteral("A1"));
    ASSERT_TRUE(enabled("ReturnButton"));
    // Next empties the desk, yet Return still closes the loan of A1. The copy was due on 28
    // February, so the return on 4 March also posts one fine.
    click("NextButton");
    click("ReturnButton");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE DateReturned IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE MemberNo = '123' AND TrxType = 'FINES'")),
              1);

    fixed.advance(60);
    enter("MemberNumber", QStringLiteral("123"));
    enter("AccNumber", QStringLiteral("A2"));
    ASSERT_TRUE(enabled("IssueButton"));
    // setText() changes the boxes without the Enter that starts a check, so Issue stays armed for
    // 123 and A2, and the loan must be theirs and not that of 456 and A3.
    box("MemberNumber")->setText(QStringLiteral("456"));
    box("AccNumber")->setText(QStringLiteral("A3"));
    click("IssueButton");
    const auto loans = db::rows(db, QStringLiteral("SELECT MemberNo, AccNo FROM ISSUES WHERE DateReturned IS NULL"));
    ASSERT_EQ(loans.size(), 1u);
    EXPECT_EQ(loans[0].value(0).toString(), QStringLiteral("123"));
    EXPECT_EQ(loans[0].value(1).toString(), QStringLiteral("A2"));
    EXPECT_EQ(find<QLabel>("StatusBar")->text(), QStringLiteral("Book Issued : Due Monday, Mar 18 2024"));
    EXPECT_FALSE(enabled("IssueButton"));
    EXPECT_EQ(box("AccNumber")->text(), QString());
}

// "Return Date" before an issue and "Renew" before a renewal take a date
// typed over the one the check put there, in any of its forms, and the loan
// is due that day; anything else is refused once by the picker's caption and
// the checked date stays.
TEST_P(Desk, TheDatePickersTakeADateTypedOverTheCheckedOne)
{
    const QDate checked(2024, 3, 18);  // the due date of a loan made today
    // Each action reads its own picker, ReturnDate for an issue and DueDate for a renewal. With
    // the four typed forms that makes eight rounds.
    const struct {
        const char* picker;
        const char* caption;
        const char* action;
    } pickers[] = {{"ReturnDate", "Return Date", "IssueButton"}, {"DueDate", "Renew", "ReNewButton"}};
    for (const auto& p : pickers)
        for (const char* typed : {"20 Mar 2024", "20/03/2024", "2024-03-20", "31/02/2024"}) {
            SCOPED_TRACE(testing::Message() << p.caption << ", " << typed);
            db::execute(db, QStringLiteral("DELETE FROM ISSUES"));
            // A renewal needs A2 out already, an issue needs it in. Due on 11 March, the loan
            // isn't overdue on the 4th.
            if (QLatin1String(p.action) == QLatin1String("ReNewButton"))
                lend(QStringLiteral("A2"), QStringLiteral("123"), QDate(2024, 3, 11));
            enter("MemberNumber", QStringLiteral("123"));
            enter("AccNumber", QStringLiteral("A2"));
            auto* picker = find<DateBox>(p.picker);
            ASSERT_EQ(picker->date(), checked);
            boxes.clear();
            test::typeIntoBox(picker, QLatin1String(typed));
            const bool refused = QLatin1String(typed) == QLatin1String("31/02/2024");
            EXPECT_EQ(boxes.messageTexts(),
                      refused ? QStringList{DateBox::notADate(QLatin1String(p.caption), QLatin1String(typed))} : QStringList());
            click(p.action);
            // A renewal closes the old loan and adds a new one, so the filter on DateReturned is
            // what finds the new due date.
            EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT DateDue FROM ISSUES WHERE DateReturned IS NULL"))),
                      refused ? checked : QDate(2024, 3, 20));
            click("NextButton");
        }
}

TEST_P(Desk, RenewAllKeepsItsMemberWhateverIsClickedOrScannedDuringItsBoxes)
{
    // PubType 02 is one that the member may not borrow: this loan is refused in the course of the
    // renewal, while the other two go through.
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('3', '02', 'A serial')"));
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, Status) VALUES ('S1', '3', '0')"));
    const QDateTime issued(QDate(2024, 2, 14), QTime(10, 0));
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 2, 28), issued);
    lend(QStringLiteral("A3"), QStringLiteral("123"), QDate(2024, 3, 20), issued);
    lend(QStringLiteral("S1"), QStringLiteral("123"), QDate(2024, 3, 20), issued);
    // Each act is run while the first message box of the renewal is up; if the renewal read the
    // desk's boxes again afterwards, it would carry on without a member or with 456.
    const struct {
        const char* meanwhile;
        std::function<void()> act;
    } cases[] = {
        {"Next clicked", [this] { QTest::mouseClick(find<QPushButton>("NextButton"), Qt::LeftButton); }},
        {"another member scanned",
         [this] {
             QTest::keyClicks(box("MemberNumber"), QStringLiteral("456"));
             QTest::keyClick(box("MemberNumber"), Qt::Key_Return);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // Takes the tables back to the start: the loans made by the last renewal have a later
        // DateIssued and go, while the three first ones have exactly that time and stay, to be
        // reopened by the next statement.
        db::execute(db, QStringLiteral("DELETE FROM ISSUES WHERE DateIssued > ?"), {issued});
        db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = NULL, FineDue = NULL"));
        db::execute(db, QStringLiteral("DELETE FROM RMTRANSACTIONS"));
        fixed.advance(60);
        click("NextButton");
        enter("MemberNumber", QStringLiteral("123"));
        boxes.clear();
        {
            WhileTheFirstBoxIsUp meanwhile(boxes, c.act);
            click("SSCommand2");
        }
        // In order: the fine of A1, A1 and A3 issued afresh, and the refusal for S1. The fine is
        // for 1 day although five calendar days lie between 28 February and 4 March 2024.
        EXPECT_EQ(boxes.messageTexts(),
                  (QStringList{QStringLiteral("This stock item is 1 days overdue. The fine is 0.50"),
                               QStringLiteral("Book Issued : Due Monday, Mar 18 2024"),
                               QStringLiteral("Book Issued : Due Monday, Mar 18 2024"),
                               QStringLiteral("No lending privileges are specified for this member")}));
        // Three loans are open: the two new ones and S1, whose refusal left its old loan as it
        // was. S1 is still due on 20 March, so only two loans match the date below.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE MemberNo = '123' AND DateReturned IS NULL")),
                  3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE MemberNo <> '123'")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE DateDue = ? AND DateReturned IS NULL"),
                        {QDate(2024, 3, 18)}),
                  2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE MemberNo = '123' AND "
                                       "TrxType = 'FINES' AND CurrentAmount = 0.5")),
                  1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE MemberNo <> '123'")), 0);
        // The desk still shows the member, with the renewed loans.
        EXPECT_EQ(box("MemberNumber")->text(), QStringLiteral("123"));
        EXPECT_EQ(box("Text1(1)")->text(), QStringLiteral("Reader, Ann"));
        EXPECT_EQ(g().gMemberRS.value(QStringLiteral("MemberNo")).toString(), QStringLiteral("123"));
        EXPECT_TRUE(find<QWidget>("StockFrame")->isVisibleTo(startup.desk()));
        EXPECT_EQ(find<QTableView>("TDBGridS1")->model()->rowCount(), 3);
        EXPECT_TRUE(startup.desk()->isEnabled());
        EXPECT_TRUE(enabled("SSCommand2"));
    }
}

TEST_P(Desk, BespksOpensTheBespeaksOfTheMemberInsideTheMainWindow)
{
    bespeak(QStringLiteral("123"), QStringLiteral("1"));
    bespeak(QStringLiteral("456"), QStringLiteral("2"));
    loanhall::MDIParent* main = startup.mainWindow();
    const struct {
        const char* member;
        int rows;
    } cases[] = {{"123", 1}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // The text is set without Enter, so no check is started; the button goes by what the box
        // holds. For 123 one of the two bespeaks is listed, in the other round both.
        box("MemberNumber")->setText(QString::fromLatin1(c.member));
        click("BespeaksButton");
        QWidget* bespeaks = main->activeChild();
        ASSERT_NE(bespeaks, nullptr);
        EXPECT_EQ(bespeaks->objectName(), QStringLiteral("Bespeaks"));
        EXPECT_EQ(bespeaks->findChild<QTableView*>()->model()->rowCount(), c.rows);
        main->exitActiveChild();
        // The closed window is destroyed by a deferred deletion, which has to be sent by hand here
        // because the test doesn't return to the event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(startup.desk()->isVisible());
        EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("Bespeaks")), nullptr);
    }
}

TEST_P(Desk, ItemHandsTheCopysLoanHistoryReportItsNumberQuoted)
{
    // type() sets the answer for the box that asks for the item; an empty answer opens no report.
    boxes.type(QString());
    click("SSCommand1");
    EXPECT_EQ(report::ReportForm::current(), nullptr);
    boxes.type(QStringLiteral("A'1"));
    click("SSCommand1");
    ASSERT_NE(report::ReportForm::current(), nullptr);
    // The quote in A'1 is doubled in both comparisons, so it stays inside the literal instead of
    // ending it.
    EXPECT_EQ(report::ReportForm::current()->formula(),
              QStringLiteral("{ISSUES.AccNo} = 'A''1' OR {STOCK.BarCode} = 'A''1'"));
}

TEST_P(Desk, FinesAndMemberOpenTheirWindowsOnceForTheMemberHandedOver)
{
    enter("MemberNumber", QStringLiteral("123"));
    for (const char* name : {"FinesButton", "HistoryButton"}) {
        SCOPED_TRACE(name);
        boxes.clear();
        click(name);
        EXPECT_TRUE(boxes.messageTexts().isEmpty()) << boxes.messageTexts().join(u'|').toStdString();
    }
    EXPECT_EQ(g().gSelectedMember, QStringLiteral("123"));
    const struct {
        const char* window;
        const char* caption;
    } windows[] = {{"IssuesAndReturnsFines", "Fines"}, {"IssuesAndReturnsHistory", "History of Issues"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        const auto open = startup.desk()->findChildren<QWidget*>(QString::fromLatin1(w.window));
        ASSERT_EQ(open.size(), 1);
        EXPECT_TRUE(open.front()->isVisible());
        EXPECT_TRUE(open.front()->isWindow());
        EXPECT_EQ(open.front()->windowTitle(), QString::fromLatin1(w.caption));
        EXPECT_EQ(open.front()->findChild<QLineEdit*>(QStringLiteral("MemberNumber"))->text(), QStringLiteral("123"));
    }

    // A second member: the open windows come forward as they are.
    click("NextButton");
    enter("MemberNumber", QStringLiteral("456"));
    click("FinesButton");
    click("HistoryButton");
    // The global already names 456 while the windows still show 123: a second click brings them
    // forward and doesn't load them again.
    EXPECT_EQ(g().gSelectedMember, QStringLiteral("456"));
    for (const auto& w : windows) {
        const auto open = startup.desk()->findChildren<QWidget*>(QString::fromLatin1(w.window));
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open.front()->findChild<QLineEdit*>(QStringLiteral("MemberNumber"))->text(), QStringLiteral("123"));
    }
}

TEST_P(Desk, BespksKeepsOneWindowWhoseExitTakesItsFrameAway)
{
    loanhall::MDIParent* main = startup.mainWindow();
    box("MemberNumber")->setText(QStringLiteral("123"));
    click("BespeaksButton");
    QWidget* first = main->activeChild();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->objectName(), QStringLiteral("Bespeaks"));
    EXPECT_TRUE(first->parentWidget()->windowState() & Qt::WindowMaximized);
    click("BespeaksButton");
    EXPECT_EQ(main->activeChild(), first);
    EXPECT_EQ(main->findChildren<QWidget*>(QStringLiteral("Bespeaks")).size(), 1);
    EXPECT_EQ(main->area()->subWindowList().size(), 2);

    auto* exit = first->findChild<QPushButton*>(QStringLiteral("SSCommand3"));
    ASSERT_NE(exit, nullptr);
    exit->click();
    // Deletions are sent twice, with a turn of events between, because destroying the window can
    // lead to its frame being deleted later in turn.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("Bespeaks")), nullptr);
    EXPECT_EQ(main->area()->subWindowList().size(), 1);
    EXPECT_EQ(main->activeChild(), startup.desk());
}

TEST_P(Desk, TheRedBoxLastsOnlyWhileAnOverdueReturnIsArmed)
{
    enter("MemberNumber", QStringLiteral("123"));
    for (const char* action : {"ReturnButton", "ReNewButton"}) {
        SCOPED_TRACE(action);
        db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = ? WHERE DateReturned IS NULL"), {fixed.now()});
        fixed.advance(60);
        lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 2, 28), fixed.now().addDays(-30));
        enter("AccNumber", QStringLiteral("A1"));
        EXPECT_TRUE(box("AccNumber")->styleSheet().contains(QStringLiteral("red")));
        click(action);
        fixed.advance(60);
        // A2 is not on loan. Its check has to leave the box without the red that A1 put there,
        // whether A1 was returned or renewed.
        enter("AccNumber", QStringLiteral("A2"));
        ASSERT_TRUE(enabled("IssueButton"));
        EXPECT_FALSE(box("AccNumber")->styleSheet().contains(QStringLiteral("red")));
    }
}

// Covers two desks working on the same loan: this one has Return armed from its check when the
// other one closes the loan first.
TEST_P(Desk, AReturnAnotherDeskMadeFirstIsToldAndTheCopyCheckedAgain)
{
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 2, 28));
    enter("MemberNumber", QStringLiteral("123"));
    enter("AccNumber", QStringLiteral("A1"));
    ASSERT_TRUE(enabled("ReturnButton"));
    ASSERT_EQ(find<QTableView>("TDBGridS1")->model()->rowCount(), 1);
    // The other desk returns it.
    const db::Database other = fixture.connectAgain();
    db::execute(other, QStringLiteral("UPDATE ISSUES SET DateReturned = ?, FineDue = 0 WHERE AccNo = 'A1'"),
                {fixed.now()});
    boxes.clear();
    click("ReturnButton");
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("This item has already been returned")});
    // This desk must post no fine for a return it did not make, though A1 was overdue.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS")), 0);
    // Checked again: back on the shelf, so Issue is armed, and the list
    // no longer shows it out.
    EXPECT_EQ(box("AccNumber")->text(), QStringLiteral("A1"));
    EXPECT_TRUE(enabled("IssueButton"));
    EXPECT_FALSE(enabled("ReturnButton"));
    EXPECT_FALSE(box("AccNumber")->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(find<QTableView>("TDBGridS1")->model()->rowCount(), 0);
}

TEST_P(Desk, AFailedStockLookUpIsToldAsADatabaseError)
{
    enter("MemberNumber", QStringLiteral("123"));
    // Renamed only after the member is entered, so the failure comes from the look-up of the copy.
    // The database's own error text can differ by engine, so only the start of the message is
    // compared below.
    db::execute(db, QStringLiteral("ALTER TABLE STOCK RENAME TO STOCK_ELSEWHERE"));
    boxes.clear();
    enter("AccNumber", QStringLiteral("A1"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")))
        << boxes.lastMessage().text.toStdString();
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    // The connection is still good, so the advice to restart would be wrong here; the next test
    // covers the case where it is due.
    EXPECT_FALSE(boxes.lastMessage().text.contains(QStringLiteral("restart")));
    EXPECT_FALSE(enabled("IssueButton") || enabled("ReturnButton"));
}

TEST_P(Desk, AConnectionTheServerEndedIsToldWithTheAdviceToRestart)
{
    if (GetParam() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a database file has no connection to lose";
    enter("MemberNumber", QStringLiteral("123"));
    // The process id is asked for on g().gDB, the connection the desk uses, and ended from a
    // second one, so the desk finds out only at its next query, the look-up of A1.
    const QVariant pid = db::scalar(g().gDB, QStringLiteral("SELECT pg_backend_pid()"));
    db::scalar(fixture.connectAgain(), QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    boxes.clear();
    enter("AccNumber", QStringLiteral("A1"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
    EXPECT_TRUE(boxes.lastMessage().text.endsWith(
        QStringLiteral("\r\nThe connection to the database has been lost. Close Loanhall and start it again.")))
        << boxes.lastMessage().text.toStdString();
    // A failed query must not pass for one that found no such copy.
    EXPECT_FALSE(boxes.lastMessage().text.contains(QStringLiteral("not been found")));
}

TEST_P(Desk, NextClearsEveryDetailAndNoDateShowsBeforeACheck)
{
    auto* renew = find<DateBox>("DueDate");
    EXPECT_EQ(renew->text().trimmed(), QString());
    enter("MemberNumber", QStringLiteral("123"));
    // DueDate stays blank until a copy has been checked, even with a member entered; ReturnDate
    // shows the day itself, 4 March.
    EXPECT_EQ(renew->text().trimmed(), QString());
    EXPECT_EQ(find<DateBox>("ReturnDate")->text(), QStringLiteral("4 Mar 2024"));
    enter("AccNumber", QStringLiteral("A2"));
    ASSERT_TRUE(enabled("IssueButton"));
    // The desk's one date format: the loans grid's.
    EXPECT_EQ(renew->text(), QStringLiteral("18 Mar 2024"));
    EXPECT_EQ(find<DateBox>("ReturnDate")->text(), renew->text());
    click("NextButton");
    // Text1(4) is a QTextEdit, so it isn't among these; find<QTextEdit> reads it in a later test.
    for (int detail : {0, 1, 2, 3, 5, 7})
        EXPECT_EQ(box(QStringLiteral("Text1(%1)").arg(detail).toLatin1().constData())->text(), QString()) << detail;
}

TEST_P(Desk, ThePhotographKeepsItsShapeWhenTheCopyPanelAppears)
{
    // Photographs are read through a database handle of their own; here the test's database takes
    // that part. Both settings have to be in place before the member is entered, when the picture
    // is looked up.
    g().gPhotosAvailable = true;
    g().gPhotosDB = db;
    db::execute(db, QStringLiteral("CREATE TABLE PHOTOS (MemberNo VARCHAR(12), Picture %1)")
                        .arg(db.dialect().columnType(db::ColumnType::LongBinary, 0)));
    // 388 by 576 is close to 2 by 3. At a height of 150 the undistorted width is 101, against the
    // 100 of the check below, which allows 1.
    QImage portrait(388, 576, QImage::Format_RGB32);
    portrait.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    portrait.save(&buffer, "PNG");
    db::execute(db, QStringLiteral("INSERT INTO PHOTOS (MemberNo, Picture) VALUES ('123', ?)"), {png});
    auto* photo = find<QLabel>("OLE1");
    EXPECT_FALSE(photo->isVisible());
    enter("MemberNumber", QStringLiteral("123"));
    // Entering the member also brings up StockFrame beside the photograph; the sizes are right
    // only after the layout has run.
    QApplication::processEvents();
    ASSERT_TRUE(photo->isVisible());
    EXPECT_TRUE(find<QWidget>("StockFrame")->isVisible());
    EXPECT_GT(photo->height(), 100);
    EXPECT_NEAR(photo->width(), photo->height() * 2 / 3, 1);
    EXPECT_LT(photo->height(), find<QWidget>("Picture2")->height() + 1);
}

TEST_P(Desk, EnterOnTheFocusedActionButtonActsAsAScannerExpects)
{
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 3, 8));
    lend(QStringLiteral("A3"), QStringLiteral("123"), QDate(2024, 3, 8));
    enter("MemberNumber", QStringLiteral("123"));
    // Return leaves the copy with no open loan, Issue and Renew with a single one due on 18 March,
    // fourteen days on.
    const struct {
        const char* copy;
        const char* button;
        const char* loansAfter;  // the copy's open loans, by due date
    } cases[] = {
        {"A1", "ReturnButton", ""},
        {"A2", "IssueButton", "2024-03-18"},
        {"A3", "ReNewButton", "2024-03-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        fixed.advance(60);
        enter("AccNumber", QString::fromLatin1(c.copy));
        auto* button = find<QPushButton>(c.button);
        ASSERT_TRUE(button->isEnabled());
        // The check focuses Issue or Return; Renew is a tab further on.
        if (button->objectName() == QStringLiteral("ReNewButton"))
            button->setFocus(Qt::TabFocusReason);
        // Enter goes to the focused button, so for Issue and Return the check itself must have
        // moved the focus there.
        ASSERT_EQ(startup.desk()->focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        QStringList dues;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT DateDue FROM ISSUES WHERE AccNo = ? AND "
                                                               "DateReturned IS NULL"),
                                            {QString::fromLatin1(c.copy)}))
            dues << db::readDate(r.value(0)).toString(Qt::ISODate);
        EXPECT_EQ(dues.join(u','), QString::fromLatin1(c.loansAfter));
        // With the button disabled, a further Enter cannot repeat the action.
        EXPECT_FALSE(button->isEnabled());
    }
}

TEST_P(Desk, AfterEachActionTheCopysBoxesShowItsNewStateOrNothing)
{
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 3, 8));
    lend(QStringLiteral("A3"), QStringLiteral("123"), QDate(2024, 3, 8));
    enter("MemberNumber", QStringLiteral("123"));
    // Returns the picker's date and checks on the way that the box is blank exactly when there is
    // no valid date.
    const auto shownDate = [this](const char* name) {
        auto* picker = find<DateBox>(name);
        EXPECT_EQ(picker->text().isEmpty(), !picker->date().isValid()) << name;
        return picker->date();
    };
    // Return and Issue are done with the copy and clear its boxes. A renewed copy stays on view
    // with its title and the new due date, 18 March.
    const struct {
        const char* copy;
        const char* button;
        const char* title;
        const char* barcode;
        QDate dates;
    } cases[] = {
        {"A1", "ReturnButton", "", "", QDate()},
        {"A2", "IssueButton", "", "", QDate()},
        {"A3", "ReNewButton", "Second title", "(none)", QDate(2024, 3, 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        fixed.advance(60);
        enter("AccNumber", QString::fromLatin1(c.copy));
        // Makes sure that the title was filled in before the action, or an empty box afterwards
        // would prove nothing.
        ASSERT_NE(find<QTextEdit>("Text1(4)")->toPlainText(), QString());
        click(c.button);
        EXPECT_EQ(box("AccNumber")->text(), QString());
        EXPECT_EQ(find<QTextEdit>("Text1(4)")->toPlainText(), QString::fromLatin1(c.title));
        EXPECT_EQ(box("Text2")->text(), QString::fromLatin1(c.barcode));
        EXPECT_EQ(shownDate("ReturnDate"), c.dates);
        EXPECT_EQ(shownDate("DueDate"), c.dates);
    }

    // Next and another member: nothing of the last copy is left.
    enter("AccNumber", QStringLiteral("A2"));
    click("NextButton");
    enter("MemberNumber", QStringLiteral("456"));
    EXPECT_EQ(find<QTextEdit>("Text1(4)")->toPlainText(), QString());
    EXPECT_EQ(box("Text2")->text(), QString());
    EXPECT_FALSE(shownDate("DueDate").isValid());
}

// TEST_P bodies need a parameter to run, here the database engine: GetParam() gives it, and the
// test of the lost connection skips any other than PostgreSQL.
FOLIVAR_BOTH_ENGINES(Desk);

} // namespace

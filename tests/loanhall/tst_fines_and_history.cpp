/*
 * Tests the fines and loan history windows as the lending desk opens them for a member, with the
 * receipts and reports that come out of them. A test plants the loans it needs, then calls open(),
 * which enters the member at the desk, clicks the button and keeps the new window for the other
 * helpers. Those helpers reach the window's widgets by object name. Results are read from the
 * widgets and message boxes and, for receipts, also from ISSUES and RMTRANSACTIONS.
 */
#include "desk_window.h"

#include "platform/report/report_form.h"
#include "shared/grid/date_box.h"
#include "support/date_typing.h"
#include "support/report_pdf.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

#include <functional>

using namespace folivar;
using folivar::test::Desk;

namespace {

// The desk's side windows, opened from the desk for a member.
class SideWindows : public Desk {
protected:
    // Set by open() and null until then; in() and gridShown() go through it, so a test calls
    // open() first.
    QWidget* window = nullptr;

    void open(const char* button, const char* name, const QString& memberNo = QStringLiteral("123"))
    {
        enter("MemberNumber", memberNo);
        // Messages raised while the member was looked up are dropped here, so that a later check
        // of boxes sees only what the button and the window put up.
        boxes.clear();
        click(button);
        window = startup.desk()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr);
    }
    template <class T> T* in(const QString& name)
    {
        T* child = window->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QString text(const char* name) { return in<QLineEdit>(QString::fromLatin1(name))->text(); }
    void press(const QString& name) { in<QPushButton>(name)->click(); }
    QTableView* grid() { return in<QTableView>(QStringLiteral("TDBGridS1")); }
    // isVisibleTo() asks whether the widget around the grid would show if the window did, so the
    // answer holds even when the window isn't on the screen.
    bool gridShown() { return grid()->parentWidget()->isVisibleTo(window); }
    // The grid's rows as shown, one cell after another joined by "|".
    QStringList shownRows(int lastColumn)
    {
        QStringList rows;
        const QAbstractItemModel* model = grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            // Column 0 is left out, so shownRows(6) joins columns 1 to 6. An empty cell stays as
            // nothing between two bars: a fine of 5.00 with no payment marked ends in 5.00||5.00.
            QStringList cells;
            for (int c = 1; c <= lastColumn; ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Plants a returned loan of member 123 with a wholly unpaid fine, since FineDue and
    // FineOutstanding get the same amount. The BRN is copied from STOCK by the SELECT, so accNo
    // has to be a copy on record: for an unknown one the statement inserts no row.
    qint64 fined(const QString& accNo, const char* due)
    {
        db::execute(db,
                    QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned, "
                                   "FineDue, FineOutstanding) SELECT '123', AccNo, BRN, ?, ?, ?, ?, ? "
                                   "FROM STOCK WHERE AccNo = ?"),
                    {QDateTime(QDate(2024, 1, 2), QTime(10, 0)), QDate(2024, 1, 16),
                     QDateTime(QDate(2024, 2, 1), QTime(10, 0)), QString::fromLatin1(due), QString::fromLatin1(due),
                     accNo});
        return count(QStringLiteral("SELECT MAX(IssueId) FROM ISSUES"));
    }
    // Column 5 holds the payment marked for the row and is empty while none is; column 4 is the
    // fine and column 6 what is left of it.
    QString paidColumn(int row) { return grid()->model()->index(row, 5).data().toString(); }
    // Types into a cell through its own editor and leaves it with Enter.
    void typeIntoCell(const QModelIndex& cell, const QString& typed)
    {
        grid()->setCurrentIndex(cell);
        grid()->edit(cell);
        QLineEdit* editor = nullptr;
        // edit() puts the editor under the viewport, where an earlier, hidden one may still wait
        // for its deletion; only a visible line edit is the open editor.
        for (QLineEdit* line : grid()->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                editor = line;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over once the key is done; the window
        // reads its rows again a turn later.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Looks up by type alone, so it suits a test in which the type is posted once. Money gives two
    // decimals whatever form the engine returns the amount in.
    QString posted(const char* type)
    {
        return Money::fromVariant(db::scalar(db, QStringLiteral("SELECT CurrentAmount FROM RMTRANSACTIONS WHERE "
                                                                "TrxType = ?"),
                                             {QString::fromLatin1(type)}))
            .toDisplay();
    }
};

// A member without fines gets the window with its grid hidden and both totals at 0.00. Receipt is
// then refused: it says so in a box and leaves the receipt number empty.
TEST_P(SideWindows, FinesWithoutUnpaidFinesRefuseAReceipt)
{
    open("FinesButton", "IssuesAndReturnsFines");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fines"));
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(text("FineDue"), QStringLiteral("0.00"));
    EXPECT_EQ(text("FinePaid"), QStringLiteral("0.00"));
    EXPECT_EQ(text("MemberName"), QStringLiteral("Reader, Ann"));
    EXPECT_EQ(text("MemberAddress"), QStringLiteral("1 High St"));
    EXPECT_TRUE(in<QLineEdit>(QStringLiteral("MemberNumber"))->isReadOnly());
    // The message check below compares the whole list of boxes, so it also fails if one of these
    // presses puts up a message.
    for (int i = 0; i < 3; ++i)
        press(QStringLiteral("PayAllButton(%1)").arg(i));
    press(QStringLiteral("ReceiptButton"));
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("No fines to be paid")});
    EXPECT_EQ(text("ReceiptNumber"), QString());
}

TEST_P(SideWindows, PayAllThenReceiptClosesBothFinesUnderOneNumber)
{
    fined(QStringLiteral("A1"), "5");
    fined(QStringLiteral("A2"), "2.5");
    // Read before the window opens, because the receipt is expected to take this very number and
    // the counter may have moved on afterwards.
    const qint64 receipt = count(QStringLiteral("SELECT NextRecpNo FROM GLOBAL"));
    open("FinesButton", "IssuesAndReturnsFines");
    ASSERT_TRUE(gridShown());
    EXPECT_EQ(shownRows(6), (QStringList{QStringLiteral("A1|First title|%1|5.00||5.00"),
                                         QStringLiteral("A2|First title|%1|2.50||2.50")})
                                .replaceInStrings(QStringLiteral("%1"),
                                                  QLocale().toString(QDate(2024, 1, 2), QLocale::ShortFormat)));
    EXPECT_EQ(text("FineDue"), QStringLiteral("7.50"));
    EXPECT_EQ(text("FinePaid"), QStringLiteral("0.00"));
    press(QStringLiteral("PayAllButton(0)"));
    EXPECT_EQ(text("FinePaid"), QStringLiteral("7.50"));
    press(QStringLiteral("ReceiptButton"));
    EXPECT_EQ(boxes.messageTexts(),
              QStringList{QStringLiteral("Receipt %1 for a total of 7.50").arg(receipt)});
    EXPECT_EQ(text("ReceiptNumber"), QString::number(receipt));
    EXPECT_EQ(text("FinePaid"), QStringLiteral("7.50"));
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FineReceiptNo = ? AND FineOutstanding = 0 "
                                   "AND datefinepaid IS NOT NULL"),
                    {QString::number(receipt)}),
              2);
    // One cash posting covers both fines: its amount is the negated sum, -(5 + 2.50), and not one
    // posting for each loan.
    EXPECT_EQ(posted("CASH"), QStringLiteral("-7.50"));
    EXPECT_EQ(posted("WAIV"), QStringLiteral("0.00"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE MemberNo = '123' AND Description = ?"),
                    {QString::number(receipt)}),
              2);
}

TEST_P(SideWindows, APartPaymentTypedIsTotalledAndTheRestWaived)
{
    const qint64 loan = fined(QStringLiteral("A1"), "5");
    open("FinesButton", "IssuesAndReturnsFines");
    ASSERT_TRUE(grid()->model()->setData(grid()->model()->index(0, 5), QStringLiteral("3")));
    EXPECT_EQ(text("FinePaid"), QStringLiteral("3.00"));
    press(QStringLiteral("ReceiptButton"));
    EXPECT_EQ(Money::fromVariant(db::scalar(db, QStringLiteral("SELECT FineOutstanding FROM ISSUES WHERE IssueId = ?"),
                                            {loan}))
                  .toDisplay(),
              QStringLiteral("2.00"));
    EXPECT_EQ(posted("CASH"), QStringLiteral("-3.00"));
    EXPECT_EQ(posted("WAIV"), QStringLiteral("-2.00"));
}

TEST_P(SideWindows, OutstandingShowsWhatTheMarkedPaymentsLeaveAndTheReceiptKeepsTheGrid)
{
    fined(QStringLiteral("A1"), "5");
    fined(QStringLiteral("A2"), "2.5");
    fined(QStringLiteral("A3"), "1");
    open("FinesButton", "IssuesAndReturnsFines");
    const auto outstanding = [this] {
        QStringList shown;
        for (int row = 0; row < grid()->model()->rowCount(); ++row)
            shown << grid()->model()->index(row, 6).data().toString();
        return shown.join(u'|');
    };
    EXPECT_EQ(outstanding(), QStringLiteral("5.00|2.50|1.00"));
    // The steps build on each other, so their order matters. Pay All marks 5 + 2.50 + 1 = 8.50;
    // Clear All takes that back; Switch marks the current row, the first, for 5.00; typing 1 in
    // the second row leaves 2.50 - 1 = 1.50 there and makes the total 5 + 1 = 6.00.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* outstanding;
        const char* paid;
    } steps[] = {
        {"Pay All", [&] { press(QStringLiteral("PayAllButton(0)")); }, "0.00|0.00|0.00", "8.50"},
        {"Clear All", [&] { press(QStringLiteral("PayAllButton(2)")); }, "5.00|2.50|1.00", "0.00"},
        {"Switch", [&] { press(QStringLiteral("PayAllButton(1)")); }, "0.00|2.50|1.00", "5.00"},
        {"typed", [&] { typeIntoCell(grid()->model()->index(1, 5), QStringLiteral("1")); }, "0.00|1.50|1.00", "6.00"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(outstanding(), QString::fromLatin1(step.outstanding));
        EXPECT_EQ(text("FinePaid"), QString::fromLatin1(step.paid));
    }
    // The receipt closes the two marked fines; the grid stays, with the third.
    press(QStringLiteral("ReceiptButton"));
    EXPECT_TRUE(gridShown());
    EXPECT_TRUE(grid()->isEnabled());
    // A2 had only 1.00 of its 2.50 marked and is closed all the same. A3 had no payment marked, so
    // the receipt leaves it alone.
    EXPECT_EQ(shownRows(1), QStringList{QStringLiteral("A3")});
    EXPECT_EQ(outstanding(), QStringLiteral("1.00"));
    // The last fine paid: an empty grid, still in its place.
    press(QStringLiteral("PayAllButton(0)"));
    press(QStringLiteral("ReceiptButton"));
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

TEST_P(SideWindows, SwitchAndClearMarkRowByRowAndSwitchWrapsToTheFirst)
{
    fined(QStringLiteral("A1"), "5");
    fined(QStringLiteral("A2"), "2.5");
    open("FinesButton", "IssuesAndReturnsFines");
    const QString switchButton = QStringLiteral("PayAllButton(1)");
    // Switch turns the current row's payment on or off and moves on a row. From row 0, the first
    // press marks 5.00 and goes to row 1, the second marks 2.50 and wraps to row 0, the third
    // takes the 5.00 off again and leaves 2.50.
    const struct {
        const char* first;
        const char* second;
        const char* total;
        int currentAfter;
    } steps[] = {{"5.00", "", "5.00", 1}, {"5.00", "2.50", "7.50", 0}, {"", "2.50", "2.50", 1}};
    for (const auto& s : steps) {
        press(switchButton);
        EXPECT_EQ(paidColumn(0), QString::fromLatin1(s.first));
        EXPECT_EQ(paidColumn(1), QString::fromLatin1(s.second));
        EXPECT_EQ(text("FinePaid"), QString::fromLatin1(s.total));
        EXPECT_EQ(grid()->currentIndex().row(), s.currentAfter);
    }
    press(QStringLiteral("PayAllButton(2)"));
    EXPECT_EQ(paidColumn(0) + paidColumn(1), QString());
    EXPECT_EQ(text("FinePaid"), QStringLiteral("0.00"));
    // Marks live in the window until a receipt is made: FinePaid in ISSUES is still null after all
    // this switching and clearing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FinePaid IS NOT NULL")), 0);
}

TEST_P(SideWindows, TheFinesButtonsStayAtTheFootOfTheWindowWhenTheReceiptEmptiesTheGrid)
{
    fined(QStringLiteral("A1"), "5");
    open("FinesButton", "IssuesAndReturnsFines");
    window->resize(900, 600);
    window->show();
    QApplication::processEvents();
    auto* receipt = in<QPushButton>(QStringLiteral("ReceiptButton"));
    // True when the button's lower edge lies within three button heights of the window's bottom:
    // with a button 30 high in a window of 600 the edge must be below 510. Pending events are
    // handled first, so that a relayout is already done.
    const auto nearTheFoot = [&] {
        QApplication::processEvents();
        return receipt->mapTo(window, QPoint(0, receipt->height())).y() > window->height() - 3 * receipt->height();
    };
    EXPECT_TRUE(nearTheFoot());
    press(QStringLiteral("PayAllButton(0)"));
    press(QStringLiteral("ReceiptButton"));
    ASSERT_TRUE(gridShown());
    EXPECT_TRUE(nearTheFoot()) << receipt->mapTo(window, QPoint(0, 0)).y();
}

// Print picks its selection by state: while the window has no receipt number the report covers the
// member, and once a receipt is made it covers that receipt.
TEST_P(SideWindows, PrintSelectsByMemberBeforeAReceiptAndByReceiptAfter)
{
    fined(QStringLiteral("A1"), "5");
    open("FinesButton", "IssuesAndReturnsFines");
    press(QStringLiteral("SSCommand1"));
    ASSERT_NE(report::ReportForm::current(), nullptr);
    EXPECT_EQ(report::ReportForm::current()->formula(), QStringLiteral("{MEMBERS.MemberNo}='123'"));
    press(QStringLiteral("PayAllButton(0)"));
    press(QStringLiteral("ReceiptButton"));
    press(QStringLiteral("SSCommand1"));
    EXPECT_EQ(report::ReportForm::current()->formula(),
              QStringLiteral("{MEMBERS.FineReceiptNo} = '%1'").arg(text("ReceiptNumber")));
}

TEST_P(SideWindows, TheStatementOfAReceiptShowsItsPostingsOnly)
{
    db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, OriginalAmount, "
                                   "CurrentAmount, Description) VALUES ('1', 'FEES', '123', ?, 20, 20, 'Yearly fee')"),
                {fixed.now()});
    fined(QStringLiteral("A1"), "5");
    open("FinesButton", "IssuesAndReturnsFines");
    ASSERT_TRUE(grid()->model()->setData(grid()->model()->index(0, 5), QStringLiteral("3")));
    press(QStringLiteral("ReceiptButton"));
    press(QStringLiteral("SSCommand1"));
    QWidget* viewer = report::ReportForm::current();
    ASSERT_NE(viewer, nullptr);
    const QString pdf = test::savePdfInto(*report::ReportForm::current(), dir.path());
    QProcess p;
    // -layout keeps the cells of a printed row on one text line, which the line-by-line checks
    // below rest on, and the final - sends the text to standard output. If pdftotext cannot be
    // started, the wait below returns false and the test stops.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString statement = QString::fromUtf8(p.readAllStandardOutput());
    // Both postings carry the receipt number as their description.
    const QString receipt = text("ReceiptNumber");
    // The word boundaries keep receipt 12 from also matching a line that holds 120.
    const QStringList postingLines =
        statement.split(u'\n').filter(QRegularExpression(QStringLiteral("\\b%1\\b").arg(receipt)));
    EXPECT_EQ(postingLines.size(), 2) << statement.toStdString();
    EXPECT_TRUE(statement.contains(QStringLiteral("-3.00"))) << statement.toStdString();
    EXPECT_TRUE(statement.contains(QStringLiteral("-2.00"))) << statement.toStdString();
    // Each posting names its type, the waived remainder too (it has no type row).
    ASSERT_EQ(postingLines.size(), 2);
    EXPECT_EQ(postingLines.filter(QRegularExpression(QStringLiteral("\\bPayment\\b.*-3\\.00"))).size(), 1) << statement.toStdString();
    EXPECT_EQ(postingLines.filter(QRegularExpression(QStringLiteral("\\bWaived\\b.*-2\\.00"))).size(), 1) << statement.toStdString();
    EXPECT_FALSE(statement.contains(QStringLiteral("Yearly fee"))) << statement.toStdString();
    EXPECT_TRUE(statement.contains(QRegularExpression(QStringLiteral("Totals\\s+-5.00")))) << statement.toStdString();
}

TEST_P(SideWindows, HistoryListsEveryLoanNewestFirstAndReportsFromThePickersDay)
{
    // A renewed loan: returned and issued again; a loan of a title not on record.
    lend(QStringLiteral("A1"), QStringLiteral("00000123"), QDate(2024, 2, 19), QDateTime(QDate(2024, 2, 5), QTime(9, 0)));
    // There is no WHERE here, so this returns every loan in the table. It has to come before the
    // next lend(), or the loans that follow would be closed too.
    db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = ?"), {QDateTime(QDate(2024, 2, 19), QTime(9, 0))});
    lend(QStringLiteral("A1"), QStringLiteral("00000123"), QDate(2024, 3, 4), QDateTime(QDate(2024, 2, 19), QTime(9, 0)));
    lend(QStringLiteral("A3"), QStringLiteral("00000123"), QDate(2024, 1, 15), QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    // Issued later than the others, yet with no matching title on record; it must not show, so
    // three rows are expected from four loans.
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued) VALUES "
                                   "('00000123', 'GONE', '99', ?)"),
                {fixed.now()});
    open("HistoryButton", "IssuesAndReturnsHistory", QStringLiteral("00000123"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("History of Issues"));
    ASSERT_TRUE(gridShown());
    const auto day = [](int m, int d) { return QLocale().toString(QDate(2024, m, d), QLocale::ShortFormat); };
    // The order goes by issue date, latest first. The last cell is the return date: empty for the
    // two open loans, and equal to the due date for the renewed one, which came back on the day it
    // was due.
    EXPECT_EQ(shownRows(5), (QStringList{QStringLiteral("A1|First title|%1|%2|").arg(day(2, 19), day(3, 4)),
                                         QStringLiteral("A1|First title|%1|%2|%2").arg(day(2, 5), day(2, 19)),
                                         QStringLiteral("A3|Second title|%1|%2|").arg(day(1, 1), day(1, 15))}));
    auto* since = in<DateBox>(QStringLiteral("DTPicker1"));
    EXPECT_EQ(since->date(), QDate(2023, 3, 4));
    EXPECT_EQ(since->text(), QStringLiteral("4 Mar 2023"));
    // A day typed over the whole date, as the librarian reads it; anything
    // else is refused once by the picker's caption and the day stays.
    for (const char* typed : {"24 May 2023", "24/05/2023", "2023-05-24", "31/02/2023"}) {
        SCOPED_TRACE(typed);
        // Put back before each try, so that a refused entry is seen to leave 2023,03,04 and not
        // the day typed in the round before.
        since->setDate(QDate(2023, 3, 4));
        boxes.clear();
        test::typeIntoBox(since, QLatin1String(typed));
        const bool refused = QLatin1String(typed) == QLatin1String("31/02/2023");
        EXPECT_EQ(boxes.messageTexts(), refused ? QStringList{DateBox::notADate(QStringLiteral("Limit issues to after"),
                                                                                 QLatin1String(typed))}
                                                : QStringList());
        press(QStringLiteral("SSCommand1(0)"));
        ASSERT_NE(report::ReportForm::current(), nullptr);
        EXPECT_EQ(report::ReportForm::current()->formula(),
                  QStringLiteral("{ISSUES.MemberNo}='00000123' AND {ISSUES.DateIssued} >=date(%1)")
                      .arg(QLatin1String(refused ? "2023,03,04" : "2023,05,24")));
    }
    // The member box changes the report's member, not the rows.
    in<QLineEdit>(QStringLiteral("MemberNumber"))->setText(QStringLiteral("456"));
    press(QStringLiteral("SSCommand1(0)"));
    EXPECT_TRUE(report::ReportForm::current()->formula().startsWith(QStringLiteral("{ISSUES.MemberNo}='456'")));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    press(QStringLiteral("SSCommand1(1)"));
    // Deferred deletions wait for the event loop, which a test doesn't return to; sending them by
    // hand destroys the closed window now. The window pointer must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(startup.desk()->findChild<QWidget*>(QStringLiteral("IssuesAndReturnsHistory")), nullptr);
}

TEST_P(SideWindows, HistoryOfAMemberWithoutLoansHidesTheGrid)
{
    open("HistoryButton", "IssuesAndReturnsHistory", QStringLiteral("456"));
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(text("MemberName"), QStringLiteral("Other, Ann"));
}

TEST_P(SideWindows, TheGridsColumnsFollowTheWindowsWidthSoTheAmountsStayInView)
{
    fined(QStringLiteral("A1"), "5.00");
    const struct {
        const char* button;
        const char* window;
    } windows[] = {{"FinesButton", "IssuesAndReturnsFines"}, {"HistoryButton", "IssuesAndReturnsHistory"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        click("NextButton");
        open(w.button, w.window);
        for (const int width : {0, 1200, 700, 1000}) {  // 0: as the window opened
            SCOPED_TRACE(width);
            if (width > 0)
                window->resize(width, 500);
            QApplication::processEvents();
            const QTableView* view = grid();
            const int last = view->model()->columnCount() - 1;
            // The right edge of the last column in viewport coordinates. In a viewport 700 wide it
            // may reach 702 at most and must lie beyond 630.
            const int right = view->columnViewportPosition(last) + view->columnWidth(last);
            // Within the cell's margin (each width is rounded), so a
            // right-aligned amount shows whole.
            EXPECT_LE(right, view->viewport()->width() + 2);
            // The grid is filled: the title takes what the others leave.
            EXPECT_GT(right, view->viewport()->width() * 9 / 10);
        }
    }
}

FOLIVAR_BOTH_ENGINES(SideWindows);

} // namespace

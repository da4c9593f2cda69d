// The stock-take window: single items, the date box, the file run, and the
// handheld exchange played by the fake link.
#include "stock_fixture.h"

#include "platform/handheld/fake_handheld.h"
#include "platform/handheld/handheld_table.h"
#include "shared/grid/date_box.h"
#include "stackhold/stock/stock_take.h"
#include "stackhold/stock/stock_take_window.h"
#include "support/date_typing.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace folivar;
using handheld::FakeHandheld;
using handheld::HandheldLink;

namespace {

// Differs from the fixture's today, 17 December 2026, so a copy stamped with it shows that the
// date came from the box or the table.
const QDate TakeDay(2026, 11, 30);

// Drives the real window through its named controls, with a fake handheld link in place of a
// device. Tests prepare the database and files, call open(), and then scan, click or synchronise.
class StockTakeWindow : public test::StockTest {
protected:
    // Points into the link that the window owns. It is valid only while that window exists, and
    // open() sets it anew.
    FakeHandheld* link = nullptr;
    std::unique_ptr<stock::StockTake> window;

    // Reads the library's stock-take date into the box, so a test must set WORKINGDAYS before
    // calling this. A second call replaces the earlier window, which is destroyed together with
    // its link.
    void open()
    {
        auto fake = std::make_unique<FakeHandheld>();
        // Taken before the move, since the local pointer is empty once the window owns the link.
        link = fake.get();
        window = std::make_unique<stock::StockTake>(std::move(fake), folder.path());
        window->show();
    }
    // Finds a child by object name and type. A name that does not exist, or has another type,
    // gives a null pointer, which the callers use without checking.
    template <typename T = QLineEdit>
    T* control(const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Replaces what is in the box and presses Return, as a barcode reader does at the end of a
    // code.
    void scan(const QString& text)
    {
        control("BarCode")->setText(text);
        QTest::keyClick(control("BarCode"), Qt::Key_Return);
    }
    void writeTakeFile(const QByteArray& content)
    {
        // Opened without text mode, so line ends and NUL bytes reach the file exactly as given.
        QFile file(folder.filePath(QStringLiteral("stocktake.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray resultsFile() const
    {
        QFile file(folder.filePath(QStringLiteral("StockTakeResults.TXT")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // Plays a synchronisation and waits until the completion line shows.
    void synchronise(int receiveResult = HandheldLink::Succeeded)
    {
        // Set up before the exchange starts, so that no status is missed.
        QSignalSpy spy(link, &HandheldLink::status);
        link->playSynchronisation(receiveResult);
        // Each wait lasts up to five seconds for a further status, and the loop ends at the
        // completion. If the statuses stop before that, the test fails instead of hanging.
        while (spy.wait(5000))
            if (spy.last().at(0).toInt() == HandheldLink::SyncComplete)
                return;
        FAIL() << "no completion";
    }
};

} // namespace

TEST_P(StockTakeWindow, TheDateBoxShowsTheLibrarysStockTakeDateOrNothing)
{
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = ?"), {TakeDay});
    open();
    EXPECT_EQ(control("StockTakeDate")->text(), DateBox::shown(TakeDay));
    EXPECT_EQ(stock::readStockTakeDate(control("StockTakeDate")->text()), TakeDay);
    // Opening sets the creator first and then enables the link, and makes no other call on it.
    EXPECT_EQ(link->calls(), (QStringList{QStringLiteral("creator QTK7"), QStringLiteral("enabled")}));
    EXPECT_FALSE(control<QGroupBox>("Frame1")->isVisible());
    window->close();
    // Closing only hides the window here, as the fixture still holds it; that is why the link can
    // still be asked.
    EXPECT_FALSE(link->enabled());

    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = NULL"));
    open();
    // Without a library date the box stays empty, with neither a message nor today's date put in.
    EXPECT_EQ(control("StockTakeDate")->text(), QString());
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(StockTakeWindow, ASingleItemIsFoundByBarcodeBeforeAccessionNumber)
{
    addTitle(QStringLiteral("00000001"));
    addTitle(QStringLiteral("00000002"));
    // X1 is this copy's barcode and also the accession number of the next one, so a single scan
    // could mean either.
    addCopy(QStringLiteral("A0"), QStringLiteral("00000001"), QStringLiteral("X1"));  // first by AccNo either way
    addCopy(QStringLiteral("X1"), QStringLiteral("00000002"), QStringLiteral("B9"));
    addCopy(QStringLiteral("N1"), QStringLiteral("00000099"));  // a copy whose title is gone
    open();
    control("StockTakeDate")->setText(DateBox::shown(TakeDay));

    scan(QStringLiteral("X1"));
    // The barcode wins: A0 is stamped and its title shown, the copy numbered X1 is left alone, and
    // the entry box is emptied for the next item.
    EXPECT_EQ(stockTakeDate(QStringLiteral("A0")), TakeDay);
    EXPECT_FALSE(stockTakeDate(QStringLiteral("X1")).isValid());
    EXPECT_EQ(control("LastBarCode")->text(), QStringLiteral("X1"));
    EXPECT_EQ(control<QPlainTextEdit>("ISBD")->toPlainText(), QStringLiteral("Title of 00000001"));
    EXPECT_EQ(control("BarCode")->text(), QString());

    // The copy exists, but a single item also needs its title, so it is refused and the details of
    // the last item are cleared. The file run below is less strict.
    scan(QStringLiteral("N1"));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("No Such Item")});
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
    EXPECT_FALSE(stockTakeDate(QStringLiteral("N1")).isValid());
    EXPECT_EQ(control("LastBarCode")->text(), QString());
    EXPECT_EQ(control<QPlainTextEdit>("ISBD")->toPlainText(), QString());

    scan(QString());
    // Return in an empty box does nothing, so the message from before is still the only one.
    EXPECT_EQ(responder.messageTexts().size(), 1);
}

// The date box takes a date typed in any of its forms over the one shown;
// the next item is stamped with it.
TEST_P(StockTakeWindow, TheDateBoxTakesADateTypedAsTheLibrarianReadsIt)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET StockTakeDate = ?"), {TakeDay});
    open();
    // The three forms mean the same day. In 10/12/2026 the day comes first, so it is 10 December
    // and not 12 October.
    for (const char* typed : {"10 Dec 2026", "10/12/2026", "2026-12-10"}) {
        SCOPED_TRACE(typed);
        // Puts the old date back, so that each form has to replace it by itself.
        control<DateBox>("StockTakeDate")->setDate(TakeDay);
        test::typeIntoBox(control("StockTakeDate"), QLatin1String(typed));
        EXPECT_EQ(control("StockTakeDate")->text(), QStringLiteral("10 Dec 2026"));
        scan(QStringLiteral("A1"));
        EXPECT_EQ(stockTakeDate(QStringLiteral("A1")), QDate(2026, 12, 10));
        EXPECT_TRUE(responder.messageTexts().isEmpty());
    }
}

TEST_P(StockTakeWindow, NoDateInTheBoxStampsNothingAndKeepsTheItem)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    open();
    // Pressing Return in either box checks the date, so both ways have to give the same message.
    for (const char* box : {"BarCode", "StockTakeDate"}) {
        // Set again in each round, because the refusal puts today's date in the box.
        control("StockTakeDate")->setText(QStringLiteral("not a date"));
        if (QLatin1String(box) == QLatin1String("BarCode"))
            scan(QStringLiteral("A1"));
        else
            QTest::keyClick(control("StockTakeDate"), Qt::Key_Return);
        EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Please enter a valid date")) << box;
        EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(stock::readStockTakeDate(control("StockTakeDate")->text()), QDate(2026, 12, 17)) << box;
    }
    // The item stays in its box, so it can be entered again once the date is right.
    EXPECT_EQ(control("BarCode")->text(), QStringLiteral("A1"));
    EXPECT_FALSE(stockTakeDate(QStringLiteral("A1")).isValid());
    // A valid date is left as typed.
    control("StockTakeDate")->setText(DateBox::shown(TakeDay));
    // Forgets the refusals above, so that the check after it sees only what the valid date causes.
    responder.clear();
    QTest::keyClick(control("StockTakeDate"), Qt::Key_Return);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(StockTakeWindow, TheFileRunStampsWhatItFindsAndListsTheRest)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    addCopy(QStringLiteral("A2"), QStringLiteral("00000099"), QStringLiteral("B,2"));  // found though its title is gone
    // Four items: A1, the quoted B,2 whose comma belongs to the item, an empty line, and ZZ
    // without a line end.
    writeTakeFile("A1,\"B,2\"\r\n\r\nZZ");
    open();
    control("StockTakeDate")->setText(DateBox::shown(TakeDay));
    QTest::mouseClick(control<QPushButton>("SSCommand1(1)"), Qt::LeftButton);
    EXPECT_TRUE(control<QGroupBox>("Frame1")->isVisible());
    EXPECT_EQ(control("Text1")->text(), QStringLiteral("Closing File Stocktake.TXT"));
    // The empty line counts as an item that was not found, so 2 of the 4 are missing.
    EXPECT_EQ(control("Text2")->text(), QStringLiteral(" 4  items counted.  2 items not found"));
    // Each missing item is written in quotes on a line of its own, the empty one included.
    EXPECT_EQ(resultsFile(), QByteArray("\"\"\r\n\"ZZ\"\r\n"));
    EXPECT_EQ(stockTakeDate(QStringLiteral("A1")), TakeDay);
    EXPECT_EQ(stockTakeDate(QStringLiteral("A2")), TakeDay);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(StockTakeWindow, TheFileRunWithoutADateReportsEachFoundItem)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    addCopy(QStringLiteral("A2"), QStringLiteral("00000001"));
    writeTakeFile("A1\nnone\nA2\n");
    open();
    // Unlike a single scan, the file run does not stop to ask for a date. It reports each copy it
    // found but could not stamp, and goes on.
    control("StockTakeDate")->setText(QStringLiteral("x"));
    QTest::mouseClick(control<QPushButton>("SSCommand1(1)"), Qt::LeftButton);
    EXPECT_EQ(responder.messageTexts(), (QStringList{QStringLiteral("Bad Update to Stock Item A1"),
                                                      QStringLiteral("Bad Update to Stock Item A2")}));
    EXPECT_FALSE(stockTakeDate(QStringLiteral("A1")).isValid());
    // The failed updates are not counted as missing; only "none" is.
    EXPECT_EQ(control("Text2")->text(), QStringLiteral(" 3  items counted.  1 items not found"));
}

TEST_P(StockTakeWindow, AnItemHoldingANulIsABadItemAndTheRunGoesOn)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    // The length is given because a plain C string would end at the NUL. Nine bytes reach up to ZZ
    // and leave out the last line feed.
    writeTakeFile(QByteArray("A\0B\nA1\nZZ\n", 9));
    open();
    control("StockTakeDate")->setText(DateBox::shown(TakeDay));
    QTest::mouseClick(control<QPushButton>("SSCommand1(1)"), Qt::LeftButton);
    // The NUL is shown as its visible symbol, U+2400, which keeps the rest of the name readable in
    // the message.
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Bad Update to Stock Item A\u2400B")});
    EXPECT_EQ(stockTakeDate(QStringLiteral("A1")), TakeDay);
    // The bad item is among the 3 counted, but it is neither counted as missing nor listed in the
    // results file.
    EXPECT_EQ(control("Text2")->text(), QStringLiteral(" 3  items counted.  1 items not found"));
    EXPECT_EQ(resultsFile(), QByteArray("\"ZZ\"\r\n"));
}

TEST_P(StockTakeWindow, AMissingFileEndsTheRunBeforeAnything)
{
    open();
    QTest::mouseClick(control<QPushButton>("SSCommand1(1)"), Qt::LeftButton);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("File StockTake.TXT cannot be opened")});
    // The progress line still shows the opening step, so the run ended there.
    EXPECT_EQ(control("Text1")->text(), QStringLiteral("Opening File Stocktake.TXT"));
}

TEST_P(StockTakeWindow, AFailedReceiveAppliesNothing)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    const QString table = folder.filePath(QStringLiteral("data/FLV_ST.DBF"));
    // A table already lies in the data folder, so the test can tell whether a failed receive would
    // apply it anyway.
    ASSERT_TRUE(handheld::writeHandheldTable(table, {{{QStringLiteral("A1"), TakeDay}}, 10}));
    open();
    synchronise(0);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Cannot retrieve Data from Palm Pilot")});
    EXPECT_FALSE(stockTakeDate(QStringLiteral("A1")).isValid());
    EXPECT_EQ(handheld::readHandheldTable(table)->rows.size(), 1);
    // Nothing is sent back either, and the row stays in the table. The completion line still
    // appears, with both counts at zero.
    EXPECT_FALSE(link->calls().join(u'\n').contains(QStringLiteral("send ")));
    EXPECT_EQ(control("Text2")->text(), QStringLiteral("HotSync Complete: 0 updated.  0 not found."));
}

TEST_P(StockTakeWindow, DebugStagesComeInTheirOrder)
{
    addTitle(QStringLiteral("00000001"));
    addCopy(QStringLiteral("A1"), QStringLiteral("00000001"));
    // One row that is in stock and one that is not, so that both branches of the loop are passed.
    ASSERT_TRUE(handheld::writeHandheldTable(folder.filePath(QStringLiteral("data/FLV_ST.DBF")),
                                             {{{QStringLiteral("A1"), TakeDay}, {QStringLiteral("Q"), TakeDay}}, 10}));
    open();
    control<QCheckBox>("DBug")->setChecked(true);
    synchronise();
    // Stage 1 comes once, then stages 2 to 7 for each row. A1 is found and goes through 4b, 5 and
    // 6; Q is reported and goes through 4a straight to 7. Stages 8 to 10 follow once, after the
    // last row.
    const QStringList stages{"Stage 1", "Stage 2", "Stage 3", "Stage 4b", "Stage 5", "Stage 6", "Stage 7",
                             "Stage 2", "Stage 3", "Item Q cannot be found in stock.", "Stage 4a", "Stage 7",
                             "Stage 8", "Stage 9", "Stage 10"};
    EXPECT_EQ(responder.messageTexts(), stages);
    EXPECT_EQ(stockTakeDate(QStringLiteral("A1")), TakeDay);
}

TEST_P(StockTakeWindow, AnEmptyTableIsStillSentBack)
{
    const QString table = folder.filePath(QStringLiteral("data/FLV_ST.DBF"));
    // Writes a table without rows, which is a different case from having no table at all.
    ASSERT_TRUE(handheld::writeHandheldTable(table, {}));
    open();
    synchronise();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Data file was empty")});
    // The empty table gives a message but does not end the exchange; it is still sent to the
    // handheld.
    EXPECT_TRUE(link->calls().contains(QStringLiteral("send ") + table));
}

FOLIVAR_BOTH_ENGINES(StockTakeWindow);

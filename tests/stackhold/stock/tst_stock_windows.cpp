/*
 * Drives the stock control and serials windows through their widgets and grid model, then checks
 * the stored rows with SQL and the messages the scripted responder kept. A test typically types a
 * number into the key box to load a title, then acts on a button, a cell or a box. The fixture
 * seeds two titles and one copy, A1 with barcode B1, and the row counts and row numbers expected
 * below rest on that seed. Answers to questions have to be queued before the action that asks
 * them, because the action runs to its end inside the call.
 */
#include "stock_fixture.h"

#include "../fastcat/scripted_record_dialogs.h"
#include "shared/grid/code_combo_box.h"
#include "shared/search_engine.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "stackhold/stock/register_stock_windows.h"
#include "stackhold/stock/serials_window.h"
#include "stackhold/stock/stock_control_window.h"
#include "shared/grid/date_box.h"
#include "support/date_typing.h"
#include "support/refuse_statements.h"
#include "support/report_pdf.h"

#include "platform/report/report_form.h"

#include <functional>

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace folivar::test {
namespace {

using shell::MDIParent;
using stock::StockControl;

class StockWindows : public StockTest {
protected:
    // Borrowed from the services last built by services(): null before the first call, pointed
    // elsewhere by the next one, and usable only while the window that received the dialogs keeps
    // them.
    ScriptedRecordDialogs* recordDialogs = nullptr;

    void SetUp() override
    {
        // The base goes first because the rows added below need its database. Title 00000001 gets
        // a copy and 00000123 none, so tests have both a title that fills the grid and one that
        // loads with no rows.
        StockTest::SetUp();
        g().gLocation = QStringLiteral("MAIN");
        addTitle(QStringLiteral("00000001"));
        addTitle(QStringLiteral("00000123"));
        addCopy(QStringLiteral("A1"), QStringLiteral("00000001"), QStringLiteral("B1"));
    }
    void TearDown() override
    {
        // The registry is not part of the fixture, so names registered by one test would otherwise
        // still be known in the next.
        shell::clearRegistry();
        StockTest::TearDown();
    }
    stock::StockWindowServices services()
    {
        // The raw pointer is taken before the move, since the local is empty afterwards.
        auto dialogs = std::make_unique<ScriptedRecordDialogs>();
        recordDialogs = dialogs.get();
        return {std::move(dialogs), [] { return false; }};
    }
    // The caller owns the window, and as a local of the test it is gone before TearDown() runs.
    // Each call builds new services, so recordDialogs belongs to the latest window.
    std::unique_ptr<StockControl> stockWindow(StockControl::Variant variant = StockControl::Variant::Stock)
    {
        auto window = std::make_unique<StockControl>(variant, services());
        window->show();
        return window;
    }
    // Looks at any depth below the window. T may be a base of the real type, which is how a
    // DateBox is found as a QLineEdit. A miss is recorded with the name looked for, and null is
    // returned.
    template <typename T>
    static T* child(QWidget& window, const char* name)
    {
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The viewer is a top-level window, so it is sought among the application's windows and not
    // below the stock window. Hidden ones are passed over, because a closed viewer can still exist
    // under the same name.
    static QWidget* openViewer()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("ReportForm") && w->isVisible())
                return w;
        return nullptr;
    }
    // Needs the pdftotext program on the path; the last "-" sends its text to standard output. If
    // the program cannot start, the result is an empty string, which a check for missing text
    // would accept, so pair such a check with one for text that must be there.
    static QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The text replaces what the box held, and Return starts the lookup. The lookup is finished
    // when keyClick comes back, so callers check the result at once.
    static void typeKey(QWidget& window, const QString& text)
    {
        auto* key = child<QLineEdit>(window, "Text1(0)");
        key->setFocus();
        key->setText(text);
        QTest::keyClick(key, Qt::Key_Return);
    }
};

TEST_P(StockWindows, EachOpensByItsNameWithItsCaptionAndToolbar)
{
    // openWindow() finds a window by its registered name, so the registration comes first.
    stock::registerStockWindows();
    MDIParent main;
    main.show();
    const struct {
        const char* name;
        bool preview, print, separator;
    } cases[] = {
        {"StockControl", false, true, false},
        {"Serials", true, true, true},
        {"ILLStockControl", false, true, false},
    };
    for (const auto& c : cases) {
        // Both are switched on before each opening, so a button found hidden was hidden by the
        // window just opened. Preview is not reset: it has to go from hidden to shown for Serials
        // and back to hidden for the last case.
        main.setButtonVisible(MDIParent::Print, true);
        main.setButtonVisible(6, true);
        QWidget* window = main.openWindow(QLatin1String(c.name));
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.name == std::string("Serials") ? "Serials" : "Stock Control"));
        EXPECT_EQ(main.isButtonVisible(MDIParent::Preview), c.preview) << c.name;
        EXPECT_EQ(main.isButtonVisible(MDIParent::Print), c.print) << c.name;
        EXPECT_EQ(main.isButtonVisible(6), c.separator) << c.name;
    }
    EXPECT_TRUE(main.isButtonVisible(MDIParent::Find));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(StockWindows, KeyBoxLoadsTheTitleOrPutsThePreviousTextBack)
{
    auto window = stockWindow();
    // A copy's barcode works as a key too: B1 belongs to copy A1, and the box ends up with the
    // number of that copy's title.
    typeKey(*window, QStringLiteral("B1"));
    EXPECT_EQ(child<QLineEdit>(*window, "Text1(0)")->text(), QStringLiteral("00000001"));
    EXPECT_EQ(window->model().dataRowCount(), 1);
    EXPECT_TRUE(child<QPushButton>(*window, "SSCommand2(2)")->isEnabled());
    // Padded to eight digits, 123 finds the seeded title. It has no copies, so zero rows here is a
    // successful load, not a refusal.
    typeKey(*window, QStringLiteral("123"));
    EXPECT_EQ(child<QLineEdit>(*window, "Text1(0)")->text(), QStringLiteral("00000123"));
    EXPECT_EQ(window->model().dataRowCount(), 0);
    // No title has this number. The box returns to 00000123, but that title is not loaded again:
    // its text stays empty and the button stays disabled.
    typeKey(*window, QStringLiteral("999"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("This BRN does not exist"));
    EXPECT_EQ(child<QLineEdit>(*window, "Text1(0)")->text(), QStringLiteral("00000123"));
    EXPECT_TRUE(child<QPlainTextEdit>(*window, "Text2")->toPlainText().isEmpty());
    EXPECT_FALSE(child<QPushButton>(*window, "SSCommand2(2)")->isEnabled());
}

TEST_P(StockWindows, AddPutsTheCursorInTheNewCopysBarcode)
{
    // The counter supplies the part after the slash, so 57 becomes 2026/57.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextAccNo = 57"));
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("1"));
    child<QPushButton>(*window, "SSCommand2(4)")->click();
    // Column 2 is the barcode; column 1 is the accession number. The row is taken from the cursor,
    // so the test does not assume where the new copy is placed.
    const QModelIndex at = window->grid()->currentIndex();
    EXPECT_EQ(at.column(), 2);
    EXPECT_EQ(window->model().value(at.row(), QStringLiteral("AccNo")).toString(), QStringLiteral("2026/57"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(StockWindows, GridEditsRunTheSaveRulesAndShowARefusal)
{
    addCopy(QStringLiteral("A2"), QStringLiteral("00000001"));
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("00000001"));
    EditableGridModel& m = window->model();
    // The title now has two copies, so the row is looked up by accession number and not assumed.
    const int a2 = m.findFirst({{QStringLiteral("AccNo"), QStringLiteral("A2")}});
    // A barcode in use brings a notice, not a refusal: the edit is accepted, and the query below
    // finds B1 stored on A2 although A1 has it as well.
    EXPECT_TRUE(m.setData(m.index(a2, 2), QStringLiteral("B1")));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("The barcode B1 has already been used"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);
    // Storing a shelf mark also derives ShelfSort, here with a space between the letters and the
    // number: QA76.9 D3 becomes QA 76.9 D3.
    EXPECT_TRUE(m.setData(m.index(a2, 3), QStringLiteral("QA76.9 D3")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ShelfSort FROM STOCK WHERE AccNo = 'A2'")).toString(),
              QStringLiteral("QA 76.9 D3"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BarCode FROM STOCK WHERE AccNo = 'A2'")).toString(),
              QStringLiteral("B1"));
    // The barcode notice has to go, as the next step counts messages.
    responder.clear();
    // setData() returns true even though the database turns the row down. The refusal shows in the
    // single message and in A2 still being there under its old number.
    EXPECT_TRUE(m.setData(m.index(a2, 1), QStringLiteral("A1")));  // a duplicate accession number
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_FALSE(responder.lastMessage().text.isEmpty());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE AccNo = 'A2'")).toInt(), 1);
}

TEST_P(StockWindows, TheBoxesUnderTheGridShowDatesAndAmountsAsTheGridDoesAndStoreWhatIsTyped)
{
    // The price has one decimal in the database, so 38.60 in the box proves that the amount was
    // formatted on its way there.
    db::execute(db, QStringLiteral("UPDATE STOCK SET StockDate = ?, Price = 38.6 WHERE AccNo = 'A1'"),
                {QDateTime(QDate(2026, 2, 20), QTime(0, 0))});
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("00000001"));
    EditableGridModel& m = window->model();
    const int a1 = m.findFirst({{QStringLiteral("AccNo"), QStringLiteral("A1")}});
    // Reads the grid's own display text, so the date box is compared with the grid and not with a
    // format fixed in the test.
    auto shown = [&](const char* field) {
        return m.index(a1, m.fieldIndex(QLatin1String(field))).data(Qt::DisplayRole).toString();
    };
    auto* date = child<QLineEdit>(*window, "Text7");
    auto* price = child<QLineEdit>(*window, "Text3(0)");
    EXPECT_EQ(date->text(), shown("StockDate"));
    EXPECT_EQ(price->text(), QStringLiteral("38.60"));

    // Leaving a typed box commits that box alone.
    date->setText(QStringLiteral("21 Feb 2026"));
    // The mapper writes a box to the model when its delegate emits commitData. setText() does not
    // cause that, so the signal is emitted here for the date box.
    emit window->findChild<QDataWidgetMapper*>()->itemDelegate()->commitData(date);
    EXPECT_EQ(responder.messageTexts(), QStringList());
    // Stores the row now, so the queries below do not depend on when the model would have done so
    // by itself.
    m.storeRow(a1);
    EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT StockDate FROM STOCK WHERE AccNo = 'A1'"))),
              QDate(2026, 2, 21));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Price FROM STOCK WHERE AccNo = 'A1'")).toDouble(), 38.6);
}

// The grid's "Date" and the boxes "Stock Date" and "Starting Date" take a
// date typed in any of its forms over the one shown (a stock date's time of
// day goes with the old date), and refuse anything else once by their own
// caption, the copy keeping its dates.
TEST_P(StockWindows, TheCopysDatesTakeATypedDateAndRefuseAnythingElseByTheirCaption)
{
    // The time is deliberately not midnight. Typing 15/06/2029 over 21 Feb 2026 20:29 has to store
    // 15 Jun 2029 00:00, and a time carried over from the old value would show.
    const QDateTime stamped(QDate(2026, 2, 21), QTime(20, 29));
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("00000001"));
    EditableGridModel& m = window->model();
    // The title has a single copy, so row 0 remains its row through every refresh below.
    const QModelIndex dateCell = m.index(0, m.fieldIndex(QStringLiteral("StockDate")));
    // Here `where` is the caption a refusal must name, `field` the column read back, and `type`
    // the way the text is entered. "Date" and "Stock Date" reach the same column by different
    // routes.
    const struct {
        const char* where;
        const char* field;
        std::function<void(const QString&)> type;
    } places[] = {
        {"Date", "StockDate",
         [&](const QString& typed) { typeIntoCell(window->grid(), dateCell, typed, CellEntry::KeyOnCell); }},
        {"Stock Date", "StockDate", [&](const QString& typed) { typeIntoBox(child<QLineEdit>(*window, "Text7"), typed); }},
        {"Starting Date", "ChannelStart",
         [&](const QString& typed) { typeIntoBox(child<QLineEdit>(*window, "Text6"), typed); }},
    };
    for (const auto& place : places)
        for (const char* typed : {"15 Jun 2029", "15/06/2029", "2029-06-15", "31/02/2027"}) {
            SCOPED_TRACE(testing::Message() << place.where << ", " << typed);
            // Each of the twelve runs starts from the same stored dates. They are written straight
            // to the table, so the window has to be refreshed before it knows them.
            db::execute(db, QStringLiteral("UPDATE STOCK SET StockDate = ?, ChannelStart = ? WHERE AccNo = 'A1'"),
                        {stamped, stamped.date()});
            window->refresh();
            // Puts the cursor back on the copy after the refresh, on the accession number and not
            // on the date, so that every run starts from the same cell.
            window->grid()->setCurrentIndex(m.index(0, 1));
            responder.clear();
            place.type(QString::fromLatin1(typed));
            const QVariant stored =
                db::scalar(db, QStringLiteral("SELECT %1 FROM STOCK WHERE AccNo = 'A1'").arg(QLatin1String(place.field)));
            // This text has the form of a date, but February has no day 31, so it must be refused
            // and not rolled over into March.
            if (QLatin1String(typed) == QLatin1String("31/02/2027")) {
                // Comparing the whole list also proves that the refusal is given once.
                EXPECT_EQ(responder.messageTexts(),
                          QStringList{DateBox::notADate(QLatin1String(place.where), QLatin1String(typed))});
                // Only the day is compared, because ChannelStart was set without a time while
                // StockDate has one.
                EXPECT_EQ(db::readDateTime(stored).date(), stamped.date());
                EXPECT_EQ(child<QLineEdit>(*window, "Text7")->text(), QStringLiteral("21 Feb 2026"));
            } else {
                EXPECT_TRUE(responder.messageTexts().isEmpty());
                EXPECT_EQ(db::readDateTime(stored), QDateTime(QDate(2029, 6, 15), QTime(0, 0)));
            }
        }
    EXPECT_EQ(qobject_cast<DateBox*>(child<QLineEdit>(*window, "Text4")), nullptr);  // "Last Stock Take" is only shown
}

TEST_P(StockWindows, HeadersAndColumnBordersChangeNothing)
{
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("1"));
    QHeaderView* header = window->grid()->horizontalHeader();
    const int width = header->sectionSize(3);
    // The resize is made through the header itself, not with the mouse, and even then the column
    // keeps its width.
    header->resizeSection(3, width + 80);
    EXPECT_EQ(header->sectionSize(3), width);
    const QString statement = window->model().statement();
    // The middle of the column is well away from its borders, so the click counts as one on the
    // header's section. It goes to the viewport, which is where a header view receives its mouse
    // events.
    const int x = header->sectionViewportPosition(3) + width / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    // Sorting by the clicked column would need another statement, so the same text means that
    // nothing was sorted.
    EXPECT_EQ(window->model().statement(), statement);
}

TEST_P(StockWindows, DeleteGuardsOpenLoansAndAuditsTheCopy)
{
    // Without a DateReturned the loan counts as open.
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, DateIssued) VALUES ('M1', 'A1', ?)"),
                {clock.now()});
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("1"));
    // The question comes before the loan check, so a Yes is needed even for a delete that is then
    // refused.
    responder.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(window->model().deleteRow(0));
    EXPECT_EQ(responder.messages().at(0).text, QStringLiteral("Delete Acc/No :A1"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("This item is still on issue"));

    // With the loan closed, only the audit can stop the next attempt.
    db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = ?"), {clock.now()});
    // Makes the insert into the audit table fail. The delete must then be given up, because a copy
    // may not vanish without its audit row.
    refuseStatements(db, Statement::Insert, QStringLiteral("STOCKAUDIT"));
    responder.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(window->model().deleteRow(0));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the STOCK Table\n")));
    allowStatements(db, Statement::Insert, QStringLiteral("STOCKAUDIT"));

    responder.answer(dialogs::Answer::Yes);
    // This works only if the copy survived both refusals. The single audit row below shows that
    // the failed attempt left none behind.
    EXPECT_TRUE(window->model().deleteRow(0));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Stock Transferred to Stock Audit File"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM STOCKAUDIT WHERE AccNo = 'A1'")).toInt(), 1);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM STOCK")).toInt(), 0);
}

// A handed number is padded; a title without copies is offered its first
// copy, and a number that names no title is told and offered nothing.
TEST_P(StockWindows, ActivationLoadsTheHandedTitleAndOffersACopyOnlyForATitleWithoutCopies)
{
    auto window = stockWindow();
    // The title number is handed over in this global. activated() empties it after use, so that a
    // later activation does not load the same title again.
    g().gCurrentBRN = QStringLiteral("1");
    window->activated();
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(child<QLineEdit>(*window, "Text1(0)")->text(), QStringLiteral("00000001"));
    EXPECT_EQ(window->model().dataRowCount(), 1);
    EXPECT_TRUE(g().gCurrentBRN.isEmpty());

    g().gCurrentBRN = QStringLiteral("123");
    // The entry for the new-copy dialog is queued beforehand, since the dialog is asked for and
    // answered inside activated().
    recordDialogs->accessions.push_back(ScriptedRecordDialogs::Accession{QStringLiteral("N1"), QStringLiteral("N1")});
    responder.answer(dialogs::Answer::Yes);
    window->activated();
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("Stock with BRN 00000123 could not be loaded\nWould you like to create stock "
                                         "for this publication ?")});
    // One proposed number stands for one opening of the dialog. The count is still 1 after the
    // unknown title further down, which shows that no second copy was offered.
    EXPECT_EQ(recordDialogs->proposedAccNos.size(), 1);
    EXPECT_EQ(window->model().dataRowCount(), 1);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = 'N1'")).toString(), QStringLiteral("00000123"));
    EXPECT_TRUE(g().gCurrentBRN.isEmpty());

    responder.clear();
    g().gCurrentBRN = QStringLiteral("777");
    window->activated();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("This BRN does not exist")});
    EXPECT_EQ(recordDialogs->proposedAccNos.size(), 1);  // no new-copy dialog
    // The pattern catches the number padded or unpadded, so a copy stored in either form would be
    // found.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM STOCK WHERE BRN LIKE '%777'")).toInt(), 0);
    EXPECT_TRUE(g().gCurrentBRN.isEmpty());
}

// The boxes under the grid show no copy once no title is loaded.
TEST_P(StockWindows, NoCopyIsShownUnderTheGridAfterAFailedLoadOrNext)
{
    // The boxes need something to show first; otherwise finding them empty later would prove
    // nothing.
    db::execute(db, QStringLiteral("UPDATE STOCK SET StockDate = ?, Price = 38.6, Status = '0', Channel = 'C' WHERE AccNo = 'A1'"),
                {QDateTime(QDate(2026, 2, 20), QTime(0, 0))});
    auto window = stockWindow();
    const char* boxes[] = {"Text7", "Text3(0)", "Text5"};
    // Two ways to end up without a title: a number that is not found, and the button for the next
    // one. Each round loads the title again before leaving it.
    const std::function<void()> leave[] = {[&] { typeKey(*window, QStringLiteral("999")); },
                                           [&] { child<QPushButton>(*window, "SSCommand2(3)")->click(); }};
    for (const auto& away : leave) {
        typeKey(*window, QStringLiteral("00000001"));
        for (const char* box : boxes)
            ASSERT_FALSE(child<QLineEdit>(*window, box)->text().isEmpty()) << box;
        away();
        for (const char* box : boxes)
            EXPECT_TRUE(child<QLineEdit>(*window, box)->text().isEmpty()) << box;
        EXPECT_EQ(child<CodeComboBox>(*window, "DBCombo1")->currentIndex(), -1);
        EXPECT_EQ(window->model().dataRowCount(), 0);
    }
    // Emptying the boxes must not be written back to the copy that was shown in them.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Channel FROM STOCK WHERE AccNo = 'A1'")).toString(), QStringLiteral("C"));
}

TEST_P(StockWindows, DistributeAndHistoryOpenTheViewerOnTheCurrentCopy)
{
    // There is no WHERE, so this has to run while A1 is the only copy. The quote in the new number
    // A'1 shows whether it is escaped on its way into the report.
    db::execute(db, QStringLiteral("UPDATE STOCK SET AccNo = 'A''1', Channel = 'CH1'"));
    // Shares both title and channel with the first copy, so a report selecting by either of those
    // would list Z9 too.
    addCopy(QStringLiteral("Z9"), QStringLiteral("00000001"));
    db::execute(db, QStringLiteral("UPDATE STOCK SET Channel = 'CH1' WHERE AccNo = 'Z9'"));
    db::execute(db, QStringLiteral("INSERT INTO MEMDISTRIBUTION (MemberNo, Channel, Priority, Days) VALUES ('M1', 'CH1', 1, 7)"));
    // The reports get their database from this function, not from the window, so it is set before
    // a viewer opens.
    report::setReportDatabase([] { return g().gDB; });
    auto window = stockWindow();
    typeKey(*window, QStringLiteral("1"));
    const struct {
        const char* button;
        QString caption;
    } cases[] = {{"SSCommand2(2)", QStringLiteral("Distribution Lists")},
                 {"SSCommand2(5)", QStringLiteral("reports/I&RAccNorIssuesDetails.rpt")}};
    for (const auto& c : cases) {
        child<QPushButton>(*window, c.button)->click();
        QWidget* viewer = openViewer();
        ASSERT_NE(viewer, nullptr) << responder.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(viewer->windowTitle(), c.caption);
        // Made a std::string so that the text is compared and not the pointers. Only the
        // distribution list is read as a PDF; for the history the caption is enough.
        if (c.button == std::string("SSCommand2(2)")) {
            const QString text = pdfText(test::savePdfInto(*report::ReportForm::current(), folder.path()));
            EXPECT_TRUE(text.contains(QStringLiteral("A'1"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Z9"))) << text.toStdString();
        }
        viewer->close();
        // Closing may leave the viewer's deletion for later. Running it here keeps openViewer()
        // from meeting the old viewer in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(StockWindows, TheInterLibraryLoanVariantEditsTheLocation)
{
    // Inserted as MAIN, BR1 but expected as BR1, MAIN, so the list has to sort by code. The rows
    // must exist before the window fills it.
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Description) VALUES ('MAIN', 'Main'), ('BR1', 'Branch')"));
    auto window = stockWindow(StockControl::Variant::InterLibraryLoan);
    auto* list = child<CodeComboBox>(*window, "DBCombo1");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("BR1"), QStringLiteral("MAIN")}));
    QStringList buttons;
    // The captions are compared as a whole list, so an extra button or a changed order fails as
    // well as a missing one.
    for (QPushButton* b : window->buttonPanel()->findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Find"), QStringLiteral("E&xit"), QStringLiteral("&Next"),
                                    QStringLiteral("&History")}));
}

TEST_P(StockWindows, SerialsCreatesTheSubscriptionAndChecksIssuesIn)
{
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextAccNo = 500"));
    stock::Serials window(services());
    window.show();
    EXPECT_FALSE(child<QPushButton>(window, "SSCommand2(4)")->isEnabled());
    // The title has no subscription yet, so entering its number creates one. Its first date is 17
    // Dec 2026 and the next issue is due a month later.
    typeKey(window, QStringLiteral("123"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Serial Record Added"));
    EXPECT_EQ(child<QLineEdit>(window, "Text3(4)")->text(), QStringLiteral("1"));
    // Date boxes show dates as the grids do.
    EXPECT_EQ(child<QLineEdit>(window, "Text3(0)")->text(), QStringLiteral("17 Dec 2026"));
    EXPECT_EQ(child<QLineEdit>(window, "Text3(2)")->text(), QStringLiteral("17 Jan 2027"));
    child<QPushButton>(window, "SSCommand2(2)")->click();
    child<QPushButton>(window, "SSCommand2(4)")->click();
    ASSERT_EQ(window.model().dataRowCount(), 2);
    // The two clicks took 500 and then 501 from the counter. They also moved the next issue on by
    // two months, from 17 Jan to 17 Mar 2027.
    EXPECT_EQ(window.model().value(0, QStringLiteral("AccNo")).toString(), QStringLiteral("501"));  // latest first
    EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT NextIssue FROM SERIALS"))), QDate(2027, 3, 17));

    responder.clear();
    EditableGridModel& m = window.model();
    // Row 0 has to be current before the edit, because it is the move to row 1 that stores it and
    // brings the refusal.
    m.setCurrentRow(0);
    m.setData(m.index(0, 1), QStringLiteral("500"));  // a duplicate, stored when the row is left
    m.setCurrentRow(1);
    ASSERT_FALSE(responder.messages().isEmpty());
    EXPECT_EQ(responder.lastMessage().text,
              QStringLiteral("Please check that the Sequence Number is unique.\rCheck that Shelf is not blank"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
}

} // namespace

// TEST_P bodies run only through an instantiation, so without this line none of the tests above
// would be run.
FOLIVAR_BOTH_ENGINES(StockWindows);

} // namespace folivar::test

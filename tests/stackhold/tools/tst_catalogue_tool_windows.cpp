/*
 * Drives the catalogue tool windows as a user would, finding their controls by object name, and
 * then compares the boxes, the messages shown and the database rows. Scripted responders stand in
 * for message boxes and search windows, so what a click will need has to be queued before that
 * click. The first fixture builds windows directly on a test database; the second starts the whole
 * program and opens them from its menu.
 */
#include "catalogue_tools_fixture.h"

#include "../support_frame.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "../../search/scripted_search_windows.h"
#include "search/engine/engine.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/derived_data.h"
#include "shared/isbd.h"
#include "shared/program_values.h"
#include "stackhold/shell/window_registry.h"
#include "stackhold/tools/windows/register_tool_windows.h"
#include "stackhold/tools/windows/tool_dup_brns.h"
#include "stackhold/tools/windows/tool_update_brns.h"
#include "stackhold/tools/windows/tool_update_shelf.h"
#include "stackhold/tools/windows/update_barcodes.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace folivar;
using test::brnOf;

namespace {

// The order of the members matters: db refers into fixture, so fixture has to be built first and
// destroyed last.
class CatalogueToolWindows : public ::testing::TestWithParam<db::Engine> {
protected:
    test::TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;

    // The tool windows are built without a database argument, so the program-wide one has to be
    // set before a test creates a window.
    void SetUp() override { g().gDB = db; }

    // Looks a control up by its whole object name; in "Text1(0)" the brackets are part of the
    // name.
    template <typename T>
    static T* control(QWidget& window, const char* name)
    {
        // ASSERT_NE cannot stand in a function that returns a value, so a missing control is
        // reported by name here, before the caller uses the pointer.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget& window, const char* name) { return control<QLineEdit>(window, name)->text(); }
    static void click(QWidget& window, const char* name)
    {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    // Replaces the text and then presses Return, which is what makes the window act on it. Tests
    // that want a box filled without that step call setText themselves.
    static void type(QWidget& window, const char* name, const QString& typed)
    {
        QLineEdit* box = control<QLineEdit>(window, name);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Gives bare records their description and index rows. Both are derived from the record's
    // fields, so call it after the last change to CAT, or the windows show the old title.
    void describe(int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            UpdateRecordDescription(db, brnOf(i));
            RebuildSearchIndex(db, brnOf(i));
        }
    }
};

} // namespace

TEST_P(CatalogueToolWindows, TheToolsPageOpensTheRealWindows)
{
    ProgramSearch search;
    // The registry is reached through free functions and outlives a test, so it is emptied first,
    // to be sure that the windows found below come from registerToolWindows, and again at the end.
    shell::clearRegistry();
    tools::registerToolWindows();
    const struct {
        const char* name;
        shell::WindowKind kind;
    } windows[] = {{"ToolDupBRNs", shell::WindowKind::Child},
                   {"ToolUpdateBRNs", shell::WindowKind::Separate},
                   {"UpdateBarCodes", shell::WindowKind::Separate},
                   {"ToolUpdateShelf", shell::WindowKind::Separate}};
    for (const auto& w : windows) {
        // The caller owns the created window; the pointer deletes it at the end of each round.
        std::unique_ptr<QWidget> window(shell::createWindow(QString::fromLatin1(w.name)));
        ASSERT_NE(window, nullptr) << w.name;
        EXPECT_EQ(window->objectName(), QString::fromLatin1(w.name));
        EXPECT_EQ(shell::windowKind(QString::fromLatin1(w.name)), w.kind);
    }
    shell::clearRegistry();
}

TEST_P(CatalogueToolWindows, UpdateBRNsPadsStopsAndResumes)
{
    test::addBareRecords(db, 1, 10);
    tools::ToolUpdateBRNs window;
    window.show();
    // The progress box appears with the first run; the boxes above it keep
    // their place, and no empty room waits for it before.
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::endsAtItsLastControl(&window));
    // Kept to compare after the first run, when the progress box has become visible.
    const QPoint startingBoxAt = control<QLineEdit>(window, "Text1")->pos();
    // Stops the run from inside: the signal arrives while the run is showing record 3, so the
    // click on Command2 lands in the middle of it. It has to be connected before Command1 is
    // clicked, because that click returns only when the run has ended.
    QObject::connect(control<QLineEdit>(window, "Text3"), &QLineEdit::textChanged, [&](const QString& shown) {
        if (shown == brnOf(3))
            click(window, "Command2");
    });
    control<QLineEdit>(window, "Text1")->setText(QStringLiteral("1"));
    control<QLineEdit>(window, "Text2")->setText(QStringLiteral("10"));
    click(window, "Command1");
    // The stop lets record 3 finish: records 1 to 3 are indexed and the starting box moves on to
    // 4, so another click on Command1 resumes there. The end stays 10, now padded.
    EXPECT_EQ(text(window, "Text1"), brnOf(4));
    EXPECT_EQ(text(window, "Text2"), brnOf(10));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Processing Stopped")});
    EXPECT_EQ(test::indexedRecords(db), (QStringList{brnOf(1), brnOf(2), brnOf(3)}));
    // During a run Command2 stops the work and leaves the window open; the click at the end of the
    // test, with no run going on, closes it.
    EXPECT_TRUE(window.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(control<QLineEdit>(window, "Text3")->isVisible());
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->pos(), startingBoxAt);
    EXPECT_TRUE(test::endsAtItsLastControl(&window));

    responder.clear();
    // The second run covers 4 to 10, so the handler's record 3 does not come up again and nothing
    // stops it. Its seven records and the three from before make the ten indexed ones.
    click(window, "Command1");
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Completed")});
    EXPECT_EQ(test::indexedRecords(db).size(), 10);
    click(window, "Command2");
    EXPECT_FALSE(window.isVisible());
}

TEST_P(CatalogueToolWindows, MergeWindowFindsPairsAndMergesThem)
{
    test::addBareRecords(db, 1, 4);
    // Records 2 and 4 now share a title while 1 and 3 keep their own, which leaves exactly one
    // pair to find. The change comes before describe so that the descriptions carry it.
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'Twice told' WHERE BRN IN ('00000002', '00000004')"));
    describe(1, 4);
    // A copy on the record that will be merged away, to show where the merge takes it.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES ('C4', '00000004')"));
    test::ScriptedSearchWindows searchWindows;
    cSearchEngine engine(searchWindows);
    tools::ToolDupBRNs window(engine);
    window.show();

    // The number is padded in the box even though no such record exists, and the message names the
    // padded form.
    type(window, "Text1(0)", QStringLiteral("123"));
    EXPECT_EQ(text(window, "Text1(0)"), QStringLiteral("00000123"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Cannot find BRN 00000123"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);

    responder.clear();
    click(window, "SSCommand1(2)");
    EXPECT_EQ(text(window, "Text1(0)"), brnOf(2));
    EXPECT_EQ(text(window, "Text1(1)"), brnOf(4));
    EXPECT_EQ(control<QPlainTextEdit>(window, "Text2(1)")->toPlainText().trimmed(), QStringLiteral("Twice told"));
    // The pair 2 and 4 is the only one, so there is no further one to show.
    click(window, "SSCommand1(3)");
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("No Duplicates Found")});

    // "4" and "00000004" name one record once padded.
    control<QLineEdit>(window, "Text1(0)")->setText(QStringLiteral("4"));
    control<QLineEdit>(window, "Text1(1)")->setText(brnOf(4));
    responder.clear();
    // The answer is ready in case the window asks its question after all: if the two spellings
    // were taken for different records, the merge would go ahead instead of being refused.
    responder.answer(dialogs::Answer::Ok);
    click(window, "SSCommand1(1)");
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Please select two different BRNs"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = 'C4'")).toString(), brnOf(4));

    // Filled without pressing Return, so the boxes still hold "2" and "4" at the click and the
    // padding has to come from the merge itself.
    control<QLineEdit>(window, "Text1(0)")->setText(QStringLiteral("2"));
    control<QLineEdit>(window, "Text1(1)")->setText(QStringLiteral("4"));
    responder.clear();
    responder.answer(dialogs::Answer::Ok);
    click(window, "SSCommand1(1)");
    // The question names both records, padded as the merge takes them.
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{QStringLiteral("Are you sure?\rMaster BRN 00000002 Twice told\rSecondary BRN 00000004 Twice told"),
                           QStringLiteral("Merge Completed")}));
    // Cancel is the default, so a stray Return on the question does not merge.
    EXPECT_EQ(dialogs::defaultAnswer(responder.messages().first()), dialogs::Answer::Cancel);
    // The copy has moved to the master, the secondary record is gone, and its box is empty so that
    // it no longer names a deleted record.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = 'C4'")).toString(), brnOf(2));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM PUBS WHERE BRN = '00000004'")).toInt(), 0);
    EXPECT_EQ(text(window, "Text1(1)"), QString());
}

TEST_P(CatalogueToolWindows, MergeWindowTakesBothRecordsFromTheCatalogueSearch)
{
    test::addBareRecords(db, 1, 3);
    describe(1, 3);
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES ('C3', '00000003')"));
    test::ScriptedSearchWindows searchWindows;
    cSearchEngine engine(searchWindows);
    engine.seField = 12;  // an authority field: the master's search starts a new catalogue request
    tools::ToolDupBRNs window(engine);
    window.show();

    // One request but, over the whole test, several picks: a second request window would show up
    // in requestsShown.
    searchWindows.requests.push_back(test::searchFor(QStringLiteral("heron"), 1));
    searchWindows.results.push_back(test::pick(QStringLiteral("B00000001")));
    click(window, "SSCommand2(0)");
    EXPECT_EQ(searchWindows.requestsShown, 1);
    // The field has gone from 12 to 1 and the flags now ask for bibliographic records, so the hits
    // below are keyed by BRN.
    EXPECT_EQ(engine.seField, 1);
    EXPECT_TRUE(engine.seBRN);
    EXPECT_FALSE(engine.seARN);
    // Has to be fatal, since the next lines index into the list.
    ASSERT_EQ(searchWindows.resultsShown.size(), 1u);
    EXPECT_TRUE(searchWindows.resultsShown[0].newSearchButton);
    // All three titles contain "heron", so all are hits. The keys carry a "B" before the number,
    // which the window drops when it fills its box.
    EXPECT_EQ(searchWindows.resultsShown[0].keys,
              (QStringList{QStringLiteral("B00000001"), QStringLiteral("B00000002"), QStringLiteral("B00000003")}));
    EXPECT_EQ(text(window, "Text1(0)"), brnOf(1));
    const QSqlRecord master = db::rows(db, QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = '00000001'")).front();
    // The window's text is built from both columns, so the expected text is too.
    EXPECT_EQ(control<QPlainTextEdit>(window, "Text2(0)")->toPlainText(), ISBDText(master.value(0), master.value(1)));

    // The secondary's search shows the same hits again; the master's own
    // record is refused, a cancelled pick changes nothing, another is taken.
    struct Pick {
        const char* what;
        test::ScriptedSearchWindows::ResultsStep step;
        QString secondary;
        QStringList boxes;
    } const picks[] = {
        {"the master again", test::pick(QStringLiteral("B00000001")), QString(), {QStringLiteral("Please select two different BRNs")}},
        {"another record", test::pick(QStringLiteral("B00000003")), brnOf(3), {}},
        {"cancelled", [](cSearchEngine& e) { return e.resultsCancel(); }, brnOf(3), {}},
    };
    // The rows build on each other in one window: the refused pick leaves the secondary box empty,
    // the next fills it with record 3, and the cancelled one has to leave that 3 in place.
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        responder.clear();
        searchWindows.results.push_back(p.step);
        click(window, "SSCommand2(1)");
        EXPECT_EQ(text(window, "Text1(1)"), p.secondary);
        EXPECT_EQ(responder.messageTexts(), p.boxes);
    }
    // Still the master's single request: the three later clicks reused its hits.
    EXPECT_EQ(searchWindows.requestsShown, 1);
    EXPECT_TRUE(control<QPlainTextEdit>(window, "Text2(1)")->toPlainText().contains(QStringLiteral("number3")));

    responder.clear();
    responder.answer(dialogs::Answer::Ok);
    click(window, "SSCommand1(1)");
    // The confirming question comes before this message, hence last().
    EXPECT_EQ(responder.messageTexts().last(), QStringLiteral("Merge Completed"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = 'C3'")).toString(), brnOf(1));
}

TEST_P(CatalogueToolWindows, BarcodeAndShelfWindows)
{
    test::addBareRecords(db, 1, 1);
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Shelf) VALUES ('A1', '00000001', 'OLD', 'QA76.9 D3')"));
    tools::UpdateBarCodes barcodes;
    barcodes.show();
    // "A1" is no barcode here, so the copy is found by its accession number and its present
    // barcode is shown.
    type(barcodes, "BarCode", QStringLiteral("A1"));
    EXPECT_EQ(text(barcodes, "OldBarCode"), QStringLiteral("OLD"));
    EXPECT_EQ(text(barcodes, "AccNo"), QStringLiteral("A1"));
    EXPECT_EQ(text(barcodes, "BRN"), brnOf(1));
    type(barcodes, "NewBarCode", QStringLiteral("NEW"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BarCode FROM STOCK WHERE AccNo = 'A1'")).toString(), QStringLiteral("NEW"));
    // Storing empties every box, ready for the next copy.
    for (const char* name : {"BarCode", "BRN", "AccNo", "OldBarCode", "NewBarCode"})
        EXPECT_EQ(text(barcodes, name), QString()) << name;
    // The old barcode was replaced by NEW, so it finds nothing any more.
    type(barcodes, "BarCode", QStringLiteral("OLD"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("No Such Item"));

    // A barcode another copy holds, in any case, is refused and the boxes empty.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode) VALUES ('A2', '00000001', 'NEWBC1')"));
    // The boxes were emptied by the last update, so the copy has to be looked up again before it
    // can be given another barcode.
    type(barcodes, "BarCode", QStringLiteral("A1"));
    type(barcodes, "NewBarCode", QStringLiteral("newbc1"));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Cannot update barcode. This barcode may already exist"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT BarCode FROM STOCK WHERE AccNo = 'A1'")).toString(), QStringLiteral("NEW"));
    EXPECT_EQ(text(barcodes, "AccNo"), QString());

    tools::ToolUpdateShelf shelf;
    shelf.show();
    // The window starts with a range from "0" to "ZZZ", used here as it stands.
    EXPECT_EQ(text(shelf, "Text1"), QStringLiteral("0"));
    EXPECT_EQ(text(shelf, "Text2"), QStringLiteral("ZZZ"));
    click(shelf, "Command1");
    // There are two copies by now, but A2 has no shelf mark and is not counted.
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Completed  1 records"));
    // The starting box follows the run and ends on the last shelf mark handled.
    EXPECT_EQ(text(shelf, "Text1"), QStringLiteral("QA76.9 D3"));
    // The sort key parts the letters from the number: "QA76.9 D3" becomes "QA 76.9 D3".
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ShelfSort FROM STOCK WHERE AccNo = 'A1'")).toString(), QStringLiteral("QA 76.9 D3"));
}

FOLIVAR_BOTH_ENGINES(CatalogueToolWindows);

namespace {

// Stackhold started as the program starts, with the real tool windows.
class CatalogueToolsMenu : public ::testing::TestWithParam<db::Engine> {
protected:
    test::StartedStackhold app{GetParam()};
    ProgramSearch search;

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the body can rely on a started
        // program.
        tools::registerToolWindows();
        ASSERT_TRUE(app.start());
    }
};

} // namespace

TEST_P(CatalogueToolsMenu, TheToolsOpenInTheMiddleOfTheMainWindow)
{
    constexpr int toolsPage = 8;
    // The windows stay open from one round to the next; the one resized below was opened by this
    // loop.
    for (int position : {1, 3, 5, 6}) {
        QWidget* window = app.runMenuEntry(toolsPage, position);
        ASSERT_NE(window, nullptr) << position;
        EXPECT_TRUE(window->isVisible()) << position;
        EXPECT_TRUE(test::isCentred(window));
    }
    // The range tools keep to the middle when their size changes.
    QWidget* rebuild = app.main()->openedWindow(QStringLiteral("ToolUpdateBRNs"));
    // Resizing keeps the top left corner, so growing by 120 and 60 would shift the centre by 60
    // and 30 if the window did not move itself back.
    rebuild->resize(rebuild->width() + 120, rebuild->height() + 60);
    EXPECT_TRUE(test::isCentred(rebuild));
    // None of the tools shows a message merely on being opened.
    EXPECT_TRUE(app.responder.messageTexts().isEmpty());
}

FOLIVAR_BOTH_ENGINES(CatalogueToolsMenu);

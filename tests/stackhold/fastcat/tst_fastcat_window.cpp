// The fast-cataloguing window in Stackhold's main window, driven offscreen
// through its controls: its layout, its commands and its place in the frame.
#include "fastcat_window_test.h"

#include "search/engine/windows/catalogue_search.h"
#include "shared/grid/code_combo_box.h"
#include "shared/text_helpers.h"
#include "stackhold/fastcat/windows/register_fastcat_windows.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/stock/register_stock_windows.h"

#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

namespace folivar::test {
namespace {

using dialogs::Answer;
using dialogs::Icon;

// Adds nothing to the base fixture. It gives the tests a suite name that TEST_P and the
// instantiation further down share, while members such as app, window and control come from
// FastCatWindowTest.
class FastCatWindow : public FastCatWindowTest {};

// Every button in the bar's order: its caption and whether it works before
// and after the first load.
TEST_P(FastCatWindow, OpensEmptyAndALoadEnablesTheRecordCommands)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fast Cataloging"));
    EXPECT_TRUE(maximised(window));
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->toolTip(), QStringLiteral("Type in a BRN number"));
    auto* isbd = control<QPlainTextEdit>(QStringLiteral("Text1(1)"));
    EXPECT_TRUE(isbd->isReadOnly());
    EXPECT_EQ(isbd->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(QFontInfo(isbd->font()).fixedPitch());
    // The expected label is read from GLOBAL rather than written out, so the test follows whatever
    // the test database holds. The stored text is trimmed before it is compared.
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label5"))->text(),
              value(QStringLiteral("SELECT ReadingAgeDescription FROM GLOBAL")).trimmed());
    EXPECT_EQ(control<CodeComboBox>(QStringLiteral("DBCombo1"))->code().toString(),
              value(QStringLiteral("SELECT DefaultPubType FROM GLOBAL")));
    // Both panels stay hidden until a record is loaded. The same two are checked again after the
    // loop, where they must be visible.
    EXPECT_FALSE(control(QStringLiteral("Picture1"))->isVisible());
    EXPECT_FALSE(control(QStringLiteral("Picture2(2)"))->isVisible());

    // Rows must stand in the order of the bar, because they are matched to the buttons by index.
    // Copy, Link, Stock and Delete change from disabled to enabled with the first load, X&Ref
    // stays disabled in both states, and the other five work throughout.
    const struct {
        const char* name;
        const char* caption;
        bool before;
        bool after;
    } buttons[] = {
        {"btnExit", "E&xit", true, true},     {"SSCommand2", "N&ext", true, true},  {"btnFind", "&Find", true, true},
        {"btnNew", "&New", true, true},       {"btnCopy", "&Copy", false, true},    {"btnAuthority", "X&Ref", false, false},
        {"btnRelink", "&Link", false, true},  {"btnStock", "&Stock", false, true},  {"btnDelete", "&Delete", false, true},
        {"SSCommand4(0)", "&Update", true, true},
    };
    // findChildren gives the buttons in child order, which is what the index comparison below
    // relies on. The size check is an ASSERT because a shorter list would make bar[i] run past its
    // end.
    const QList<QPushButton*> bar = control(QStringLiteral("Picture2(3)"))->findChildren<QPushButton*>();
    ASSERT_EQ(bar.size(), int(std::size(buttons)));
    auto* popup = control<QMenu>(QStringLiteral("mnuPopup"));
    QStringList items;
    for (const QAction* item : popup->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // Separators are written as "-", so this one comparison fixes the captions, their order and
    // the place of the dividing line. It also confirms that the last action, taken next, is the
    // Stock item.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Find ..."), QStringLiteral("-"), QStringLiteral("New Publication ..."),
                                  QStringLiteral("Copy From ..."), QStringLiteral("Stock ...")}));
    QAction* stockItem = popup->actions().last();

    // Pass 0 checks the state before any load and ends by entering a number. Pass 1 then checks
    // the state after the load and enters the number once more, so the expectations below the loop
    // see record 1 loaded a second time.
    for (int loaded = 0; loaded < 2; ++loaded) {
        for (std::size_t i = 0; i < std::size(buttons); ++i) {
            SCOPED_TRACE(buttons[i].name);
            EXPECT_EQ(bar[int(i)]->objectName(), QLatin1String(buttons[i].name));
            EXPECT_EQ(bar[int(i)]->text(), QLatin1String(buttons[i].caption));
            EXPECT_EQ(bar[int(i)]->isEnabled(), loaded ? buttons[i].after : buttons[i].before);
        }
        EXPECT_EQ(stockItem->isEnabled(), bool(loaded));
        // The blanks and the short form are deliberate input: " 1 " has to end up in the key box
        // as the eight-digit 00000001.
        enter(QStringLiteral(" 1 "));
    }
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000001"));
    EXPECT_TRUE(control(QStringLiteral("Picture1"))->isVisible());
    EXPECT_TRUE(control(QStringLiteral("Picture2(2)"))->isVisible());
    // A load puts the focus in Text2(8), not in the title box Text2(0). Find and New are held to
    // the same rule in their own tests.
    EXPECT_EQ(window->focusWidget(), box(QStringLiteral("Text2(8)")));
    EXPECT_EQ(box(QStringLiteral("Text2(0)"))->text(), QStringLiteral("The Silent River"));
    EXPECT_EQ(lookup(3)->currentText(), QStringLiteral("Mokoena, Thandi"));
    EXPECT_EQ(link(3), QStringLiteral("00000101"));
    EXPECT_EQ(box(QStringLiteral("Text4(0)"))->text(), QStringLiteral("2024/0001"));
    // Record 1 shows the copy number 2024/0001 in a disabled box. The Copy test expects the same
    // box enabled, because a freshly copied record has no copy of its own.
    EXPECT_FALSE(box(QStringLiteral("Text4(0)"))->isEnabled());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

TEST_P(FastCatWindow, FindStartsANewTitleRequestAfterAnAuthoritySearchAndCancelOnlySaves)
{
    // These values imitate what an earlier authority search leaves in the shared engine. Find has
    // to replace them instead of carrying on with field 12.
    engine.seField = 12;
    engine.seNewSearch = false;
    qint16 fieldAsked = 0;
    // The field is noted before searchFor runs, so it shows what Find itself had set when the
    // request opened. Since fieldAsked starts at 0, a request that never opened would fail the
    // check as well.
    searchWindows.requests.push_back([&fieldAsked](cSearchEngine& e) {
        fieldAsked = e.seField;
        searchFor(QStringLiteral("river"), 1)(e);
    });
    // The picked key carries a leading B, while the key box must show only the digits: B00000002
    // becomes 00000002.
    searchWindows.results.push_back(pick(QStringLiteral("B00000002")));
    press(QStringLiteral("btnFind"));
    EXPECT_EQ(fieldAsked, 1);
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000002"));
    EXPECT_EQ(box(QStringLiteral("Text2(0)"))->text(), QStringLiteral("River of Salt"));
    EXPECT_TRUE(control(QStringLiteral("Picture1"))->isVisible());
    EXPECT_EQ(window->focusWidget(), box(QStringLiteral("Text2(8)")));

    // The second Find shows the same hits again; leaving them with Cancel
    // keeps the record on show, saved.
    box(QStringLiteral("Text2(0)"))->setText(QStringLiteral("River of Salt, revised"));
    press(QStringLiteral("btnFind"));
    // No new request was shown, so the count stays at 1, while the results list was shown a second
    // time. No further pick is scripted for it, which makes it end as a Cancel.
    EXPECT_EQ(searchWindows.requestsShown, 1);
    EXPECT_EQ(searchWindows.resultsShown.size(), 2u);
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000002"));
    EXPECT_EQ(box(QStringLiteral("Text2(0)"))->text(), QStringLiteral("River of Salt, revised"));
    // The edited title must be in CAT as well as in the box, which shows that Find saved the
    // record although the search itself was given up.
    EXPECT_EQ(value(QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = '00000002' AND MARC = '200' AND Item = 'a'")),
              QStringLiteral("River of Salt, revised"));
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

TEST_P(FastCatWindow, NewShowsTheTemplatesValuesAndCancelKeepsTheRecordOnShow)
{
    enter(QStringLiteral("3"));
    press(QStringLiteral("btnNew"));  // nothing scripted: the dialog is cancelled
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000003"));
    EXPECT_EQ(box(QStringLiteral("Text2(0)"))->text(), QStringLiteral("Salt and Bread"));

    // The first type's template gives a title and a place.
    const QVariant type = db::scalar(g().gDB, QStringLiteral("SELECT min(PubType) FROM TYPEPUBS"));
    // The type's existing 200 and 210 rows go first, whatever their item, so the two rows inserted
    // next are the only defaults the template has for these tags. They should appear as "Untitled"
    // in Text2(0) and "Cape Town" in Text2(5).
    db::execute(g().gDB, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = ? AND MARC IN ('200', '210')"), {type});
    db::execute(g().gDB, QStringLiteral("INSERT INTO PUBMARCS (PubType, MARC, Item, DefaultValue) VALUES "
                                        "(?, '200', 'a', 'Untitled'), (?, '210', 'a', 'Cape Town')"),
                {type, type});
    // One queued entry makes the scripted dialog accept this time. With the queue empty, as in the
    // press above, it cancels.
    recordDialogs->newRecords.push_back(ScriptedRecordDialogs::NewRecord{});
    press(QStringLiteral("btnNew"));
    // The program assigns the new number, so it is read from the shared state instead of being
    // assumed. The queries below depend on it, hence the ASSERT on an empty value.
    const QString brn = g().gCurrentBRN;
    ASSERT_FALSE(brn.isEmpty());
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), brn);
    EXPECT_TRUE(control(QStringLiteral("Picture1"))->isVisible());
    EXPECT_EQ(window->focusWidget(), box(QStringLiteral("Text2(8)")));
    // Walks the program's own field table, so a Plain field added there is covered without a
    // change here. Fields of other kinds are skipped, as their boxes are not compared with the
    // stored text in this way.
    for (const fastcat::CatField& f : fastcat::CatFields) {
        if (f.kind != fastcat::CatField::Plain)
            continue;
        const QString stored = value(QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = ? AND Item = ? AND Seg = ?"),
                                     {brn, QLatin1String(f.tag), QLatin1String(f.item), QLatin1String(f.seg)});
        const QWidget* field = control(QStringLiteral("Text2(%1)").arg(f.box));
        // The notes box is a QPlainTextEdit and the other Plain boxes are taken to be QLineEdits.
        // The casts are unchecked, so a Plain field shown in another kind of widget needs its own
        // branch here.
        const QString text = f.box == fastcat::NotesBox ? static_cast<const QPlainTextEdit*>(field)->toPlainText()
                                                         : static_cast<const QLineEdit*>(field)->text();
        EXPECT_EQ(text, stored.trimmed()) << f.tag << f.item;
    }
    EXPECT_EQ(box(QStringLiteral("Text2(0)"))->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(box(QStringLiteral("Text2(5)"))->text(), QStringLiteral("Cape Town"));
}

TEST_P(FastCatWindow, CopyShowsTheCopyUnderItsNewNumber)
{
    // Fixing the counter makes the copy's number predictable: nextbrn 600 has to give 00000600.
    db::execute(g().gDB, QStringLiteral("UPDATE GLOBAL SET nextbrn = 600"));
    enter(QStringLiteral("1"));
    recordDialogs->copies.push_back(ScriptedRecordDialogs::Copy{});
    press(QStringLiteral("btnCopy"));
    // The dialog's log holds the source and the target number joined by ">", so this checks both
    // the record copied from and the number handed out.
    EXPECT_EQ(recordDialogs->copiesShown, QStringList{QStringLiteral("00000001>00000600")});
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000600"));
    EXPECT_EQ(box(QStringLiteral("Text2(0)"))->text(), QStringLiteral("The Silent River"));
    EXPECT_EQ(lookup(3)->currentText(), QStringLiteral("Mokoena, Thandi"));
    EXPECT_TRUE(box(QStringLiteral("Text4(0)"))->isEnabled());  // the copy has no first copy yet
    // The copy must have its own PUBS row with the same ISBD text as the source, not just the
    // right values on screen.
    EXPECT_EQ(value(QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000600'")),
              value(QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000001'")));
}

TEST_P(FastCatWindow, DeleteAsksTwiceThenForgetsTheRecord)
{
    // Record 1 on screen, the number of record 3 typed into the key box.
    enter(QStringLiteral("1"));
    // The number is typed but not loaded, so the key box and the record on show disagree. Delete
    // must follow the key box: the question names 00000003, and record 1 still has to exist
    // afterwards.
    box(QStringLiteral("Text1(0)"))->setText(QStringLiteral("3"));
    // The expected description is built before the delete, because the PUBS row it is read from is
    // gone afterwards.
    const QString named = QStringLiteral("00000003: ")
                          + ISBDText(db::scalar(g().gDB, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000003'")),
                                     db::scalar(g().gDB, QStringLiteral("SELECT ISBDPrefix FROM PUBS WHERE BRN = '00000003'")))
                                .trimmed();
    app.responder.clear();
    // One answer for each of the four boxes in turn: the first question, the stock notice, the
    // second question and the final notice.
    app.responder.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    press(QStringLiteral("btnDelete"));
    EXPECT_EQ(app.responder.messageTexts(),
              (QStringList{QStringLiteral("Are you sure you wish to delete this BRN?\r\n") + named,
                           QStringLiteral("No Stock has been found"), QStringLiteral("Are you sure?"),
                           QStringLiteral("BRN 00000003 has been deleted")}));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000001'")), QStringLiteral("1"));
    const QList<dialogs::Message> boxes = app.responder.messages();
    EXPECT_EQ(boxes[0].icon, Icon::Question);
    EXPECT_EQ(boxes[1].icon, Icon::Information);
    EXPECT_EQ(boxes[3].icon, Icon::Information);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000003'")), QStringLiteral("0"));
    EXPECT_TRUE(box(QStringLiteral("Text1(0)"))->text().isEmpty());
    EXPECT_TRUE(control<QPlainTextEdit>(QStringLiteral("Text1(1)"))->toPlainText().isEmpty());
    EXPECT_FALSE(control(QStringLiteral("Picture1"))->isVisible());
    // Deleting empties the form but does not put the buttons back to their state before the first
    // load, so Delete remains enabled.
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("btnDelete"))->isEnabled());

    // A record with copies is refused at the stock check.
    enter(QStringLiteral("2"));
    app.responder.clear();
    app.responder.answer(Answer::Ok);
    press(QStringLiteral("btnDelete"));
    // Just two messages are expected: the first question and the refusal. The second "Are you
    // sure?" must not be reached while copies exist. ASSERT guards the indexing that follows.
    ASSERT_EQ(app.responder.messageTexts().size(), 2);
    EXPECT_TRUE(app.responder.messageTexts()[0].startsWith(QStringLiteral("Are you sure you wish to delete this BRN?\r\n00000002: ")));
    EXPECT_EQ(app.responder.messageTexts()[1], QStringLiteral("Stock still exists for this BRN"));
    EXPECT_EQ(app.responder.lastMessage().icon, Icon::Exclamation);
    EXPECT_EQ(box(QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000002"));
}

// A window that stands in for the stock window: it notes the record it was
// opened for; its Distribute button starts disabled.
class StockStandIn : public shell::ChildWindow {
public:
    // Logging happens in the constructor, so the current record must already be set when the
    // window is created, not merely when it is shown. The list is used only here and is not owned.
    explicit StockStandIn(QStringList* log)
    {
        log->append(g().gCurrentBRN);
        auto* distribute = new QPushButton(QStringLiteral("&Distribute"), this);
        // The button carries the same object name as the one in the real stock window, which is
        // how it can be found. As a child of this window it is deleted along with it.
        distribute->setObjectName(QStringLiteral("SSCommand2(2)"));
        distribute->setEnabled(false);
    }
};

TEST_P(FastCatWindow, StockOpensTheStockWindowOnTheKeyBoxsRecordWithDistributeEnabled)
{
    QStringList opened;
    shell::registerWindow(QStringLiteral("StockControl"), shell::WindowKind::Child, [&opened] { return new StockStandIn(&opened); });
    enter(QStringLiteral("2"));
    press(QStringLiteral("btnStock"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("00000002")});
    QWidget* stock = app.main()->activeChild();
    // dynamic_cast is used because StockStandIn has no Q_OBJECT macro, which qobject_cast would
    // need.
    ASSERT_NE(dynamic_cast<StockStandIn*>(stock), nullptr);
    EXPECT_TRUE(maximised(stock));
    EXPECT_TRUE(stock->findChild<QPushButton*>(QStringLiteral("SSCommand2(2)"))->isEnabled());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

TEST_P(FastCatWindow, StockWithoutAStockWindowGetsTheMainWindowsAnswer)
{
    enter(QStringLiteral("2"));
    press(QStringLiteral("btnStock"));
    // Nothing is registered as StockControl in this test, so the main window reports the missing
    // window by name, and the cataloguing window must remain the active one.
    EXPECT_EQ(app.responder.messageTexts(),
              QStringList{QStringLiteral("The window StockControl is not available in this version of Stackhold.")});
    EXPECT_EQ(app.responder.lastMessage().icon, Icon::Information);
    EXPECT_EQ(app.main()->activeChild(), window);
}

TEST_P(FastCatWindow, StockOpensTheRealStockWindowOnTheRecordsCopies)
{
    ProgramSearch search;
    stock::registerStockWindows();
    enter(QStringLiteral("1"));
    press(QStringLiteral("btnStock"));
    QWidget* stock = app.main()->openedWindow(QStringLiteral("StockControl"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(app.main()->activeChild(), stock);
    EXPECT_TRUE(maximised(stock));
    EXPECT_TRUE(stock->findChild<QPushButton*>(QStringLiteral("SSCommand2(2)"))->isEnabled());
    EXPECT_EQ(stock->findChild<QTableView*>()->model()->rowCount() >= 2, true);
    stock->close();
}

// Exit, the toolbar's Exit and the close box all close through the window's
// close, which saves only a loaded record.
TEST_P(FastCatWindow, ClosingWithNothingLoadedSavesNothingAndEmptiesTheHandOver)
{
    // Each entry closes the window by another route. The toolbar entry ignores its argument
    // because that button acts through the main window, and the close box entry closes the
    // surrounding QMdiSubWindow, which is the widget's parent.
    const struct {
        const char* way;
        std::function<void(QWidget*)> close;
    } ways[] = {
        {"Exit", [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("btnExit"))->click(); }},
        {"toolbar", [this](QWidget*) { app.main()->clickButton(shell::MDIParent::Exit); }},
        {"close box", [](QWidget* w) { qobject_cast<QMdiSubWindow*>(w->parentWidget())->close(); }},
    };
    const QString before = value(QStringLiteral("SELECT count(*) FROM CAT"));
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // The window is fetched by name on each pass, since the previous pass destroyed it and a
        // pointer kept from before would dangle.
        QWidget* shown = app.main()->openWindow(QStringLiteral("FastCat"));
        ASSERT_NE(shown, nullptr);
        // A record number is left in the shared state although nothing is loaded. The close must
        // clear it, and must not take it as a reason to save the title typed below.
        g().gCurrentBRN = QStringLiteral("00000001");
        shown->findChild<QLineEdit*>(QStringLiteral("Text2(0)"))->setText(QStringLiteral("Typed while nothing was loaded"));
        way.close(shown);
        // Closing only schedules the deletion, and no event loop runs here to carry it out.
        // Delivering the deferred deletes by hand removes the window before the next pass opens
        // another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(g().gCurrentBRN.isEmpty());
        EXPECT_EQ(app.main()->openedWindow(QStringLiteral("FastCat")), nullptr);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM CAT")), before);
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

// A close that arrives while Next saves (the save lets the windows repaint)
// waits for the save: it is refused then and runs once the save has ended.
TEST_P(FastCatWindow, ACloseDuringASaveIsHandledAfterIt)
{
    enter(QStringLiteral("1"));
    box(QStringLiteral("Text2(0)"))->setText(QStringLiteral("The Silent River, second edition"));
    // QPointer turns null when the window is deleted, so the end of the test can ask about it
    // without touching a dead object.
    QPointer<QWidget> watched = window;
    QStringList seen;
    QTimer poster;
    // With an interval of 0 the timer fires whenever events are processed, which gives it a chance
    // to run in the middle of the save.
    poster.setInterval(0);
    QObject::connect(&poster, &QTimer::timeout, [&] {
        const QString status = app.main()->statusText();
        if (!status.contains(QLatin1String("Updating ISBD")))
            return;
        // Stopped before the close is tried, so that the attempt is made once even if more events
        // are processed meanwhile.
        poster.stop();
        // close() returns false when the window refuses it, which is noted as "waits". The
        // visibility noted next confirms that the window really stayed open during the save.
        seen << status << (watched->close() ? QStringLiteral("closed") : QStringLiteral("waits"));
        seen << (watched->isVisible() ? QStringLiteral("open") : QStringLiteral("gone"));
    });
    poster.start();
    press(QStringLiteral("SSCommand2"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("00000001: Updating ISBD.."), QStringLiteral("waits"), QStringLiteral("open")}));
    // By now the postponed close has run within or right after the press, and this carries out the
    // deletion it scheduled. The edited title must have reached CAT all the same.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(app.main()->openedWindow(QStringLiteral("FastCat")), nullptr);
    EXPECT_EQ(value(QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = '00000001' AND MARC = '200' AND Item = 'a'")),
              QStringLiteral("The Silent River, second edition"));
}

// The status label's texts in the order they were written.
class StatusLog final : public StatusDisplay {
public:
    QStringList texts;
    void showStatus(const QString& text, int) override { texts << text; }
    // With no texts yet the index is -1, for which value() returns an empty string instead of
    // failing, so the timer below may ask before anything was written.
    QString statusText() const override { return texts.value(texts.size() - 1); }
    int statusColour() const override { return 0; }
};

// Update clicked while Next saves runs once Next has ended: on the emptied
// key box it does nothing, and no second save starts inside the first.
TEST_P(FastCatWindow, ACommandDuringASaveRunsAfterIt)
{
    enter(QStringLiteral("1"));
    StatusLog status;
    // Sends the status texts to the log instead of the main window. The log is a local object, so
    // the main window has to be put back as the display before the test returns.
    setStatusDisplay(&status);
    QTimer poster;
    poster.setInterval(0);
    QObject::connect(&poster, &QTimer::timeout, [&] {
        if (!status.statusText().contains(QLatin1String("Updating ISBD")))
            return;
        poster.stop();
        // A queued call posts the click as an event instead of running it inside the timer's
        // callback, much as a user's click would arrive while the save is processing events.
        QMetaObject::invokeMethod(control<QPushButton>(QStringLiteral("SSCommand4(0)")), "click", Qt::QueuedConnection);
    });
    poster.start();
    press(QStringLiteral("SSCommand2"));
    setStatusDisplay(app.main());
    // A stopped timer proves that the save was caught midway and the click was posted. Without
    // this check the test could pass without ever having tried the case.
    EXPECT_FALSE(poster.isActive());
    // A second save would add another "Updating BRN" line, so a single entry shows that the click
    // started none.
    EXPECT_EQ(status.texts.filter(QStringLiteral("Updating BRN")), QStringList{QStringLiteral("Updating BRN 00000001")});
    EXPECT_TRUE(box(QStringLiteral("Text1(0)"))->text().isEmpty());
    EXPECT_FALSE(control(QStringLiteral("Picture1"))->isVisible());
}

TEST_P(FastCatWindow, ProgramEndSavesTheLoadedRecordBeforeTheDatabaseCloses)
{
    enter(QStringLiteral("2"));
    box(QStringLiteral("Text2(0)"))->setText(QStringLiteral("Saved as the program ends"));
    ASSERT_TRUE(app.main()->shutDown());
    EXPECT_TRUE(app.ended);
    EXPECT_FALSE(g().gDB.isOpen());
    // The program's own connection is closed at this point, so the saved title is read through the
    // fixture's connection.
    EXPECT_EQ(db::scalar(app.fixture.db(),
                         QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = '00000002' AND MARC = '200' AND Item = 'a'"))
                  .toString(),
              QStringLiteral("Saved as the program ends"));
}

// A window that shows toolbar buttons of its own when it becomes active.
class ToolbarWindow : public shell::ChildWindow {
public:
    // Leaves three recognisable traces: Preview shown, Filter hidden and a status text. The test
    // below checks that they survive when the cataloguing window becomes active.
    void activated() override
    {
        shell::MDIParent::instance()->setButtonVisible(shell::MDIParent::Preview, true);
        shell::MDIParent::instance()->setButtonVisible(shell::MDIParent::Filter, false);
        SetStatus(QStringLiteral("Other window"), StatusGreen);
    }
};

TEST_P(FastCatWindow, ActivationLeavesTheToolbarAndTheStatusAlone)
{
    shell::registerWindow(QStringLiteral("Members"), shell::WindowKind::Child, [] { return new ToolbarWindow; });
    app.main()->openWindow(QStringLiteral("Members"));
    app.main()->openWindow(QStringLiteral("FastCat"));
    // The fixture's window is already open, so opening it by name must bring that same window
    // forward. This confirms that an activation took place before the toolbar is examined.
    ASSERT_EQ(app.main()->activeChild(), window);
    EXPECT_TRUE(app.main()->isButtonVisible(shell::MDIParent::Preview));
    EXPECT_FALSE(app.main()->isButtonVisible(shell::MDIParent::Filter));
    EXPECT_EQ(app.main()->statusText(), QStringLiteral("Other window"));
}

TEST_P(FastCatWindow, TheToolbarsFilterAndFindAndARightClickOnTheHeaderOpenThePopUp)
{
    auto* popup = control<QMenu>(QStringLiteral("mnuPopup"));
    const std::function<void()> ways[] = {
        [this] { app.main()->clickButton(shell::MDIParent::Filter); },
        [this] { app.main()->clickButton(shell::MDIParent::Find); },
        [this] { QTest::mouseClick(control(QStringLiteral("Picture2(0)")), Qt::RightButton, {}, QPoint(2, 2)); },
    };
    // The menu must still be up when open() returns, so it has to be shown without waiting for a
    // choice. Hiding it after each pass keeps one way from passing on the strength of the one
    // before.
    for (const auto& open : ways) {
        open();
        EXPECT_TRUE(popup->isVisible());
        popup->hide();
    }
    // No record is loaded and no dialog is scripted here, so running through the items must leave
    // the key box empty and raise no message.
    for (QAction* item : popup->actions())
        item->trigger();
    EXPECT_TRUE(box(QStringLiteral("Text1(0)"))->text().isEmpty());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

// Runs the suite once for each database engine. Tests written with TEST_P do not run until their
// suite is instantiated.
FOLIVAR_BOTH_ENGINES(FastCatWindow);

// The window as the program registers it, opened from the main menu.
class FastCatFromMenu : public ::testing::TestWithParam<db::Engine> {
protected:
    // Only constructed here with the engine under test; the test calls start() itself, after
    // registering the window. Members are destroyed in reverse order, so search goes before app.
    StartedStackhold app{GetParam()};
    ProgramSearch search;
};

TEST_P(FastCatFromMenu, TheMenuEntryOpensTheWindowMaximisedAndThenOnlyActivatesIt)
{
    fastcat::registerFastCatWindows();
    ASSERT_TRUE(app.start());
    shell::MenuMain* page = shell::gMenuPages(0);
    page->selectEntry(4);
    shell::RunMenuEntry(*page);
    auto* window = qobject_cast<fastcat::FastCat*>(app.main()->activeChild());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(maximised(window));
    // The frames are counted after the first opening. The menu page is then made active again, so
    // the second run has to switch windows, and an unchanged count shows that it reused the
    // existing one.
    const int frames = int(app.main()->area()->subWindowList().size());
    app.main()->area()->setActiveSubWindow(app.main()->subWindowOf(page));
    shell::RunMenuEntry(*page);
    EXPECT_EQ(app.main()->activeChild(), window);
    EXPECT_EQ(app.main()->area()->subWindowList().size(), frames);
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

FOLIVAR_BOTH_ENGINES(FastCatFromMenu);

} // namespace
} // namespace folivar::test

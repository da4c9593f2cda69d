// The request and results windows driven offscreen through whole searches:
// a pick, an amend, a new search, a cancel, the previous hits again.
#include "modal_script.h"
#include "search_fixture.h"

#include "search/engine/engine.h"
#include "search/engine/windows/search_request.h"
#include "search/engine/windows/search_results.h"
#include "search/engine/windows/widget_search_windows.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

using namespace folivar;
using folivar::test::ModalScript;
using folivar::test::TestDatabase;

namespace {

// Looks through all levels below the window for a widget of this type and object name. A missing
// one is reported but doesn't stop the test, and null comes back, so a caller that uses the result
// directly relies on the name being right.
template <typename T>
T* child(QDialog& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Sends a real mouse click, so the button's own handling runs as it does for a user. A missing
// button is skipped after child() has reported it.
void click(QDialog& window, const QString& button)
{
    if (auto* b = child<QPushButton>(window, button))
        QTest::mouseClick(b, Qt::LeftButton);
}

QTreeView* treeOf(QDialog& window)
{
    return child<QTreeView>(window, QStringLiteral("TreeView1"));
}

// Covers the top level only: an expanded record's children are not listed or counted. Blanks
// around each text are removed, so comparisons don't depend on padding.
QStringList rowTexts(QDialog& window)
{
    QStringList texts;
    const QAbstractItemModel* model = treeOf(window)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString().trimmed();
    return texts;
}

// Types the text key by key, so the box reacts as it does to a user, and then starts the search.
// The box is emptied first because the window can keep the text of an earlier search.
void search(QDialog& request, const QString& text)
{
    auto* box = child<QLineEdit>(request, QStringLiteral("Text1"));
    box->clear();
    QTest::keyClicks(box, text);
    click(request, QStringLiteral("Command1(0)"));
}

// The windows are modal, so a test queues its steps in script first and then calls seSearch(),
// which runs them as the windows open and returns when the search is over. The engine is built on
// windows and must be declared after it; being destroyed in reverse order, it also goes first.
class SearchWindowsTest : public ::testing::Test {
protected:
    TestDatabase fixture{db::Engine::SQLite};
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    WidgetSearchWindows windows;
    cSearchEngine engine{windows};
    ModalScript script;

    void SetUp() override
    {
        test::addSearchFixture(fixture.db());
        // Set before ReadGlobalRow(), which is given no database of its own, and after the
        // fixture's rows are in place.
        g().gDB = fixture.db();
        ReadGlobalRow();
        engine.seNewSearch = true;
        engine.seUseNewSearchButton = true;
        // Record numbers are what the tests pick by default; a test that wants another kind of key
        // changes the flags before it searches.
        engine.seBRN = true;
    }
    void TearDown() override
    {
        windows.closeAll();
        // A step that never ran would take its checks with it unnoticed, so leftover steps count
        // as a failure.
        EXPECT_EQ(script.pending(), 0) << "steps of the script were never reached";
    }
};

TEST_F(SearchWindowsTest, ABasicSearchEndsInAPick)
{
    script
        .on(QStringLiteral("SearchRequest"),
            [this](QDialog& request) {
                EXPECT_EQ(request.windowTitle(), QStringLiteral("Search Request"));
                EXPECT_TRUE(child<QPushButton>(request, QStringLiteral("SSCommand1(0)"))->isChecked());
                EXPECT_FALSE(child<QWidget>(request, QStringLiteral("Picture1(1)"))->isVisible());
                // With no field set by the test, the basic mode starts on field 1, and the two
                // combo boxes below must agree with that.
                EXPECT_EQ(engine.seField, 1);
                EXPECT_EQ(child<QComboBox>(request, QStringLiteral("Combo1(0)"))->currentIndex(), 1);
                EXPECT_EQ(child<QComboBox>(request, QStringLiteral("Combo1(1)"))->currentIndex(), 0);
                search(request, QStringLiteral("river"));
            })
        .on(QStringLiteral("SearchResults"), [](QDialog& results) {
            EXPECT_EQ(results.windowTitle(), QStringLiteral("Search Results - 2 references found"));
            EXPECT_TRUE(child<QPushButton>(results, QStringLiteral("Command1(2)"))->isVisible());
            EXPECT_FALSE(child<QPushButton>(results, QStringLiteral("Command1(4)"))->isVisible());  // OPACPrint is N
            QTreeView* tree = treeOf(results);
            EXPECT_TRUE(rowTexts(results)[0].startsWith(QStringLiteral("River of Salt")));
            tree->setCurrentIndex(tree->model()->index(0, 0));
            // Return on the current row picks it, the same end as the OK button gives in other
            // tests.
            QTest::keyClick(tree, Qt::Key_Return);
        });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    // River of Salt is record 00000002. The key is what tells a pick from a cancel, since
    // seSearch() returns true after both.
    EXPECT_EQ(engine.seKey, QStringLiteral("00000002"));
    EXPECT_EQ(windows.resultsWindow(), nullptr);  // OK closes it for good
    // Stops the test here when null, because the next line uses the pointer.
    ASSERT_NE(windows.requestWindow(), nullptr);   // the request window is only hidden
    EXPECT_FALSE(windows.requestWindow()->isVisible());
}

TEST_F(SearchWindowsTest, AmendThenNewSearchThenCancel)
{
    // Steps run in the order in which they were added, so the three for SearchRequest stand for
    // the first request, the amended one and the new search.
    script
        .on(QStringLiteral("SearchRequest"), [](QDialog& request) { search(request, QStringLiteral("river")); })
        .on(QStringLiteral("SearchResults"), [](QDialog& results) { click(results, QStringLiteral("Command1(3)")); })
        .on(QStringLiteral("SearchRequest"),
            [this](QDialog& request) {
                EXPECT_EQ(child<QLineEdit>(request, QStringLiteral("Text1"))->text(), QStringLiteral("river"));
                // The same window changes its mode in place, so the checks can go on with this
                // reference.
                click(request, QStringLiteral("Command1(2)"));  // to the advanced mode
                EXPECT_EQ(request.windowTitle(), QStringLiteral("Advanced Search Request"));
                EXPECT_TRUE(child<QWidget>(request, QStringLiteral("Picture1(1)"))->isVisible());
                QTest::mouseClick(child<QRadioButton>(request, QStringLiteral("Option1(0)")), Qt::LeftButton);
                // The choice reaches the engine at once, before any search is started, and the
                // field that was left is kept in seLastField.
                EXPECT_EQ(engine.seField, 0);
                EXPECT_EQ(engine.seLastField, 1);
                child<QComboBox>(request, QStringLiteral("Combo1(1)"))->setCurrentIndex(1);
                click(request, QStringLiteral("Command1(0)"));
            })
        .on(QStringLiteral("SearchResults"),
            [](QDialog& results) {
                // The wider request finds three records, where river on field 1 found two.
                EXPECT_EQ(rowTexts(results).size(), 3);
                // Command1(2) starts a new search: the next request comes up with an empty text
                // but still in advanced mode and on the same field.
                click(results, QStringLiteral("Command1(2)"));
            })
        .on(QStringLiteral("SearchRequest"), [this](QDialog& request) {
            EXPECT_EQ(child<QLineEdit>(request, QStringLiteral("Text1"))->text(), QString());
            EXPECT_TRUE(engine.seAdvanced);
            EXPECT_TRUE(child<QRadioButton>(request, QStringLiteral("Option1(0)"))->isChecked());
            // Escape closes a QDialog by default; this window has to stay open, so the step still
            // needs the Cancel button to let seSearch() return.
            QTest::keyClick(&request, Qt::Key_Escape);  // does nothing
            EXPECT_TRUE(request.isVisible());
            click(request, QStringLiteral("Command1(1)"));
        });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    // Cancelling the request leaves no key and no term behind, even though a search had been made
    // before.
    EXPECT_EQ(engine.seKey, QString());
    EXPECT_EQ(engine.seTerm, QString());
    EXPECT_EQ(engine.seMatch, 1);
}

TEST_F(SearchWindowsTest, CancelKeepsTheWindowAndThePreviousHitsComeBackFromTheFirst)
{
    script
        .on(QStringLiteral("SearchRequest"), [](QDialog& request) { search(request, QStringLiteral("salt")); })
        .on(QStringLiteral("SearchResults"), [](QDialog& results) {
            QTreeView* tree = treeOf(results);
            // The second row is made current before Cancel, so that the return to the first row
            // can be seen below.
            tree->setCurrentIndex(tree->model()->index(1, 0));
            click(results, QStringLiteral("Command1(1)"));
        });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(engine.seKey, QString());
    SearchResults* kept = windows.resultsWindow();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->isVisible());

    // The first search has cleared this flag. The next seSearch() therefore shows the previous
    // hits straight away, and only a SearchResults step is queued for it.
    EXPECT_FALSE(engine.seNewSearch);
    script.on(QStringLiteral("SearchResults"), [this, kept](QDialog& results) {
        EXPECT_EQ(&results, kept);
        EXPECT_EQ(rowTexts(results).size(), 2);
        QTreeView* tree = treeOf(results);
        const QModelIndex first = tree->model()->index(0, 0);
        // The current row is the engine's node 1 again, not the row on which the window was
        // cancelled.
        EXPECT_EQ(tree->currentIndex(), engine.resultTree().indexOf(engine.resultTree().node(1)));
        tree->setCurrentIndex(first);
        // visualRect() gives coordinates of the viewport, so the mouse events below go to the
        // viewport and not to the tree.
        const QPoint onFirst = tree->visualRect(first).center();
        // The single click comes first, as with a real mouse: an item view remembers the row that
        // was pressed and checks a double click against it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onFirst);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, onFirst);
        EXPECT_TRUE(tree->isExpanded(first));
        // Without children the checks below would work on an invalid index. The window also has to
        // be closed before leaving, as seSearch() would otherwise go on waiting for it.
        if (tree->model()->rowCount(first) == 0) {
            ADD_FAILURE() << "the record was not expanded";
            click(results, QStringLiteral("Command1(0)"));
            return;
        }
        const QModelIndex copy = tree->model()->index(1, 0, first);  // web link first, then the copy
        EXPECT_TRUE(copy.data().toString().contains(QStringLiteral("Not Available - Due: ")));
        // A right click on the copy shows when it is available, in a message that starts with the
        // copy's number.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(copy).center());
        EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("(2024/0003)\r\ris available after \r")));
        EXPECT_EQ(tree->currentIndex(), first);  // the right button shows, it does not select
        click(results, QStringLiteral("Command1(0)"));
    });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    // OK takes the record that is still current, although the last click was on its copy.
    EXPECT_EQ(engine.seKey, QStringLiteral("00000002"));
    EXPECT_EQ(windows.requestWindow()->isVisible(), false);
}

TEST_F(SearchWindowsTest, ARefusedPickStaysAndTheCloseBoxCancels)
{
    // The caller now takes authority keys only, so OK on the record row of this search has to be
    // refused.
    engine.seBRN = false;
    engine.seARN = true;
    // An old key is put in so that the empty key at the end proves the cancel cleared it, and not
    // that it was never set.
    engine.seKey = QStringLiteral("earlier pick");
    script.on(QStringLiteral("SearchRequest"), [](QDialog& request) { search(request, QStringLiteral("river")); })
        .on(QStringLiteral("SearchResults"), [this](QDialog& results) {
            click(results, QStringLiteral("Command1(0)"));
            EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Select an ARN by double clicking on the Authority"));
            EXPECT_TRUE(results.isVisible());
            // After a refusal the window stays open, and closing it by its close box is what ends
            // the search.
            results.close();
        });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(engine.seKey, QString());
    ASSERT_NE(windows.resultsWindow(), nullptr);  // closed like Cancel: hidden, not unloaded
}

TEST_F(SearchWindowsTest, TheRequestWindowFollowsTheEnginesField)
{
    // Set before the search, because the window takes its mode, radio button and combo boxes from
    // the engine when it opens.
    engine.seAdvanced = true;
    engine.seField = 12;
    script.on(QStringLiteral("SearchRequest"), [this](QDialog& request) {
        EXPECT_TRUE(child<QRadioButton>(request, QStringLiteral("Option1(12)"))->isChecked());
        EXPECT_EQ(child<QComboBox>(request, QStringLiteral("Combo1(0)"))->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(request, QStringLiteral("Combo1(1)"))->currentIndex(), 2);
        EXPECT_EQ(engine.seField, 12);
        child<QLineEdit>(request, QStringLiteral("LocationCode"))->setText(QStringLiteral("MAIN"));
        auto* types = child<QComboBox>(request, QStringLiteral("DBCombo1"));
        // No type is chosen at first, which is different from the first entry being chosen.
        EXPECT_EQ(types->currentIndex(), -1);
        types->setCurrentIndex(types->findText(QStringLiteral("Serials")));
        QTest::keyClicks(child<QLineEdit>(request, QStringLiteral("Text1")), QStringLiteral("x"));
        // Location, type and text are all filled in by now, so Cancel has something that it could
        // wrongly hand on.
        click(request, QStringLiteral("Command1(1)"));
    });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(engine.sePubType, QString());  // Cancel writes nothing back

    engine.seAdvanced = false;
    // Field 6 isn't kept in basic mode: the window comes up on the Authors button, and seField
    // then reads 10.
    engine.seField = 6;
    script.on(QStringLiteral("SearchRequest"), [this](QDialog& request) {
        EXPECT_TRUE(child<QPushButton>(request, QStringLiteral("SSCommand1(2)"))->isChecked());  // Authors
        EXPECT_EQ(engine.seField, 10);
        EXPECT_EQ(child<QPushButton>(request, QStringLiteral("Command1(2)"))->text(), QStringLiteral(" << &Advanced Mode"));
        // The location typed before the cancel stayed in the hidden window, and this time the
        // search passes it to the engine.
        EXPECT_EQ(child<QLineEdit>(request, QStringLiteral("LocationCode"))->text(), QStringLiteral("MAIN"));  // kept
        auto* types = child<QComboBox>(request, QStringLiteral("DBCombo1"));
        types->setCurrentIndex(types->findText(QStringLiteral("Serials")));
        // The search writes the request back: the type chosen by its name arrives as the code 02,
        // and the term keeps its blanks.
        search(request, QStringLiteral("  smith  "));
    });
    // Cancel in the results leaves the request's values in the engine, so they can be checked
    // after the search.
    script.on(QStringLiteral("SearchResults"), [](QDialog& results) { click(results, QStringLiteral("Command1(1)")); });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(engine.seTerm, QStringLiteral("  smith  "));  // handed on as typed
    EXPECT_EQ(engine.seLocn, QStringLiteral("MAIN"));
    EXPECT_EQ(engine.sePubType, QStringLiteral("02"));
    EXPECT_EQ(engine.seBinary, 1);
    EXPECT_EQ(engine.seMatch, 2);
}

// At the window's own size, in both modes, no caption is cut off: each label
// and button is as wide as its text needs and lies inside the window.
TEST_F(SearchWindowsTest, EveryCaptionOfTheRequestWindowIsShownInFull)
{
    for (const bool advanced : {false, true}) {
        engine.seAdvanced = advanced;
        script.on(QStringLiteral("SearchRequest"), [advanced](QDialog& request) {
            // Lets pending show and layout events finish; widths measured earlier might not be the
            // final ones.
            QCoreApplication::processEvents();
            // Searches all levels, so captions inside frames count too. QAbstractButton covers
            // push buttons and radio buttons alike.
            for (QWidget* w : request.findChildren<QWidget*>()) {
                QString text;
                if (auto* label = qobject_cast<QLabel*>(w))
                    text = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    text = button->text();
                // In basic mode the advanced part is hidden and has no size worth checking; it
                // gets its turn in the second pass.
                if (text.isEmpty() || !w->isVisible())
                    continue;
                // A widget's position is relative to its own parent, so it is mapped to the window
                // before the two rectangles are compared.
                const QRect inWindow(w->mapTo(&request, QPoint(0, 0)), w->size());
                // The size hint is the width that the text needs in the font in use, so the check
                // holds whichever font is installed.
                EXPECT_GE(w->width(), w->sizeHint().width()) << text.toStdString() << (advanced ? " (advanced)" : " (basic)");
                EXPECT_TRUE(request.rect().contains(inWindow)) << text.toStdString() << (advanced ? " (advanced)" : " (basic)");
            }
            click(request, QStringLiteral("Command1(1)"));
        });
        engine.seSearch(fixture.db());
    }
}

// Takes note of the address and reports success. startProgram() reports failure and records
// nothing, so a link sent that way would leave opened empty and fail the test.
class RecordingOpener final : public search::LinkOpener {
public:
    QUrl opened;
    bool openUrl(const QUrl& url) override
    {
        opened = url;
        return true;
    }
    bool startProgram(const QString&, const QStringList&) override { return false; }
};

TEST_F(SearchWindowsTest, AClickOnAWebLinkOpensIt)
{
    RecordingOpener opener;
    script.on(QStringLiteral("SearchRequest"), [](QDialog& request) { search(request, QStringLiteral("salt")); })
        .on(QStringLiteral("SearchResults"), [this, &opener](QDialog& results) {
            // Replaces the opener before the first click, so the test opens no real browser.
            static_cast<SearchResults&>(results).setLinkOpener(&opener);
            QTreeView* tree = treeOf(results);
            const QModelIndex record = tree->model()->index(0, 0);  // River of Salt, which has a link
            tree->setCurrentIndex(record);
            // The record has to be expanded before the indexes of its children are taken, as there
            // is no row to click until then.
            engine.expand(engine.resultTree().selected());
            const QModelIndex link = tree->model()->index(0, 0, record);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(link).center());
            EXPECT_EQ(opener.opened, QUrl(QStringLiteral("https://example.org/river")));
            const QModelIndex copy = tree->model()->index(1, 0, record);
            // Emptied so that the address of the first click can't be taken for a result of the
            // second.
            opener.opened.clear();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(copy).center());
            EXPECT_TRUE(opener.opened.isEmpty());  // only a web link opens
            click(results, QStringLiteral("Command1(1)"));
        });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
}

TEST_F(SearchWindowsTest, TheResultsWindowLendsItsPictures)
{
    // The list is available without a window: none has been loaded in this test yet.
    const QList<QIcon>& pictures = SearchResults::imageList();
    ASSERT_EQ(pictures.size(), 92);
    // Two pictures with the same pixels fall together in the set and bring its size below 92.
    QSet<QByteArray> distinct;
    for (const QIcon& picture : pictures) {
        const QImage image = picture.pixmap(QSize(32, 32)).toImage();
        // The bytes are copied, which they must be because the image is gone at the end of each
        // pass.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 92);
    // Loading builds the window without showing it.
    SearchResults& loaded = windows.loadResults(engine);
    EXPECT_FALSE(loaded.isVisible());
}

// The program's main window goes before its search windows when the program
// ends: the windows it took with it are not deleted a second time.
TEST_F(SearchWindowsTest, TheWindowsGoWithTheWindowTheyOpenOver)
{
    auto main = std::make_unique<QWidget>();
    // Has to come before loadResults(), so that the results window is created as a child of main.
    windows.setParent(main.get());
    // A QPointer turns null by itself when its object is deleted, so it can be asked about the
    // window after main is gone.
    QPointer<QWidget> results = &windows.loadResults(engine);
    EXPECT_EQ(results->parentWidget(), main.get());
    // Qt deletes a widget's children with it, so the results window goes here, without windows
    // being told directly.
    main.reset();
    EXPECT_TRUE(results.isNull());
    // The holder must notice the deletion as well; an old pointer here would be deleted again by
    // closeAll().
    EXPECT_EQ(windows.resultsWindow(), nullptr);
    // Runs with the results window already gone, and TearDown() calls it once more, so it has to
    // bear being repeated.
    windows.closeAll();
}

} // namespace

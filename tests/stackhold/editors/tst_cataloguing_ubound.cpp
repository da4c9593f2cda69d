// The classic editor "Cataloguing" in the running frame: opened from the
// main menu and driven through its controls, the boxes answered by the
// scripted responder and the search windows by a modal script.
#include "../../search/modal_script.h"
#include "../support_frame.h"

#include "newlibrary/demo_library.h"
#include "platform/db/sql.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/catalogue_upkeep.h"
#include "stackhold/authorities/windows/register_authority_windows.h"
#include "stackhold/editors/cataloguing_ubound.h"
#include "stackhold/editors/editor_grid_view.h"
#include "stackhold/editors/register_editor_windows.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/stock/register_stock_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace folivar::test {
namespace {

using editors::CataloguingUBound;

// Runs the window against a started program that holds two records, once for each database engine
// given as the parameter. The helpers reach controls by object name, where "Text1(0)" is one whole
// name with the brackets in it, and read the grid through the window's core. What the window
// stored is checked with SQL on the program's own connection.
class ClassicWindow : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    ProgramSearch search;
    const QString brn = QStringLiteral("00000042");
    const QString other = QStringLiteral("00000043");

    // The editor windows are registered before the start, and the rows are in place before a test
    // opens a window.
    void SetUp() override
    {
        editors::registerEditorWindows();
        ASSERT_TRUE(app.start());
        // Five subfields under four tags. Of these, just 700 a carries a link, and it matches the
        // authority inserted below; 700 c has an empty one. Several tests count on these five rows
        // and their order, so a row added here changes their expected lists.
        addRecord(brn, {{"200", "a", "The cat", ""}, {"210", "c", "Penguin", ""}, {"300", "a", "A note", ""},
                        {"700", "a", "Smith", "00000001"}, {"700", "c", "Jr.", ""}});
        addRecord(other, {{"200", "a", "The dog", ""}});
        execute("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000001', 'Smith')");
    }
    // An answer still queued at the end means that a message box the test counted on did not open.
    void TearDown() override { EXPECT_EQ(app.responder.unusedAnswers(), 0); }

    // The connection of the running program. The test that shuts the program down reads through
    // the fixture's connection instead.
    const db::Database& db() const { return g().gDB; }
    void execute(const char* sql, const QVariantList& values = {})
    {
        db::execute(db(), QString::fromLatin1(sql), values);
    }
    // A row is tag, item, value, link. The description starts as the marker '{new}', which no real
    // description would equal, so a test sees whether the program has rewritten it by comparing
    // with the marker. The type starts as '01', shown as Books.
    void addRecord(const QString& record, const QList<QStringList>& rows)
    {
        db::execute(db(), QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, '01', '{new}')"), {record});
        for (const QStringList& row : rows)
            db::execute(db(),
                        QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, Indicators, CATValue, KeyValue) "
                                       "VALUES (?, ?, ?, '0', '0', '  ', ?, ?)"),
                        {record, row[0], row[1], row[2], row[3]});
    }
    // The column name is put into the SQL text because a name can't be bound as a parameter; the
    // record number is bound.
    QString stored(const char* field, const QString& record)
    {
        return db::scalar(db(), QStringLiteral("SELECT %1 FROM PUBS WHERE BRN = ?").arg(QString::fromLatin1(field)), {record})
            .toString();
    }

    // Goes the way a user does, through entry 6 of the first menu page. The cast gives null when
    // the active child is some other window, so callers check the result before using it. When the
    // editor is already open, the same pointer comes back.
    CataloguingUBound* openFromMenu()
    {
        shell::MenuMain* page = shell::gMenuPages(0);
        page->selectEntry(6);
        shell::RunMenuEntry(*page);
        return qobject_cast<CataloguingUBound*>(app.main()->activeChild());
    }
    // The number may be typed short: "42" ends up as 00000042 in the box.
    CataloguingUBound* openOn(const QString& typed)
    {
        CataloguingUBound* window = openFromMenu();
        if (window)
            enter(window, typed);
        return window;
    }
    template <typename T = QWidget>
    static T* control(QWidget* window, const char* name)
    {
        // A name that is not found is recorded as a failure together with the name, and the null
        // goes on to the caller, because EXPECT does not stop the test.
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Setting the text loads nothing by itself; the Return key does. The text replaces what the
    // box held, so a second record can be entered straight after the first.
    static void enter(QWidget* window, const QString& typed)
    {
        auto* box = control<QLineEdit>(window, "Text1(0)");
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // In Qt, click() does nothing on a disabled button, so a press that has no effect may mean
    // that the button was off.
    static void press(QWidget* window, const char* button) { control<QPushButton>(window, button)->click(); }
    // A closed window goes when the event loop next runs.
    static void letClosedWindowsGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The names come back in the order of this list, not in their order on the screen, and
    // expected lists must follow it.
    static QStringList enabledButtons(QWidget* window)
    {
        QStringList names;
        for (const char* name : {"btnExit", "SSCommand2", "btnFind", "btnNew", "btnCopy", "btnAuthority", "btnRelink",
                                 "btnStock", "btnDelete", "btnEdit", "SSCommand3"})
            if (control<QPushButton>(window, name)->isEnabled())
                names << QString::fromLatin1(name);
        return names;
    }
    // One tag for each row the grid holds at the moment, repeats included. The full record gives
    // 200, 210, 300, 700, 700; after a click on a tree node the list is as narrow as the grid.
    static QStringList gridTags(CataloguingUBound* window)
    {
        QStringList tags;
        editors::EditorCore& core = window->core();
        for (int row = 0; row < core.grid().dataRowCount(); ++row)
            tags << core.grid().value(row, QStringLiteral("MARC")).toString();
        return tags;
    }
    // Nodes are found by the key in their user data, not by their label. The first letter gives
    // the kind: "A2XX" is an area, "M700" a tag and "B00000042" a loaded record, while
    // "IMARCAreas" is the root of the areas. Null when no node has the key.
    static QTreeWidgetItem* node(QWidget* window, const QString& key)
    {
        for (QTreeWidgetItemIterator it(control<QTreeWidget>(window, "TreeView1")); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    // Clicks with the mouse instead of setting the current item, so the tree's own click handling
    // runs. The ASSERT ends this helper alone; the calling test goes on and fails at its next
    // check.
    static void clickNode(QWidget* window, const QString& key)
    {
        QTreeWidgetItem* item = node(window, key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        auto* tree = control<QTreeWidget>(window, "TreeView1");
        // An item under a closed node has no rectangle to click, so its parent is opened and the
        // item scrolled into view before its position is asked for. One level is enough: the root
        // above the areas is already open after loading.
        if (item->parent())
            item->parent()->setExpanded(true);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // Tag and item are matched together, because the tag alone is not unique: 700 stands in two
    // rows, a and c.
    static int rowOf(CataloguingUBound* window, const char* tag, const char* item)
    {
        return window->core().grid().findFirst(
            {{QStringLiteral("MARC"), QString::fromLatin1(tag)}, {QStringLiteral("Item"), QString::fromLatin1(item)}});
    }
    // Changes the current cell as the arrow keys would, without needing the row to be visible. The
    // core's field index is used as the model's column, so both must count columns alike; the
    // order in which the header shows them plays no part.
    static void moveTo(CataloguingUBound* window, int row, const char* field = "CATValue")
    {
        QTableView* grid = window->grid();
        grid->setCurrentIndex(grid->model()->index(row, window->core().grid().fieldIndex(QString::fromLatin1(field))));
    }
    static int valueColumn(CataloguingUBound* window) { return window->core().grid().fieldIndex(QStringLiteral("CATValue")); }
};

// Opens the window once for each value of the setting that decides whether the number box is
// captioned BRN or Acc No. The rest of the starting state must be the same in both rounds.
TEST_P(ClassicWindow, TheMenuOpensOneMaximisedWindowWithOnlyItsBarsShownUntilARecordIsLoaded)
{
    for (const bool brnFirst : {true, false}) {
        SCOPED_TRACE(brnFirst);
        g().gSearchBRNFirst = brnFirst;
        CataloguingUBound* window = openFromMenu();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Cataloguing"));
        EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(window->parentWidget())->isMaximized());
        EXPECT_EQ(control<QLabel>(window, "Label1(0)")->text(), brnFirst ? QStringLiteral("BRN") : QStringLiteral("Acc No"));
        EXPECT_EQ(control<QLineEdit>(window, "Text1(0)")->maxLength(), 8);
        EXPECT_TRUE(control(window, "Picture2(0)")->isVisible());
        EXPECT_TRUE(control(window, "Picture2(3)")->isVisible());
        for (const char* hidden : {"Picture2(1)", "Picture2(2)", "Picture1", "Picture4", "Text4"})
            EXPECT_FALSE(control(window, hidden)->isVisible()) << hidden;
        // Copy, cross reference, relink, stock and delete are missing from the list: they stay off
        // while no record is loaded.
        EXPECT_EQ(enabledButtons(window), (QStringList{"btnExit", "SSCommand2", "btnFind", "btnNew", "btnEdit", "SSCommand3"}));
        // The menu brings back a window that is still open. Without the close and the deferred
        // delete, the second round would get the first window with its old caption.
        window->close();
        letClosedWindowsGo();
    }
    EXPECT_TRUE(app.responder.messageTexts().isEmpty());
    EXPECT_EQ(app.main()->openedWindow(QStringLiteral("CataloguingUBound")), nullptr);
}

// First loads a record by its short number and checks what appears, then chooses the menu entry
// again with the window still open. The second choice must return the same window with nothing
// reloaded.
TEST_P(ClassicWindow, EnterShowsTheRecordItsNodeAndPanelsAndTheMenuOnlyActivatesItAgain)
{
    CataloguingUBound* window = openOn(QStringLiteral("42"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(control<QLineEdit>(window, "Text1(0)")->text(), brn);
    EXPECT_EQ(gridTags(window), (QStringList{"200", "210", "300", "700", "700"}));
    EXPECT_EQ(control<QPlainTextEdit>(window, "Text1(1)")->toPlainText(), QStringLiteral("{new}"));
    EXPECT_EQ(control<QComboBox>(window, "DBCombo1")->currentText(), QStringLiteral("Books"));
    for (const char* shown : {"Picture2(1)", "Picture2(2)", "Picture1"})
        EXPECT_TRUE(control(window, shown)->isVisible()) << shown;
    auto* tree = control<QTreeWidget>(window, "TreeView1");
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("BRN 00000042"));
    EXPECT_EQ(tree->currentItem()->parent()->text(0), QStringLiteral("Loaded BRNS"));
    EXPECT_TRUE(enabledButtons(window).contains(QStringLiteral("btnCopy")));
    // Loading leaves the value column current, where the user edits next.
    EXPECT_EQ(window->grid()->currentIndex().column(), valueColumn(window));

    // No load would leave this text in the box, so finding it again after the menu choice shows
    // that the window was neither built anew nor refilled.
    control<QLineEdit>(window, "Text1(0)")->setText(QStringLiteral("typed"));
    EXPECT_EQ(openFromMenu(), window);
    EXPECT_EQ(control<QLineEdit>(window, "Text1(0)")->text(), QStringLiteral("typed"));
    EXPECT_EQ(gridTags(window).size(), 5);
    EXPECT_TRUE(control(window, "Picture1")->isVisible());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty());
}

TEST_P(ClassicWindow, TheGridShowsTheClassicColumnsInTheirOrderAndRefusesAColumnResize)
{
    CataloguingUBound* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    QHeaderView* header = window->grid()->horizontalHeader();
    QStringList shown;
    // Goes by screen position and asks for the column behind it, so moved columns are compared as
    // the user sees them. Hidden columns are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown << window->grid()->model()->headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList{"Marc", "", "In", "Value", "Sg", "Lv", "ARN"}));

    enter(window, brn);
    const int value = valueColumn(window);
    const int before = header->sectionSize(value);
    // The last pixel of the value column: position 100 and width 200 give 299. Qt takes a press
    // this close to the edge as the start of a resize, so the drag of 40 pixels would widen the
    // column if the header allowed it.
    const int border = header->sectionViewportPosition(value) + before - 1;
    const int middle = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, middle));
    QTest::mouseMove(header->viewport(), QPoint(border + 40, middle));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border + 40, middle));
    EXPECT_EQ(header->sectionSize(value), before);
}

TEST_P(ClassicWindow, TheTreeHoldsTheAreasOnceAndANodeClickNarrowsTheGrid)
{
    // Gives area 2XX a second description and puts tag 700 into a second area as well. The tree
    // must still show 2XX once with its first description and keep M700 under 7XX, which leaves
    // the new area 7YY without children. Tag 299 is new, so it does get a node under 2XX.
    execute("INSERT INTO MARCAREAS (Area, MARC, Description) VALUES ('2XX', '299', 'A second description')");
    execute("INSERT INTO MARCAREAS (Area, MARC, Description) VALUES ('7YY', '700', 'Authors again')");
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);

    QTreeWidgetItem* areas = node(window, QStringLiteral("IMARCAreas"));
    ASSERT_NE(areas, nullptr);
    EXPECT_TRUE(areas->isExpanded());
    // DISTINCT is what makes the count fit: the extra 2XX row adds no area, the 7YY row adds one.
    const int areaRows = db::scalar(db(), QStringLiteral("SELECT COUNT(DISTINCT Area) FROM MARCAREAS")).toInt();
    EXPECT_EQ(areas->childCount(), areaRows);
    QTreeWidgetItem* area2 = node(window, QStringLiteral("A2XX"));
    ASSERT_NE(area2, nullptr);
    // Descriptions are padded to 30 characters. This one has 29, so one blank follows it.
    EXPECT_EQ(area2->text(0), QStringLiteral("2XX ") + QStringLiteral("Descriptive information block").leftJustified(30, QLatin1Char(' ')));
    EXPECT_EQ(node(window, QStringLiteral("M700"))->parent(), node(window, QStringLiteral("A7XX")));
    EXPECT_EQ(node(window, QStringLiteral("A7YY"))->childCount(), 0);
    EXPECT_EQ(node(window, QStringLiteral("M299"))->parent(), area2);
    EXPECT_EQ(area2->flags() & Qt::ItemIsEditable, Qt::ItemFlags());

    struct Case {
        const char* key;
        QStringList tags;
    };
    // An area shows its tags, a tag its own rows, and the root comes last to show that the
    // narrowing is undone: two rows, two rows, then five again.
    for (const Case& c : {Case{"A2XX", {"200", "210"}}, Case{"M700", {"700", "700"}},
                          Case{"IMARCAreas", {"200", "210", "300", "700", "700"}}}) {
        SCOPED_TRACE(c.key);
        clickNode(window, QString::fromLatin1(c.key));
        EXPECT_EQ(gridTags(window), c.tags);
        // After each click the current cell is the first row's value, wherever it was before.
        EXPECT_EQ(window->grid()->currentIndex().row(), 0);
        EXPECT_EQ(window->grid()->currentIndex().column(), valueColumn(window));
    }
    // Clicks on areas and tags leave the stored description alone. A click on the record's own
    // node builds it again, stores it and shows the same text in the box.
    EXPECT_EQ(stored("ISBD", brn), QStringLiteral("{new}"));
    clickNode(window, QStringLiteral("B") + brn);
    EXPECT_NE(stored("ISBD", brn), QStringLiteral("{new}"));
    EXPECT_EQ(control<QPlainTextEdit>(window, "Text1(1)")->toPlainText(), stored("ISBD", brn));
}

// Next clears the number box but keeps the five rows and does not save the description. The type
// combo works differently: a change goes into the table at once, without a save command.
TEST_P(ClassicWindow, NextEmptiesTheBoxAndTheTypeComboStoresTheTypeAtOnce)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    press(window, "SSCommand2");
    EXPECT_EQ(control<QLineEdit>(window, "Text1(0)")->text(), QString());
    EXPECT_EQ(gridTags(window).size(), 5);
    EXPECT_EQ(stored("ISBD", brn), QStringLiteral("{new}"));

    auto* types = control<QComboBox>(window, "DBCombo1");
    types->setFocus();
    // One step down from Books, which is '01', lands on Serials, which is '02'. The key needs the
    // focus set above.
    QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentText(), QStringLiteral("Serials"));
    EXPECT_EQ(stored("PubType", brn), QStringLiteral("02"));
}

// The row is changed behind the window's back, straight in the table, so the grid can know the new
// value only by reading again.
TEST_P(ClassicWindow, RefreshGridReadsTheRowsAgainAndKeepsTheRow)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    const int row = rowOf(window, "300", "a");
    moveTo(window, row);
    // No record number is needed in the condition, as record 42 alone has a 300 row.
    execute("UPDATE CAT SET CATValue = 'Changed elsewhere' WHERE MARC = '300'");
    press(window, "Command1(0)");
    EXPECT_EQ(window->core().grid().value(row, QStringLiteral("CATValue")).toString(), QStringLiteral("Changed elsewhere"));
    EXPECT_EQ(window->grid()->currentIndex().row(), row);
}

// Moves between two rows of the same tag, one linked and one not, and checks the three things that
// follow the current row: the caption of the value column, the link icon and the cross reference
// button.
TEST_P(ClassicWindow, TheCurrentRowCaptionsTheValueColumnAndPlacesTheLinkIcon)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    app.main()->show();
    window->activated();
    auto* icon = control<QLabel>(window, "Picture4");
    EXPECT_EQ(icon->toolTip(), QStringLiteral("ARN Keyword Link"));
    QTableView* grid = window->grid();
    const int value = valueColumn(window);

    moveTo(window, rowOf(window, "700", "a"));
    // The caption is the subfield's description padded to 30 characters: 26 here, so four blanks
    // follow.
    EXPECT_EQ(grid->model()->headerData(value, Qt::Horizontal).toString(),
              QStringLiteral("Main author: entry element").leftJustified(30, QLatin1Char(' ')));
    EXPECT_TRUE(icon->isVisible());
    const QRect cell = editors::gridCellRect(grid, grid->currentIndex().row(), value, control(window, "Picture1"));
    // QRect::right() is the last pixel inside the icon, so one more is the first pixel after it,
    // and that must be the cell's left edge. An icon at 80 that is 16 wide ends at 95, and the
    // cell starts at 96.
    EXPECT_EQ(icon->geometry().right() + 1, cell.left());
    EXPECT_LT(std::abs(icon->geometry().top() - cell.top()), grid->rowHeight(0));
    EXPECT_TRUE(control<QPushButton>(window, "btnAuthority")->isEnabled());

    // The tag is the same and the item differs, so the tag alone must not bring up the icon or the
    // button.
    moveTo(window, rowOf(window, "700", "c"));
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(control<QPushButton>(window, "btnAuthority")->isEnabled());
    EXPECT_EQ(grid->model()->headerData(value, Qt::Horizontal).toString(),
              QStringLiteral("Main author: additions").leftJustified(30, QLatin1Char(' ')));
}

// Edits the same cell twice through the keyboard, first left with Esc and then with Return, and
// looks in the table for the second text.
TEST_P(ClassicWindow, EnterEditsACellThatIsStoredAndEscEndsTheEditing)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    app.main()->show();
    // Qt gives the keyboard focus only within the active window, so the frame is made active
    // before the grid takes the focus.
    QApplication::setActiveWindow(app.main());
    QTableView* grid = window->grid();
    // Looks for the line edit anew each time, because the view makes one for each edit. The
    // visibility check passes over one that is already closed but not yet deleted.
    const auto editor = [grid]() -> QLineEdit* {
        for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    };
    const int row = rowOf(window, "300", "a");
    moveTo(window, row);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    editor()->setText(QStringLiteral("Dropped"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    // Lets the view finish with the closed editor before the next look for it.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    editor()->setText(QStringLiteral("Kept"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = '300'"), {brn}).toString(),
              QStringLiteral("Kept"));
}

// The notes box lies over the current value cell and stands in for the cell editor. It has no
// button to confirm: losing the focus stores the text and closes it.
TEST_P(ClassicWindow, NotesOpensTheBoxOverTheValueCellFourRowsHighAndStoresItsText)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    app.main()->show();
    QApplication::setActiveWindow(app.main());
    window->activated();
    moveTo(window, rowOf(window, "300", "a"));
    press(window, "btnEdit");
    auto* box = control<QPlainTextEdit>(window, "Text4");
    ASSERT_TRUE(box->isVisible());
    QTableView* grid = window->grid();
    const QRect cell = editors::gridCellRect(grid, grid->currentIndex().row(), valueColumn(window), control(window, "Picture1"));
    // The box starts one pixel below the cell's top and is as wide as the cell. Its height is four
    // rows, so 80 pixels when a row has 20.
    EXPECT_EQ(box->geometry(), QRect(cell.topLeft() + QPoint(0, 1), QSize(cell.width(), 4 * grid->rowHeight(0))));
    // With the grid disabled the current row can't change while its text is open in the box.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("A note"));
    box->setPlainText(QStringLiteral("A longer note"));
    // Moving the focus to another control is the step that writes the text to the table.
    control(window, "Text1(0)")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(db::scalar(db(), QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = '300'"), {brn}).toString(),
              QStringLiteral("A longer note"));
}

// The tree's panel starts wide enough for its labels, indent and picture
// included, at any font.
TEST_P(ClassicWindow, TheTreeShowsItsLabelsWhole)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    auto* tree = control<QTreeWidget>(window, "TreeView1");
    int checked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QModelIndex index = tree->indexFromItem(*it);
        const QRect shown = tree->visualRect(index);
        // Qt gives an empty rectangle for a row that is not laid out, and such a row has no width
        // to check.
        if (shown.isEmpty())
            continue;  // under a closed node
        ++checked;
        // The left edge already contains the indent, and the size hint the picture and the text. A
        // label that starts at 40 and needs 180 therefore asks for a viewport of at least 220.
        EXPECT_LE(shown.left() + tree->sizeHintForIndex(index).width(), tree->viewport()->width())
            << (*it)->text(0).toStdString();
    }
    // Makes sure the loop has compared something; with every row skipped, the test would pass
    // without a check.
    EXPECT_GE(checked, 2);
}

// The width is a quarter of the whole screen, not of the window, in whole pixels: 1366 gives 341.
TEST_P(ClassicWindow, TheSplittersDoubleClickGivesTheTreeAQuarterOfTheScreen)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    QWidget* treePanel = control(window, "Picture2(1)");
    const int screen = window->screen()->geometry().width();
    QTest::mouseDClick(control(window, "Picture2(2)"), Qt::LeftButton);
    EXPECT_EQ(treePanel->width(), screen / 4);
    EXPECT_TRUE(control(window, "Picture1")->isVisible());
    QHeaderView* header = window->grid()->horizontalHeader();
    const int in = window->core().grid().fieldIndex(QStringLiteral("Indicators"));
    // The grid changes width with the tree, and its narrow indicator column must still have room
    // for its caption.
    EXPECT_GE(header->sectionSize(in), header->fontMetrics().horizontalAdvance(QStringLiteral("In")));
    // A second double click leaves the width as it is; it does not switch back to the earlier one.
    QTest::mouseDClick(control(window, "Picture2(2)"), Qt::LeftButton);
    EXPECT_EQ(treePanel->width(), screen / 4);
}

// The popup is checked twice, before and after a record is loaded, because its items must be on or
// off together with the buttons for the same commands.
TEST_P(ClassicWindow, ARightClickOnTheTopBarOpensThePopupWhoseItemsFollowTheButtons)
{
    CataloguingUBound* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    auto* popup = control<QMenu>(window, "mnuPopup");
    QStringList items;
    // Writes the menu as text, a separator as "-" and a disabled item with " (off)", so one
    // comparison covers order, captions and state.
    for (QAction* item : popup->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(items, (QStringList{"Find ...", "-", "New Publication ...", "Copy From ... (off)", "Stock ... (off)"}));
    QWidget* topBar = control(window, "Picture2(0)");
    // Emits the signal that Qt sends on a right click under the custom menu policy, so no mouse
    // event is needed.
    emit topBar->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    enter(window, brn);
    // The positions count the separator: 0 is Find, 1 the separator, 2 New Publication, 3 Copy
    // From and 4 Stock.
    EXPECT_TRUE(popup->actions().at(3)->isEnabled());
    EXPECT_TRUE(popup->actions().at(4)->isEnabled());
}

// Compares two ways out. The exit button must save both records loaded in this window, not just
// the one shown last; the shutdown must leave the description as it was.
TEST_P(ClassicWindow, ExitSavesEveryLoadedRecordButTheProgramsEndOnlyClosesTheWindow)
{
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    enter(window, other);
    press(window, "btnExit");
    letClosedWindowsGo();
    EXPECT_EQ(app.main()->openedWindow(QStringLiteral("CataloguingUBound")), nullptr);
    EXPECT_NE(stored("ISBD", brn), QStringLiteral("{new}"));
    EXPECT_NE(stored("ISBD", other), QStringLiteral("{new}"));

    // Puts the marker back in both records, so the second half starts from descriptions that count
    // as not saved.
    execute("UPDATE PUBS SET ISBD = '{new}'");
    window = openOn(brn);
    ASSERT_NE(window, nullptr);
    auto* types = control<QComboBox>(window, "DBCombo1");
    types->setFocus();
    // This change is stored at once, so after the shutdown the new type must be in the table
    // beside the old description.
    QTest::keyClick(types, Qt::Key_Down);
    ASSERT_TRUE(app.main()->shutDown());
    EXPECT_TRUE(app.ended);
    // The program has ended here, so the tables are read through the fixture's own connection.
    const db::Database& own = app.fixture.db();
    EXPECT_EQ(db::scalar(own, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = ?"), {brn}).toString(), QStringLiteral("{new}"));
    EXPECT_EQ(db::scalar(own, QStringLiteral("SELECT PubType FROM PUBS WHERE BRN = ?"), {brn}).toString(), QStringLiteral("02"));
    EXPECT_TRUE(app.responder.messageTexts().isEmpty());
}

// The stock and authority windows are not part of the common set-up and are registered here. The
// test then leaves the editor twice, through each window's button, and checks which child the
// frame makes active.
TEST_P(ClassicWindow, StockAndCrossReferenceOnALinkedRowHandOffToTheirWindows)
{
    stock::registerStockWindows();
    authorities::registerAuthorityWindows([](const QString&) { return QString(); });
    // A title with a copy: the stock window loads it and offers no first copy.
    db::execute(db(), QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES ('A42', ?)"), {brn});
    CataloguingUBound* window = openOn(brn);
    ASSERT_NE(window, nullptr);
    press(window, "btnStock");
    EXPECT_EQ(app.main()->activeChild(), app.main()->openedWindow(QStringLiteral("StockControl")));
    EXPECT_NE(app.main()->activeChild(), nullptr);
    // Closing the stock window brings back the editor that opened it.
    app.main()->subWindowOf(app.main()->activeChild())->close();
    // The stock window counts as open until its deferred delete has run, so the events are
    // processed before the frame is asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(app.main()->openedWindow(QStringLiteral("StockControl")), nullptr);
    EXPECT_EQ(app.main()->activeChild(), window);

    ASSERT_EQ(openFromMenu(), window);
    moveTo(window, rowOf(window, "700", "a"));
    press(window, "btnAuthority");
    EXPECT_EQ(app.main()->activeChild(), app.main()->openedWindow(QStringLiteral("Thesaurus")));
    // The authority window gets its target through these globals: the type for the row's tag and
    // the link stored in the row.
    EXPECT_EQ(g().gCurrentARNType, QStringLiteral("PERS"));
    EXPECT_EQ(g().gLinkedARN, QStringLiteral("00000001"));
    EXPECT_TRUE(app.responder.messageTexts().isEmpty());
}

FOLIVAR_BOTH_ENGINES(ClassicWindow);

// ---- through the real search windows, on the demo library

void searchFor(QDialog& request, const QString& text)
{
    auto* box = request.findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(box, nullptr);
    // keyClicks adds to the text that is there, so a search text left from before is removed
    // first.
    box->clear();
    QTest::keyClicks(box, text);
    QTest::mouseClick(request.findChild<QPushButton*>(QStringLiteral("Command1(0)")), Qt::LeftButton);
}

// Picks the first hit; authorities stand under a node of their type.
void pickFirst(QDialog& results, bool underType = false)
{
    auto* tree = results.findChild<QTreeView*>(QStringLiteral("TreeView1"));
    ASSERT_NE(tree, nullptr);
    QModelIndex hit = tree->model()->index(0, 0);
    if (underType) {
        // The type node is opened before its first child is asked for, since the rows below may be
        // filled in only on opening.
        tree->expand(hit);
        hit = tree->model()->index(0, 0, hit);
    }
    tree->setCurrentIndex(hit);
    QTest::keyClick(tree, Qt::Key_Return);
}

// Keeps the helpers of the base class but replaces its SetUp and TearDown without calling them.
// The records 42 and 43 are therefore absent, and the check at the end is on script steps left
// over, not on unused answers.
class ClassicWindowOnDemo : public ClassicWindow {
protected:
    ModalScript script;
    void SetUp() override
    {
        editors::registerEditorWindows();
        ASSERT_TRUE(app.start());
        // The date is fixed, so the library does not depend on the day of the run. The derived
        // data is rebuilt after the rows are in, because it is made from them.
        addDemoLibrary(db(), DemoSize{40, 5}, QDate(2026, 12, 17));
        RefreshAllDerivedData(db());
        ProgramSearchEngine().seNewSearch = true;
    }
    void TearDown() override { EXPECT_EQ(script.pending(), 0) << "steps of the script were never reached"; }
};

TEST_P(ClassicWindowOnDemo, FindLoadsTheRecordPickedInTheSearchWindows)
{
    const auto first = db::rows(db(), QStringLiteral("SELECT BRN, CATValue FROM CAT WHERE MARC = '200' AND Item = 'a' "
                                                     "ORDER BY BRN"));
    ASSERT_FALSE(first.empty());
    // The last word of the first title: "A short history" gives "history". Taking it from the data
    // ensures that the search has at least one hit.
    const QString word = first.front().value(1).toString().section(QLatin1Char(' '), -1);
    CataloguingUBound* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    // The steps are set up before the button is pressed, because the search windows are modal and
    // the press does not return until they are closed.
    script.on(QStringLiteral("SearchRequest"), [word](QDialog& request) { searchFor(request, word); })
        .on(QStringLiteral("SearchResults"), [](QDialog& results) { pickFirst(results); });
    press(window, "btnFind");
    // Other titles may contain the word too, so the first hit need not be the record it came from.
    // The expected number is therefore read from the search engine.
    const QString picked = ProgramSearchEngine().seKey;
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(control<QLineEdit>(window, "Text1(0)")->text(), picked);
    EXPECT_EQ(window->core().shownBRN(), picked);
    EXPECT_GT(window->core().grid().dataRowCount(), 0);
    EXPECT_TRUE(control(window, "Picture1")->isVisible());
}

// Starts from an unlinked 700 a whose value is the surname of a real authority, picks that
// authority in the search windows and accepts its details. The link must then be in the table.
TEST_P(ClassicWindowOnDemo, CrossReferenceLinksAPersonalNameToTheAuthorityPickedInTheSearchWindows)
{
    const auto authority = db::rows(db(), QStringLiteral("SELECT ARN, ARNValue FROM AUTHORITIES WHERE ARNType = 'PERS' "
                                                         "ORDER BY ARN"));
    ASSERT_FALSE(authority.empty());
    const QString arn = authority.front().value(0).toString();
    // The part before the first comma, so "Smith, John" gives "Smith".
    const QString surname = authority.front().value(1).toString().section(QLatin1Char(','), 0, 0);
    const QString record = QStringLiteral("00009001");
    addRecord(record, {{"200", "a", "Unlinked", ""}, {"700", "a", surname, " "}});
    CataloguingUBound* window = openOn(record);
    ASSERT_NE(window, nullptr);
    moveTo(window, rowOf(window, "700", "a"));
    script.on(QStringLiteral("SearchRequest"), [surname](QDialog& request) { searchFor(request, surname); })
        .on(QStringLiteral("SearchResults"), [](QDialog& results) { pickFirst(results, true); });
    app.responder.answer(dialogs::Answer::Yes);  // "Add in all the details"
    press(window, "btnAuthority");
    EXPECT_EQ(app.responder.lastMessage().text, QStringLiteral("Add in all the details"));
    EXPECT_EQ(dialogs::defaultAnswer(app.responder.lastMessage()), dialogs::Answer::No);  // Enter writes nothing
    // Leaves out the first four characters of the key and takes the next eight: "PERS00000001"
    // gives "00000001".
    const QString picked = ProgramSearchEngine().seKey.mid(4, 8);
    EXPECT_FALSE(picked.isEmpty());
    const auto linked = db::rows(db(), QStringLiteral("SELECT KeyValue FROM CAT WHERE BRN = ? AND MARC = '700'"), {record});
    ASSERT_FALSE(linked.empty());
    // Accepting the details may change how many 700 rows there are, so each one found is checked
    // for the link, not just the row that was current.
    for (const auto& row : linked)
        EXPECT_EQ(row.value(0).toString(), picked);
    EXPECT_EQ(picked, arn);
    EXPECT_GE(gridTags(window).count(QStringLiteral("700")), 1);
}

FOLIVAR_BOTH_ENGINES(ClassicWindowOnDemo);

} // namespace
} // namespace folivar::test

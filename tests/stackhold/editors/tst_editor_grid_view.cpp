// The grid pieces both editor windows share, on a small grid in a shown
// window: the keys, the fixed rows and columns, and where the link icon and
// the notes box stand.
#include "stackhold/editors/editor_grid_view.h"
#include "stackhold/editors/notes_box.h"

#include "shared/grid/grid_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace folivar::test {
namespace {

using editors::ColumnSizing;

constexpr int RowHeight = 18;
constexpr int ValueColumn = 2;

// A window with a panel holding a laid-out grid of 30 rows and 4 columns
// (the value in column 2), and a button to take the focus.
class GridView : public ::testing::Test {
protected:
    // Everything below is a direct or indirect child of the window, which deletes them all, so no
    // test deletes a widget. Members are destroyed in reverse order: the model goes before the
    // grid, which a Qt view copes with by dropping a destroyed model.
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QTableView* grid = new QTableView(panel);
    QPushButton* other = new QPushButton(QStringLiteral("Other"), &window);
    QStandardItemModel model{30, 4};
    GridLayout layout;

    void SetUp() override
    {
        auto* box = new QVBoxLayout(&window);
        box->addWidget(panel);
        box->addWidget(other);
        // Each text names its own place, so row 3, column 2 holds "r3c2" and a value read back
        // shows which cell it came from.
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                model.setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
        grid->setModel(&model);
        layout = MakeGridLayout(grid, {{QStringLiteral("Marc"), 5, {}}, {QStringLiteral("Value"), 30, {}},
                                       {QStringLiteral("Sg"), 3, {}}});
        window.resize(800, 400);
        window.show();
        // Keyboard focus only takes effect in an active window, so the window is shown and
        // activated before the grid asks for the focus.
        QApplication::setActiveWindow(&window);
        LayoutGrid(layout);
        editors::setUpEditorGrid(grid, RowHeight, ColumnSizing::Fixed);
        // Tests that set no current cell start from row 3; a notes box opened without choosing a
        // row first relies on this.
        grid->setCurrentIndex(model.index(3, ValueColumn));
        grid->setFocus();
    }

    // The editor of the cell being edited; none while no cell is edited.
    QLineEdit* cellEditor() const
    {
        // A closed editor can linger as a hidden child until its deferred deletion runs, so only a
        // visible one counts as editing.
        for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
};

TEST_F(GridView, EnterStartsEditingTheCellAndEscEndsItWithoutStoringWhatWasTyped)
{
    struct Case {
        const char* name;
        Qt::Key ending;
        const char* stored;
    };
    const Case cases[] = {
        {"Enter in the editor stores the cell", Qt::Key_Return, "typed"},
        {"Esc ends the editing and keeps the value", Qt::Key_Escape, "r3c2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Enter case leaves "typed" in the model, so each case puts the starting value back
        // first. The model deletes the item that is replaced.
        model.setItem(3, ValueColumn, new QStandardItem(QStringLiteral("r3c2")));
        grid->setCurrentIndex(model.index(3, ValueColumn));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QLineEdit* editor = cellEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("typed"));
        QTest::keyClick(editor, c.ending);
        // Storing and closing may be queued rather than finished inside the key press, so pending
        // events run before the result is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(cellEditor(), nullptr);
        EXPECT_EQ(cell(3, ValueColumn), QString::fromLatin1(c.stored));
    }
}

TEST_F(GridView, RowsKeepTheirHeightAndTheHeaderIsOneRowHigh)
{
    EXPECT_EQ(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(grid->rowHeight(5), RowHeight);
    EXPECT_EQ(grid->horizontalHeader()->height(), RowHeight);
    // The row is added after the set-up, so its height must come from the header's default and not
    // from a pass over the rows that existed then.
    model.appendRow(new QStandardItem(QStringLiteral("new")));
    EXPECT_EQ(grid->rowHeight(model.rowCount() - 1), RowHeight);
}

TEST_F(GridView, ADraggedColumnBorderMovesOnlyResizableColumns)
{
    for (const ColumnSizing sizing : {ColumnSizing::Fixed, ColumnSizing::Resizable}) {
        SCOPED_TRACE(sizing == ColumnSizing::Fixed ? "fixed" : "resizable");
        // Repeats the layout and set-up in the order SetUp uses. The grid is already fixed by the
        // time the second pass asks for resizable columns, so the set-up must also be able to
        // switch a grid over.
        LayoutGrid(layout);
        editors::setUpEditorGrid(grid, RowHeight, sizing);
        QHeaderView* header = grid->horizontalHeader();
        const int before = header->sectionSize(1);
        // The last pixel inside column 1, close enough to the border to grab it: a column starting
        // at 50 and 100 wide gives 50 + 100 - 1 = 149.
        const int border = header->sectionViewportPosition(1) + before - 1;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, RowHeight / 2));
        QTest::mouseMove(header->viewport(), QPoint(border + 40, RowHeight / 2));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border + 40, RowHeight / 2));
        EXPECT_EQ(header->sectionSize(1), sizing == ColumnSizing::Fixed ? before : before + 40);
    }
}

TEST_F(GridView, TheLinkIconStandsJustLeftOfTheValueCellBesideTheCurrentRow)
{
    struct Case {
        int row;
        int scrolledTo;
        int lowerBy;
    };
    // The last case checks a scrolled grid. Expected positions are read after scrolling, so the
    // test holds even if the grid ends too soon to bring row 15 right to the top.
    for (const Case& c : {Case{0, 0, 0}, Case{3, 0, 1}, Case{20, 15, 1}}) {
        SCOPED_TRACE(c.row);
        grid->scrollTo(model.index(c.scrolledTo, 0), QAbstractItemView::PositionAtTop);
        const QRect cell = editors::gridCellRect(grid, c.row, ValueColumn, panel);
        const QPoint icon = editors::linkIconPosition(grid, c.row, ValueColumn, 16, panel, c.lowerBy);
        // The icon is 16 wide and touches the cell without overlapping it: a cell starting at 200
        // puts the icon at 184.
        EXPECT_EQ(icon.x() + 16, cell.left());
        EXPECT_EQ(icon.y(), cell.top() + c.lowerBy);
        // Checks gridCellRect against Qt's own rectangle, which is relative to the viewport and
        // has to be mapped to the panel before the two compare.
        EXPECT_EQ(cell.top(), grid->viewport()->mapTo(panel, grid->visualRect(model.index(c.row, ValueColumn)).topLeft()).y());
    }
}

TEST_F(GridView, TheNotesBoxCoversTheValueCellAndHandsItsTextBackWhenItLosesTheFocus)
{
    for (const int rowsHigh : {4, 6}) {
        SCOPED_TRACE(rowsHigh);
        editors::NotesBox box(grid, panel, rowsHigh, QPoint(0, 1));
        QSignalSpy closed(&box, &editors::NotesBox::closed);
        // The current cell is in column 1 on purpose: the box takes its row from the current cell
        // but its column from the argument to open.
        grid->setCurrentIndex(model.index(3, 1));
        box.open(QStringLiteral("old note"), ValueColumn);

        const QRect cell = editors::gridCellRect(grid, 3, ValueColumn, panel);
        EXPECT_TRUE(box.isVisible());
        // The offset moves the box without shrinking it. Four rows give 4 * 18 = 72 pixels of
        // height, six give 108.
        EXPECT_EQ(box.geometry(), QRect(cell.topLeft() + QPoint(0, 1), QSize(cell.width(), rowsHigh * RowHeight)));
        EXPECT_FALSE(grid->isEnabled());
        EXPECT_TRUE(box.hasFocus());
        EXPECT_EQ(box.toPlainText(), QStringLiteral("old note"));

        // The typed text is expected after the old note, so opening must leave the cursor at the
        // end.
        QTest::keyClicks(&box, QStringLiteral(" and more"));
        other->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(box.isVisible());
        EXPECT_TRUE(grid->isEnabled());
        ASSERT_EQ(closed.count(), 1);
        EXPECT_EQ(closed.at(0).at(0).toString(), QStringLiteral("old note and more"));
    }
}

TEST_F(GridView, TheNotesBoxStaysOpenWhileAMenuHasTheFocusAndOpensOnlyOnARow)
{
    editors::NotesBox box(grid, panel, 4, QPoint());
    QSignalSpy closed(&box, &editors::NotesBox::closed);
    box.open(QStringLiteral("note"), ValueColumn);
    // The event is sent by hand, so the focus never really moves; only the popup reason tells the
    // box to stay open.
    QFocusEvent menuFocus(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&box, &menuFocus);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(closed.count(), 0);

    // Closes the box first, so that the checks below show that opening without a current row
    // leaves it hidden and the grid enabled.
    other->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(QModelIndex());
    box.open(QStringLiteral("nothing"), ValueColumn);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(grid->isEnabled());
}

TEST_F(GridView, TheNotesBoxLengthLimitStopsTypingAndPastingButOpensALongerValueWhole)
{
    editors::NotesBox box(grid, panel, 6, QPoint());
    box.setMaxLength(10);
    // Two characters over the limit of 10: opening must not cut a stored value, while further
    // typing is refused.
    const QString longer(12, QLatin1Char('x'));
    box.open(longer, ValueColumn);
    EXPECT_EQ(box.toPlainText(), longer);
    QTest::keyClicks(&box, QStringLiteral("yz"));
    EXPECT_EQ(box.toPlainText(), longer);

    box.setPlainText(QStringLiteral("1234567"));
    box.moveCursor(QTextCursor::End);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("abc"));
    // The line break counts as one character: 7 + 1 leaves room for "ab", and "c" is dropped.
    EXPECT_EQ(box.toPlainText(), QStringLiteral("1234567\nab"));

    box.setPlainText(QStringLiteral("12345"));
    // Setting the text puts the cursor at the start, so it is moved to the end before pasting.
    box.moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("pasted text"));
    box.paste();
    // A paste that is too long is cut, not refused: 5 characters are there, so the first 5 of the
    // 11 pasted ones fit.
    EXPECT_EQ(box.toPlainText(), QStringLiteral("12345paste"));
}

// The busy pointer takes back only the hourglasses it set, so another part's
// pointer stays when the window is done, and an extra "done" changes nothing.
TEST(BusyPointer, TakesBackOnlyThePointersItSet)
{
    // Qt keeps override pointers on an application-wide stack. The hand goes at the bottom, and
    // the two show(true) calls put two hourglasses above it.
    QApplication::setOverrideCursor(Qt::PointingHandCursor);
    editors::BusyPointer busy;
    busy.show(true);
    busy.show(true);
    ASSERT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.show(false);
    // One hourglass is still on the stack, since each show(false) takes back a single one.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    busy.show(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    busy.show(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // Removes the test's own hand pointer. The stack must then be empty, which proves no hourglass
    // was left behind for later tests.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace folivar::test

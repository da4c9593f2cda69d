#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/cell_editor.h"
#include "shared/grid/date_box.h"
#include "shared/grid/grid_view.h"
#include "support/date_typing.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

#include <functional>

using namespace folivar;
using folivar::test::CellEntry;
using Model = EditableGridModel;

namespace {

const QDateTime Stamped(QDate(2026, 2, 21), QTime(14, 35));
const QDate Started(2027, 1, 15);

// Two copies in a grid as the windows make it: A1 with a stock date and time
// and a starting date, A2 with neither. Column 1 "Date" holds a date and
// time, column 2 "Starting Date" a date.
class DateCells : public ::testing::TestWithParam<db::Engine> {
protected:
    test::TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
    QWidget window;
    QTableView* grid = makeWindowGrid(&window);
    Model model{db};

    void SetUp() override
    {
        setClock(&clock);
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, StockDate, ChannelStart) VALUES ('A1', '1', ?, ?)"),
                    {Stamped, Started});
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES ('A2', '1')"));
        const QString stock = QStringLiteral("STOCK");
        model.setColumns({{QStringLiteral("AccNo"), QStringLiteral("Acc No."), stock},
                          {QStringLiteral("StockDate"), QStringLiteral("Date"), stock, {}, Model::Format::ShortDate},
                          {QStringLiteral("ChannelStart"), QStringLiteral("Starting Date"), stock}});
        model.setTables({{stock, {QStringLiteral("AccNo")}}});
        model.setStatement(QStringLiteral("SELECT AccNo, StockDate, ChannelStart FROM STOCK ORDER BY AccNo"));
        model.setAllowAdd(false);
        model.select();
        grid->setModel(&model);
        grid->parentWidget()->setGeometry(0, 0, 600, 200);
        grid->setGeometry(0, 0, 600, 200);
        for (int column = 0; column < 3; ++column)
            grid->setColumnWidth(column, 180);
        window.resize(600, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { setClock(nullptr); }

    // The grids of the windows: their own cell editor, or none (dates still
    // in a DateBox).
    void useCellEditors(bool own)
    {
        for (int column = 0; column < 3; ++column)
            grid->setItemDelegateForColumn(column, own ? new CellEditor(grid, 0) : nullptr);
    }
    void reset()
    {
        db::execute(db, QStringLiteral("UPDATE STOCK SET StockDate = ?, ChannelStart = ? WHERE AccNo = 'A1'"),
                    {Stamped, Started});
        db::execute(db, QStringLiteral("UPDATE STOCK SET StockDate = NULL, ChannelStart = NULL WHERE AccNo = 'A2'"));
        model.select();
        responder.clear();
    }
    QVariant stored(const QString& accNo, const QString& column)
    {
        return db::scalar(db, QStringLiteral("SELECT %1 FROM STOCK WHERE AccNo = ?").arg(column), {accNo});
    }
};

const struct {
    int row;
    int column;
    const char* field;
} Cells[] = {
    {0, 1, "StockDate"}, {1, 1, "StockDate"}, {0, 2, "ChannelStart"}, {1, 2, "ChannelStart"},
};

} // namespace

// Filled and empty cells, a date and a date and time, take the three typed
// forms however the editor was opened, through a window's cell editor or the
// grid's own; a date and time takes the day typed with no time of day.
TEST_P(DateCells, TakeTheThreeTypedFormsFilledOrEmpty)
{
    for (bool own : {false, true}) {
        useCellEditors(own);
        for (CellEntry entry : {CellEntry::KeyOnCell, CellEntry::EditKey, CellEntry::DoubleClickThenClick})
            for (const char* typed : {"20 Mar 2027", "20/03/2027", "2027-03-20"})
                for (const auto& cell : Cells) {
                    SCOPED_TRACE(testing::Message() << (own ? "cell editor, " : "grid's own, ") << test::entryName(entry)
                                                    << ", " << typed << ", row " << cell.row << " " << cell.field);
                    reset();
                    QLineEdit* editor = test::openAndType(grid, model.index(cell.row, cell.column),
                                                          QString::fromLatin1(typed), entry);
                    ASSERT_NE(qobject_cast<DateBox*>(editor), nullptr);
                    EXPECT_NE(editor->findChild<QToolButton*>(), nullptr);  // its calendar button
                    EXPECT_EQ(editor->text(), QString::fromLatin1(typed));
                    QTest::keyClick(editor, Qt::Key_Return);
                    QApplication::processEvents();
                    const QVariant value = stored(cell.row == 0 ? QStringLiteral("A1") : QStringLiteral("A2"),
                                                  QString::fromLatin1(cell.field));
                    EXPECT_EQ(db::readDateTime(value), QDateTime(QDate(2027, 3, 20), QTime(0, 0)));
                    EXPECT_EQ(model.data(model.index(cell.row, cell.column)).toString(), QStringLiteral("20 Mar 2027"));
                    EXPECT_TRUE(responder.messages().isEmpty());
                }
    }
    EXPECT_TRUE(grid->findChildren<QAbstractSpinBox*>().isEmpty());
}

// Anything else is said once, naming the column's caption; the editor
// closes and the cell, like the row stored, keeps its value. The same day
// typed again writes nothing, so a date and time keeps its time of day.
TEST_P(DateCells, RefuseAnythingElseOnceAndKeepTheOldValue)
{
    for (bool own : {false, true}) {
        useCellEditors(own);
        for (const char* typed : {"31/02/2027", "2027-13-01", "soon"})
            for (const auto& cell : Cells) {
                SCOPED_TRACE(testing::Message() << (own ? "cell editor, " : "grid's own, ") << typed << ", row "
                                                << cell.row << " " << cell.field);
                reset();
                const QString before = model.data(model.index(cell.row, cell.column)).toString();
                ASSERT_TRUE(test::typeIntoCell(grid, model.index(cell.row, cell.column), QString::fromLatin1(typed),
                                               CellEntry::EditKey));
                const QString caption = cell.column == 1 ? QStringLiteral("Date") : QStringLiteral("Starting Date");
                EXPECT_EQ(responder.messageTexts(), QStringList{DateBox::notADate(caption, QString::fromLatin1(typed))});
                EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
                EXPECT_EQ(test::cellEditor(grid), nullptr);
                EXPECT_EQ(model.data(model.index(cell.row, cell.column)).toString(), before);
                EXPECT_FALSE(model.isChanged(cell.row));
            }
    }
    EXPECT_EQ(db::readDateTime(stored(QStringLiteral("A1"), QStringLiteral("StockDate"))), Stamped);
    EXPECT_TRUE(stored(QStringLiteral("A2"), QStringLiteral("StockDate")).isNull());

    reset();
    ASSERT_TRUE(test::typeIntoCell(grid, model.index(0, 1), QStringLiteral("21/02/2026"), CellEntry::KeyOnCell));
    EXPECT_EQ(db::readDateTime(stored(QStringLiteral("A1"), QStringLiteral("StockDate"))), Stamped);
    EXPECT_TRUE(responder.messages().isEmpty());
}

// A day picked in the cell's calendar is the cell's once the cell is left;
// Delete empties an optional date.
TEST_P(DateCells, TakeADayPickedInTheCalendarAndAnEmptiedDate)
{
    useCellEditors(true);
    reset();
    QLineEdit* editor = test::openAndType(grid, model.index(1, 2), QString(), CellEntry::EditKey);
    auto* box = qobject_cast<DateBox*>(editor);
    ASSERT_NE(box, nullptr);
    box->findChild<QToolButton*>()->click();
    ASSERT_NE(box->calendar(), nullptr);
    EXPECT_EQ(box->calendar()->selectedDate(), QDate(2026, 12, 17));  // today, the cell being empty
    EXPECT_EQ(test::cellEditor(grid), editor);                          // still open under the calendar
    emit box->calendar()->clicked(QDate(2027, 1, 4));
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(db::readDate(stored(QStringLiteral("A2"), QStringLiteral("ChannelStart"))), QDate(2027, 1, 4));

    editor = test::openAndType(grid, model.index(0, 2), QString(), CellEntry::EditKey);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(stored(QStringLiteral("A1"), QStringLiteral("ChannelStart")).isNull());
    EXPECT_TRUE(responder.messages().isEmpty());
}

FOLIVAR_BOTH_ENGINES(DateCells);

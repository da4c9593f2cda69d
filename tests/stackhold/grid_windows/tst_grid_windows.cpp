// The grid windows as a librarian works them: through the real view, its
// row selectors and its cells' own editors.

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/dialogs/widget_responder.h"
#include "shared/grid/date_box.h"
#include "shared/program_values.h"
#include "stackhold/parameters/code_table_windows.h"
#include "stackhold/parameters/register_parameter_windows.h"
#include "stackhold/shell/grid_window.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "stackhold/stock/serials_window.h"
#include "stackhold/stock/stock_control_window.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace folivar::test {
namespace {

using shell::GridWindow;

class GridWindows : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0))};

    void SetUp() override
    {
        setClock(&clock);
        g().gDB = db;
    }
    void TearDown() override { setClock(nullptr); }

    int count(const QString& sql, const QVariantList& values = {}) const
    {
        return db::scalar(db, sql, values).toInt();
    }

    // The stock window on a title with the copies given.
    std::unique_ptr<GridWindow> stockWindowWith(const QStringList& copies)
    {
        addTitleWith(copies);
        return onTheTitle(std::make_unique<stock::StockControl>(stock::StockControl::Variant::Stock, noServices()));
    }
    // The serials window on a title without issues.
    std::unique_ptr<GridWindow> serialsWindow()
    {
        addTitleWith({});
        return onTheTitle(std::make_unique<stock::Serials>(noServices()));
    }

private:
    void addTitleWith(const QStringList& copies)
    {
        if (count(QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = '00000001'")) == 0)
            db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000001', 'BK', 'A title')"));
        for (const QString& accNo : copies)
            db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN) VALUES (?, '00000001')"), {accNo});
    }
    static stock::StockWindowServices noServices() { return {nullptr, [] { return false; }}; }
    // The window shown with the title typed into its key box.
    std::unique_ptr<GridWindow> onTheTitle(std::unique_ptr<GridWindow> window)
    {
        window->show();
        auto* key = window->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
        key->setText(QStringLiteral("00000001"));
        QTest::keyClick(key, Qt::Key_Return);
        responder.clear();
        return window;
    }
};

// Clicks the record selector (the vertical header) of a row.
void clickSelector(QTableView* grid, int row)
{
    QHeaderView* selectors = grid->verticalHeader();
    const QPoint middle(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, middle);
}

// The editor the view opened on a cell; nullptr when none is open. An
// editor closed a moment ago may linger hidden until it is deleted.
QLineEdit* openEditor(QTableView* grid)
{
    for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

// Opens the cell's editor as a key press would and types over what it holds;
// the editor stays open (nullptr when none opened).
QLineEdit* typeOverCell(QTableView* grid, const QModelIndex& cell, const QString& text)
{
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QLineEdit* editor = openEditor(grid);
    if (editor) {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }
    return editor;
}

// Types over the cell and leaves it with `key`.
void typeIntoCell(QTableView* grid, const QModelIndex& cell, const QString& text, Qt::Key key)
{
    QLineEdit* editor = typeOverCell(grid, cell, text);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, key);
    QCoreApplication::processEvents();  // Enter hands the text over once the key is done
}

// A click on the second row's selector makes that row the one Delete acts on
// and names, in a code window, the stock grid and a window with a delete
// guard. The first row is current before the click; deleting it would show
// (Locations: the guard's count of copies) or remove another key.
TEST_P(GridWindows, DeleteActsOnTheRowWhoseSelectorWasClicked)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<GridWindow>()> open;
        const char* table;
        const char* key;
        QStringList told;
    } cases[] = {
        {"languages",
         [this] {
             db::execute(db, QStringLiteral("DELETE FROM TYPELANG"));
             db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES "
                                            "('aaa', 'One'), ('bbb', 'Two'), ('ccc', 'Three')"));
             return std::unique_ptr<GridWindow>(parameters::MaintLanguages());
         },
         "TYPELANG", "LangType", {}},
        {"locations",
         [this] {
             db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES "
                                            "('MAIN', 'Main'), ('BRANCH', 'Branch'), ('ANNEX', 'Annex')"));
             db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, Locn) VALUES ('X1', 'MAIN'), ('X2', 'MAIN')"));
             return std::unique_ptr<GridWindow>(parameters::MaintLocations());
         },
         "LOCATIONS", "Locn", {QStringLiteral("Are you sure you want to delete this location ?")}},
        {"stock",
         [this] { return stockWindowWith({QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}); },
         "STOCK", "AccNo",
         {QStringLiteral("Delete Acc/No :A2"), QStringLiteral("Stock Transferred to Stock Audit File")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        std::unique_ptr<GridWindow> window = c.open();
        window->show();
        QTableView* grid = window->grid();
        EditableGridModel& model = window->model();
        ASSERT_EQ(model.dataRowCount(), 3);
        const QString key = QLatin1String(c.key);
        const QString chosen = model.value(1, key).toString();
        const QString table = QLatin1String(c.table);
        const QString rows = QStringLiteral("SELECT count(*) FROM %1").arg(table);
        const int before = count(rows);
        grid->setCurrentIndex(model.index(0, 1));
        grid->setFocus();

        clickSelector(grid, 1);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(1));
        EXPECT_FALSE(grid->selectionModel()->isRowSelected(0));
        if (!c.told.isEmpty())
            responder.answer(dialogs::Answer::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);

        EXPECT_EQ(responder.messageTexts(), c.told);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, key), {chosen}), 0);
        EXPECT_EQ(count(rows), before - 1);
        EXPECT_EQ(model.dataRowCount(), 2);
    }
}

// A Yes/No cell takes a first letter Y or N and cancels anything else
// without a word; a number cell tells once what it cannot take. Either way
// the editor closes on the old value, and Tab on the last row's refused cell
// starts no new row.
TEST_P(GridWindows, AValueACellCannotTakeClosesTheEditorOnTheOldValue)
{
    db::execute(db, QStringLiteral("DELETE FROM STOCKSTATUS"));
    db::execute(db, QStringLiteral("INSERT INTO STOCKSTATUS (Status, Description, AllowIssue) VALUES (?, ?, ?), (?, ?, ?)"),
                {QStringLiteral("0"), QStringLiteral("On the shelf"), true, QStringLiteral("9"), QStringLiteral("Missing"), true});
    std::unique_ptr<GridWindow> statuses(parameters::MaintStockStatus());
    statuses->show();
    std::unique_ptr<GridWindow> stock = stockWindowWith({QStringLiteral("A1"), QStringLiteral("A2")});
    db::execute(db, QStringLiteral("UPDATE STOCK SET Price = 38.6"));
    stock->refresh();
    const QString allowIssue = QStringLiteral("SELECT AllowIssue FROM STOCKSTATUS WHERE Status = '9'");
    const QString price = QStringLiteral("SELECT Price FROM STOCK WHERE AccNo = 'A2'");
    const QString noDate = QStringLiteral("SELECT count(*) FROM STOCK WHERE AccNo = 'A2' AND StockDate IS NULL");
    const struct {
        const char* name;
        GridWindow* window;
        int column;
        const char* typed;
        Qt::Key key;
        const char* shown;  // nullptr: the old value stays
        QStringList told;
        QString stored;
        QVariant storedValue;
    } cases[] = {
        {"x then Tab", statuses.get(), 3, "x", Qt::Key_Tab, nullptr, {}, allowIssue, true},
        {"maybe then Enter", statuses.get(), 3, "maybe", Qt::Key_Return, nullptr, {}, allowIssue, true},
        {"emptied", statuses.get(), 3, "", Qt::Key_Return, nullptr, {}, allowIssue, true},
        {"n", statuses.get(), 3, "n", Qt::Key_Return, "No", {}, allowIssue, false},
        {"yes", statuses.get(), 3, "yes", Qt::Key_Tab, "Yes", {}, allowIssue, true},
        {"abc then Tab", stock.get(), 8, "abc", Qt::Key_Tab, nullptr,
         {QStringLiteral("The value abc does not fit the column Price")}, price, 38.6},
        {"abc then Enter", stock.get(), 8, "abc", Qt::Key_Return, nullptr,
         {QStringLiteral("The value abc does not fit the column Price")}, price, 38.6},
        {"a price", stock.get(), 8, "12.5", Qt::Key_Return, "12.50", {}, price, 12.5},
        {"no date then Tab", stock.get(), 7, "31/02/2027", Qt::Key_Tab, nullptr,
         {DateBox::notADate(QStringLiteral("Date"), QStringLiteral("31/02/2027"))}, noDate, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        QTableView* grid = c.window->grid();
        EditableGridModel& model = c.window->model();
        const int rows = model.dataRowCount();
        const QModelIndex cell = model.index(rows - 1, c.column);
        const QString before = cell.data().toString();

        typeIntoCell(grid, cell, QLatin1String(c.typed), c.key);

        EXPECT_EQ(responder.messageTexts(), c.told);
        EXPECT_EQ(cell.data().toString(), c.shown ? QLatin1String(c.shown) : before);
        EXPECT_EQ(db::scalar(db, c.stored), c.storedValue);
        EXPECT_EQ(model.dataRowCount(), rows);
        if (!c.shown) {
            EXPECT_EQ(openEditor(grid), nullptr);
            EXPECT_EQ(grid->currentIndex(), cell);
        }
    }
}

// A child window standing for the main menu: the first control of the main
// window that takes the keys.
class MenuStandIn : public shell::ChildWindow {
public:
    MenuStandIn() { (new QLineEdit(this))->setObjectName(QStringLiteral("FirstControl")); }
};

// Answers the box the program shows next, once it shows, the way given.
void closeTheNextBox(bool byMouse)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, byMouse] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->deleteLater();
        poll->stop();
        if (byMouse)
            QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    poll->start(10);
}

// A box raised while a cell is stored (the window's own refusal, the grid's
// "Please enter ...") gives the keys back to the grid window and the cell it
// came from, whether it was closed with Enter or the mouse: the main menu
// does not come to the front.
TEST_P(GridWindows, ARefusalWhileACellIsStoredLeavesTheGridWindowInFront)
{
    db::execute(db, QStringLiteral("DELETE FROM TYPELANG"));
    db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('eng', 'English')"));
    db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, Language) VALUES ('00000001', 'eng')"));
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Main')"));
    parameters::registerParameterWindows();
    shell::MDIParent main;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.addChild(new MenuStandIn)->showMaximized();
    const struct {
        const char* name;
        const char* window;
        int row, column;
        const char* typed;
        QString told;
    } stores[] = {
        {"a code in use", "MaintLanguages", 0, 1, "xyz",
         QStringLiteral("The language eng is used by 1 members and cannot be changed.")},
        {"a new row without its code", "MaintLocations", 1, 2, "Branch", QStringLiteral("Please enter a Locn.")},
    };
    dialogs::WidgetResponder boxes;
    for (const auto& store : stores) {
        for (const bool byMouse : {false, true}) {
            SCOPED_TRACE(std::string(store.name) + (byMouse ? ", closed with the mouse" : ", closed with Enter"));
            auto* window = static_cast<GridWindow*>(main.openWindow(QLatin1String(store.window)));
            ASSERT_NE(window, nullptr);
            window->model().cancelRow(store.row);
            dialogs::setResponder(&boxes);
            closeTheNextBox(byMouse);
            const QModelIndex cell = window->model().index(store.row, store.column);
            typeIntoCell(window->grid(), cell, QLatin1String(store.typed), Qt::Key_Return);
            dialogs::setResponder(&responder);
            // The window system gives the keys back to the main window.
            main.activateWindow();
            QCoreApplication::processEvents();

            EXPECT_EQ(main.activeChild(), window);
            EXPECT_TRUE(window->grid()->isAncestorOf(QApplication::focusWidget()) || window->grid()->hasFocus());
            EXPECT_EQ(window->grid()->currentIndex(), cell);
        }
    }
    shell::clearRegistry();
}

// The columns of a grid window share its grid's width by their weights, and
// none is narrower than its caption.
::testing::AssertionResult columnsShareTheWidth(const QTableView* grid, const QList<int>& weights)
{
    const QHeaderView* header = grid->horizontalHeader();
    int total = 0;
    for (const int weight : weights)
        total += weight;
    const int width = header->sectionViewportPosition(weights.size()) + header->sectionSize(weights.size());
    for (int column = 1; column <= weights.size(); ++column) {
        const int expected = width * weights.at(column - 1) / total;
        const int caption = header->fontMetrics().horizontalAdvance(
            grid->model()->headerData(column, Qt::Horizontal).toString());
        if (std::abs(header->sectionSize(column) - expected) > 2 || header->sectionSize(column) < caption)
            return ::testing::AssertionFailure() << "column " << column << " is " << header->sectionSize(column)
                                                 << " pixels wide of a grid " << grid->viewport()->width();
    }
    if (width < grid->viewport()->width() * 9 / 10)
        return ::testing::AssertionFailure() << "the columns take " << width << " of " << grid->viewport()->width();
    return ::testing::AssertionSuccess();
}

// Going to another child window and back, or opening a window that fell
// behind, lays the columns out again at the window's full size.
TEST_P(GridWindows, ColumnsKeepTheirShareWhenTheWindowComesBackToTheFront)
{
    parameters::registerParameterWindows();
    shell::MDIParent main;
    main.resize(1280, 800);
    main.show();
    main.addChild(new MenuStandIn)->showMaximized();
    const struct {
        const char* name;
        QList<int> weights;
    } windows[] = {{"MaintLanguages", {2, 8}}, {"MaintStockStatus", {2, 10, 2}}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        auto* window = static_cast<GridWindow*>(main.openWindow(QLatin1String(w.name)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(columnsShareTheWidth(window->grid(), w.weights));
        for (int away = 0; away < 2; ++away) {
            main.area()->activateNextSubWindow();
            QCoreApplication::processEvents();
            main.openWindow(QLatin1String(w.name));
            QCoreApplication::processEvents();
            ASSERT_EQ(main.activeChild(), window);
            EXPECT_TRUE(columnsShareTheWidth(window->grid(), w.weights)) << "back the " << away + 1 << ". time";
        }
    }
    shell::clearRegistry();
}

// Leaving a window over a new row that cannot be stored asks one question,
// in one box, which says why: with the row's cell accepted or still being
// edited, and in Serials too, which stores its pending edits as it closes.
// No keeps the window and what was typed, Yes lets both go.
TEST_P(GridWindows, LeavingARowThatCannotBeStoredAsksOneQuestion)
{
    const QString discard = QStringLiteral("\r\n\r\nDiscard the changes to this row?");
    const struct {
        const char* name;
        std::function<std::unique_ptr<GridWindow>()> open;
        int column;
        const char* table;
        QString why;
    } cases[] = {
        {"locations", [] { return std::unique_ptr<GridWindow>(parameters::MaintLocations()); }, 2, "LOCATIONS",
         QStringLiteral("Please enter a Locn.")},
        {"serials", [this] { return serialsWindow(); }, 4, "STOCK", QStringLiteral("Please enter an AccNo.")},
    };
    for (const auto& c : cases)
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (accepted ? ", the cell accepted" : ", the cell being edited"));
        std::unique_ptr<GridWindow> window = c.open();
        window->show();
        QTableView* grid = window->grid();
        const QString rows = QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table));
        const int before = count(rows);
        const QModelIndex cell = window->model().index(window->model().dataRowCount(), c.column);
        if (accepted)
            typeIntoCell(grid, cell, QStringLiteral("12"), Qt::Key_Return);
        else
            ASSERT_NE(typeOverCell(grid, cell, QStringLiteral("12")), nullptr);

        responder.clear();
        responder.answer(dialogs::Answer::No);
        EXPECT_FALSE(window->close());
        EXPECT_EQ(responder.messageTexts(), QStringList{c.why + discard});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->model().value(window->model().currentRow(), window->model().column(c.column).field).toString(),
                  QStringLiteral("12"));

        responder.clear();
        responder.answer(dialogs::Answer::Yes);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(responder.messageTexts(), QStringList{c.why + discard});
        EXPECT_EQ(count(rows), before);
    }
}

// A value the cell being edited cannot take, as the window is left, is told
// in one box and keeps the window open with the cell as it was; leaving
// again then asks nothing.
TEST_P(GridWindows, LeavingOverAValueTheCellCannotTakeTellsItAndStays)
{
    std::unique_ptr<GridWindow> stock = stockWindowWith({QStringLiteral("A1")});
    db::execute(db, QStringLiteral("UPDATE STOCK SET Price = 38.6, StockDate = NULL"));
    const struct {
        const char* name;
        int column;
        const char* typed;
        QString told;
        const char* shown;
        QString stored;
        QVariant storedValue;
    } cases[] = {
        {"a price", 8, "abc", QStringLiteral("The value abc does not fit the column Price"), "38.60",
         QStringLiteral("SELECT Price FROM STOCK"), 38.6},
        {"a date", 7, "31/02/2027", DateBox::notADate(QStringLiteral("Date"), QStringLiteral("31/02/2027")), "",
         QStringLiteral("SELECT count(*) FROM STOCK WHERE StockDate IS NULL"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        stock->refresh();
        const QModelIndex cell = stock->model().index(0, c.column);
        ASSERT_NE(typeOverCell(stock->grid(), cell, QLatin1String(c.typed)), nullptr);

        EXPECT_FALSE(stock->close());
        EXPECT_EQ(responder.messageTexts(), QStringList{c.told});
        EXPECT_TRUE(stock->isVisible());
        EXPECT_EQ(cell.data().toString(), QLatin1String(c.shown));

        responder.clear();
        EXPECT_TRUE(stock->close());
        EXPECT_EQ(responder.messageTexts(), QStringList{});
        EXPECT_EQ(db::scalar(db, c.stored), c.storedValue);
        stock->show();
    }
}

// A row the database refuses as the window is left, with the cell still
// open, is told and keeps the window open; the row goes back to what was
// stored, so leaving again asks nothing.
TEST_P(GridWindows, LeavingOverARowTheDatabaseRefusesTellsItAndStays)
{
    db::execute(db, QStringLiteral("DELETE FROM TYPELANG"));
    db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('afr', 'Afrikaans'), ('eng', 'English')"));
    std::unique_ptr<GridWindow> languages(parameters::MaintLanguages());
    languages->show();
    const QModelIndex code = languages->model().index(0, 1);
    ASSERT_EQ(code.data().toString(), QStringLiteral("afr"));
    ASSERT_NE(typeOverCell(languages->grid(), code, QStringLiteral("eng")), nullptr);

    EXPECT_FALSE(languages->close());
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_TRUE(languages->isVisible());
    EXPECT_EQ(code.data().toString(), QStringLiteral("afr"));

    responder.clear();
    EXPECT_TRUE(languages->close());
    EXPECT_EQ(responder.messageTexts(), QStringList{});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TYPELANG WHERE LangType = 'afr'")), 1);
}

FOLIVAR_BOTH_ENGINES(GridWindows);

} // namespace
} // namespace folivar::test

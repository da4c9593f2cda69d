/*
 * Tests the grid windows that maintain code tables such as languages, locations, member types and
 * MARC codes. A typical test prepares rows with SQL, opens a window, drives it through its model
 * or with simulated clicks and keys, and then compares the model, the database and the messages
 * the user would have seen. The fixture provides the shared state: the test database, which is
 * also the program's own through g(), and the responder that answers message boxes. Answers have
 * to be scripted before the action that asks, and rows a window should show at opening have to be
 * in the table before it is opened.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "stackhold/parameters/code_table_windows.h"
#include "stackhold/parameters/marc_codes_window.h"
#include "stackhold/parameters/member_types_window.h"
#include "stackhold/parameters/publication_types_window.h"
#include "stackhold/parameters/register_parameter_windows.h"
#include "stackhold/parameters/transaction_types_window.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace folivar;
using folivar::test::clickHeader;
using folivar::test::shownColumn;

namespace {

// Adds nothing to the base fixture. It gives these tests a suite name of their own, to which the
// engine parameters are then bound.
class CodeTableWindows : public test::ParameterWindowTest {};

// Types a text into a cell of the grid through its editor and accepts it.
void typeIntoCell(QTableView* grid, const QModelIndex& cell, const QString& text)
{
    // The cell is made current first, as a click would do, so the grid's idea of the current row
    // agrees with the row being edited.
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QLineEdit* editor = nullptr;  // the editor of a cell edited before may linger, hidden
    // Only a visible editor counts, and a widget is visible only when its parents are, so the
    // window has to be shown before this helper is called.
    for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    // In a helper, ASSERT leaves the helper only. The calling test records the failure and goes on
    // with its next statement.
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over once the key is done
}

// Clicks the middle of a cell through the viewport, so the grid treats it as the user's attempt to
// move there and may refuse it, for example while the row being left cannot be stored. The cell
// has to be laid out on screen for its rectangle to be valid.
void clickCell(QTableView* grid, const QModelIndex& cell)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

} // namespace

// The table is emptied first, so this covers a window with nothing to show: headers and report
// name must be there all the same, and opening must not raise a message. The count of 0 leaves the
// add row out.
TEST_P(CodeTableWindows, AnEmptyTableOpensWithItsHeaderButtonsAndNamesItsReport)
{
    db::execute(db, QStringLiteral("DELETE FROM TYPELANG"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLanguages());
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Maintain Languages"));
    QAbstractItemModel* model = window->grid()->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Description"));
    EXPECT_TRUE(window->grid()->isColumnHidden(0));
    EXPECT_EQ(window->model().dataRowCount(), 0);
    // Opening the window sets the program-wide report name. The doubled backslash in the source is
    // one backslash in the value.
    EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\Languages.rpt"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

// Dropping the table makes the load fail. The window object is still returned to the caller, so
// code that opens one has to look at loaded() and not merely at the pointer.
TEST_P(CodeTableWindows, AnUnreadableTableIsReportedAndNamesNoReport)
{
    db::execute(db, QStringLiteral("DROP TABLE TYPELANG"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLanguages());
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
    // The fixed opening text is 44 characters long, counting the space and the line break at its
    // end. A size above 46 therefore means at least 3 more characters follow, which shows that
    // some detail of the error was added.
    EXPECT_GT(responder.lastMessage().text.size(), 46);
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    // The report name stays empty after a failed load, so a report cannot be taken for that of a
    // window that never got its rows.
    EXPECT_TRUE(g().gCurrentReportFile.isEmpty());
    EXPECT_FALSE(window->loaded());
}

// Checks that a second click on the same header keeps the ascending order instead of reversing it.
TEST_P(CodeTableWindows, HeaderButtonsSortAscendingAndTheCornerDoesNothing)
{
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLanguages());
    window->show();
    clickHeader(*window, 2);
    const QStringList once = shownColumn(*window, 2);
    clickHeader(*window, 2);
    EXPECT_EQ(shownColumn(*window, 2), once);
    // The expected order is made from the shown values themselves, ignoring letter case, so the
    // test does not depend on which languages the database starts with.
    QStringList sorted = once;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(once, sorted);
    // Column 0 is hidden and has no header button to click, so the sort is asked for directly. The
    // order by description must survive it.
    window->sortByColumn(0);
    EXPECT_EQ(shownColumn(*window, 2), once);
}

// Follows both ways a delete can be stopped: by copies that still name the location, where the
// user can only acknowledge, and by the user answering No to the question.
TEST_P(CodeTableWindows, ALocationStillHoldingCopiesIsNotDeleted)
{
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Main'), ('ANNEX', 'Annex')"));
    db::Statement copy(db, QStringLiteral("INSERT INTO STOCK (AccNo, Locn) VALUES (?, 'MAIN')"));
    // Runs the prepared insert with the numbers 2026/0 to 2026/11, which gives the 12 copies that
    // the refusal has to count.
    for (int i = 0; i < 12; ++i)
        copy.run({QStringLiteral("2026/%1").arg(i)});
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLocations());
    const int main = window->model().findFirst({{QStringLiteral("Locn"), QStringLiteral("MAIN")}});
    EXPECT_FALSE(window->model().deleteRow(main));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("You still have 12 MAIN in the database"));
    EXPECT_EQ(responder.lastMessage().buttons, dialogs::Buttons::Ok);
    // Both locations are still there, so the refusal came before anything was deleted.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(), 2);

    // The answers are used in the order they are queued: the first delete of ANNEX gets No and
    // returns false, the second gets Yes and goes through.
    responder.answer(dialogs::Answer::No).answer(dialogs::Answer::Yes);
    const int annex = window->model().findFirst({{QStringLiteral("Locn"), QStringLiteral("ANNEX")}});
    EXPECT_FALSE(window->model().deleteRow(annex));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Are you sure you want to delete this location ?"));
    EXPECT_TRUE(window->model().deleteRow(annex));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(), 1);
}

// Column 5 is Phone and column 2 is another entry of the same row. The phone is emptied before the
// other entry is changed, and the database must then hold NULL, not an empty text.
TEST_P(CodeTableWindows, EmptyAddressEntriesOfALocationAreStoredAsNoValue)
{
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Phone) VALUES ('MAIN', '021')"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLocations());
    EditableGridModel& model = window->model();
    EXPECT_TRUE(model.setData(model.index(0, 5), QString()));
    EXPECT_TRUE(model.setData(model.index(0, 2), QStringLiteral("Central")));
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT Phone FROM LOCATIONS")).isNull());
    EXPECT_TRUE(model.setData(model.index(0, 5), QStringLiteral("021 555 01 00")));
    // No storeRow stands between the edit and this query, so setData on an existing row must
    // already have written the value.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Phone FROM LOCATIONS")).toString(), QStringLiteral("021 555 01 00"));
}

// A new location with a name and no code cannot be stored: the user is told
// which cell to fill at each attempt to leave the row, and Esc or the close
// (answered "discard") lets the row go.
TEST_P(CodeTableWindows, ANewLocationWithoutACodeCanBeAbandoned)
{
    // One stored location takes model row 0, which makes row 1 the add row that the test types
    // into.
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Main')"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLocations());
    window->show();
    QTableView* grid = window->grid();
    EditableGridModel& model = window->model();
    const QString askForCode = QStringLiteral("Please enter a Locn.");

    typeIntoCell(grid, model.index(1, 2), QStringLiteral("Branch"));
    // Accepting the cell with Return already tries to store the row, so the first message comes
    // before any attempt to leave it.
    EXPECT_EQ(responder.messageTexts(), QStringList{askForCode});
    clickCell(grid, model.index(0, 2));
    // The click on row 0 adds a second, identical message, and the current cell stays in row 1
    // because the row could not be stored.
    EXPECT_EQ(responder.messageTexts(), QStringList(2, askForCode));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Focus goes back to the grid so that Esc reaches it and drops the whole row, not just the
    // text of an open editor.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(model.dataRowCount(), 1);
    clickCell(grid, model.index(0, 2));
    // Still two messages: once Esc has dropped the row, moving to row 0 has nothing left to store
    // and asks nothing.
    EXPECT_EQ(responder.messageTexts(), QStringList(2, askForCode));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // Leaving the window over the row asks one question, which says why.
    typeIntoCell(grid, model.index(1, 2), QStringLiteral("Branch"));
    // Typing the name has raised the plain request for a code again. It is cleared here so that
    // the lists below hold only what the close itself asks.
    responder.clear();
    const QString question = askForCode + QStringLiteral("\r\n\r\nDiscard the changes to this row?");
    responder.answer(dialogs::Answer::No);
    // No means the row is kept, so the close is refused and the window stays open with the
    // unfinished row in it.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(responder.messageTexts(), QStringList{question});
    responder.clear();
    responder.answer(dialogs::Answer::Yes);  // discard
    EXPECT_TRUE(window->close());
    EXPECT_EQ(responder.messageTexts(), QStringList{question});
    EXPECT_FALSE(window->isVisible());
    // Only MAIN is counted: neither abandoned row reached the table.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(), 1);
}

// Shutting the program down must respect an unfinished row in one of its windows: No stops the
// shutdown with the database and the window intact, Yes lets it finish.
TEST_P(CodeTableWindows, TheProgramDoesNotEndOverARowTheUserKeeps)
{
    parameters::registerParameterWindows();
    shell::MDIParent main;
    int ended = 0;
    // The callback is replaced by a counter, so the test can see whether and how often the program
    // would have ended.
    main.endProgram = [&ended] { ++ended; };
    main.show();
    // openWindow finds the window by its registered name, which is why the parameter windows are
    // registered before. The cast holds because MaintLocations makes a GridWindow.
    auto* window = static_cast<shell::GridWindow*>(main.openWindow(QStringLiteral("MaintLocations")));
    ASSERT_NE(window, nullptr);
    // No location was inserted, so row 0 is the add row here, and a name without a code leaves it
    // impossible to store.
    typeIntoCell(window->grid(), window->model().index(0, 2), QStringLiteral("Branch"));

    responder.clear();
    responder.answer(dialogs::Answer::No);
    EXPECT_FALSE(main.shutDown());
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("Please enter a Locn.\r\n\r\nDiscard the changes to this row?")});
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(g().gDB.isOpen());
    EXPECT_EQ(main.openedWindow(QStringLiteral("MaintLocations")), window);

    responder.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(main.shutDown());
    EXPECT_EQ(ended, 1);
    // The registry is not owned by main, so the registrations made at the start are taken back
    // explicitly.
    shell::clearRegistry();
}

// The update button collects codes used by copies or members. MAIN exists already, 'main' differs
// from it in case only and NULL is no code, so just BRANCH is added. Among the categories only
// Staff is missing.
TEST_P(CodeTableWindows, UpdateAddsOnlyTheMissingCodesInUse)
{
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('MAIN')"));
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, Locn) VALUES ('1', 'MAIN'), ('2', 'main'), ('3', 'BRANCH'), ('4', NULL)"));
    db::execute(db, QStringLiteral("INSERT INTO CATEGORIES (Category) VALUES ('Schools')"));
    db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, Category) VALUES ('1', 'Schools'), ('2', 'Staff'), ('3', NULL)"));
    for (auto* make : {parameters::MaintLocations, parameters::MaintCategory}) {
        std::unique_ptr<shell::GridWindow> window(make());
        window->findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
        // A second click must find nothing missing. If it added codes again, the row count would
        // go beyond 2.
        window->findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
        // One code present plus one added gives 2 for both windows. The count comes from the
        // model, so the open grid must show the new row as well.
        EXPECT_EQ(window->model().dataRowCount(), 2) << window->windowTitle().toStdString();
    }
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS WHERE Locn = 'BRANCH'")).toInt(), 1);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CATEGORIES WHERE Category = 'Staff'")).toInt(), 1);
    EXPECT_TRUE(responder.messages().isEmpty());
}

// Column 3 is AllowIssue. A word such as "yes" is accepted and stored as true, while "1" is
// refused and must leave the stored value as it was.
TEST_P(CodeTableWindows, AllowIssueTakesYOrN)
{
    std::unique_ptr<shell::GridWindow> window(parameters::MaintStockStatus());
    EditableGridModel& model = window->model();
    const int row = model.findFirst({{QStringLiteral("Status"), QStringLiteral("9")}});
    EXPECT_TRUE(model.setData(model.index(row, 3), QStringLiteral("yes")));
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT AllowIssue FROM STOCKSTATUS WHERE Status = '9'")).toBool());
    EXPECT_FALSE(model.setData(model.index(row, 3), QStringLiteral("1")));
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT AllowIssue FROM STOCKSTATUS WHERE Status = '9'")).toBool());
}

// GoogleTest joins parameters and tests when it starts up, not where they stand in the source, so
// the tests below this line are covered too.
FOLIVAR_BOTH_ENGINES(CodeTableWindows);

// Every column that names a code keeps it from being renamed or deleted: the
// library's defaults, another type's promotion and the templates among them.
// A delete leaves out the rows that go with the code (loan privileges).
TEST_P(CodeTableWindows, ACodeInUseIsNeitherRenamedNorDeleted)
{
    // Each entry sets up one code, the rows that use it and the exact messages expected. Counts
    // ignore letter case: copies with 'ZZ1', 'zz1' and 'ZZ1' make 3. A member type that promotes
    // to itself does not count as a use, so with ZZ9 also promoting to ZZ1 the message says 1
    // member type.
    const struct {
        const char* window;
        // A std::function holds both the plain functions and the lambdas that create a window
        // class directly. Either way the caller owns the window returned.
        std::function<shell::GridWindow*()> open;
        const char* addCode;     // a code row with the key 'ZZ1' (and Item 'a')
        const char* useCode;     // rows of other tables using it
        const char* field;       // the key field typed over
        const char* renamed;
        const char* refusal;
        // Kept apart from the rename text because the two can count differently: a loan privilege
        // blocks a rename but not a delete, and a location with copies names only its copies when
        // a delete is refused.
        const char* deleteRefusal;
    } cases[] = {
        {"locations", parameters::MaintLocations, "INSERT INTO LOCATIONS (Locn) VALUES ('ZZ1')",
         "INSERT INTO STOCK (AccNo, Locn) VALUES ('c1', 'ZZ1'), ('c2', 'zz1'), ('c3', 'ZZ1');"
         "INSERT INTO USERS (UserId, Locn) VALUES ('u1', 'ZZ1')",
         "Locn", "CENTRAL", "The location ZZ1 is used by 3 copies and 1 user and cannot be changed.",
         "You still have 3 ZZ1 in the database"},
        {"languages", parameters::MaintLanguages, "INSERT INTO TYPELANG (LangType) VALUES ('ZZ1')",
         "INSERT INTO MEMBERS (MemberNo, Language) VALUES ('m1', 'ZZ1')", "LangType", "ZZ2",
         "The language ZZ1 is used by 1 member and cannot be changed.",
         "The language ZZ1 is used by 1 member and cannot be deleted."},
        {"categories", parameters::MaintCategory, "INSERT INTO CATEGORIES (Category) VALUES ('ZZ1')",
         "INSERT INTO MEMBERS (MemberNo, Category) VALUES ('m1', 'ZZ1'), ('m2', 'ZZ1')", "Category", "ZZ2",
         "The category ZZ1 is used by 2 members and cannot be changed.",
         "The category ZZ1 is used by 2 members and cannot be deleted."},
        {"stock statuses", parameters::MaintStockStatus, "INSERT INTO STOCKSTATUS (Status) VALUES ('ZZ1')",
         "INSERT INTO STOCK (AccNo, Status) VALUES ('c1', 'ZZ1')", "Status", "ZZ2",
         "The stock status ZZ1 is used by 1 copy and cannot be changed.",
         "The stock status ZZ1 is used by 1 copy and cannot be deleted."},
        {"member types", parameters::MaintMemberType, "INSERT INTO TYPEMEMBERS (MemberType, Description) VALUES ('ZZ1', 'Staff')",
         "INSERT INTO MEMBERS (MemberNo, MemberType) VALUES ('m1', 'ZZ1')", "MemberType", "ZZ2",
         "The member type ZZ1 is used by 1 member and cannot be changed.", "You still have 1 Staff in the database"},
        {"transaction types", parameters::MaintTrxTypes, "INSERT INTO RMTRXTYPES (TrxType, DocNumber) VALUES ('ZZ1', 100000)",
         "INSERT INTO RMTRANSACTIONS (TrxType, DocNumber) VALUES ('ZZ1', '1')", "TrxType", "ZZ2",
         "The transaction type ZZ1 is used by 1 transaction and cannot be changed.",
         "The transaction type ZZ1 is used by 1 transaction and cannot be deleted."},
        {"MARC codes", [] { return new parameters::MaintMARCCodes(); }, "INSERT INTO MARC (MARC, Item) VALUES ('ZZ1', 'a')",
         "INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) VALUES ('00000001', 'ZZ1', 'a', '0', '0', 'x', ' ')",
         "Item", "b", "The MARC code ZZ1 a is used by 1 catalogue entry and cannot be changed.",
         "The MARC code ZZ1 a is used by 1 catalogue entry and cannot be deleted."},
        {"locations (members, default)", parameters::MaintLocations, "INSERT INTO LOCATIONS (Locn) VALUES ('ZZ1')",
         "INSERT INTO MEMBERS (MemberNo, Locn) VALUES ('m1', 'ZZ1');UPDATE GLOBAL SET DefaultLocation = 'ZZ1'", "Locn",
         "ZZ2", "The location ZZ1 is used by 1 member and 1 default and cannot be changed.",
         "The location ZZ1 is used by 1 member and 1 default and cannot be deleted."},
        {"member types (default)", parameters::MaintMemberType, "INSERT INTO TYPEMEMBERS (MemberType) VALUES ('ZZ1')",
         "UPDATE GLOBAL SET DefaultMemberType = 'ZZ1'", "MemberType", "ZZ2",
         "The member type ZZ1 is used by 1 default and cannot be changed.",
         "The member type ZZ1 is used by 1 default and cannot be deleted."},
        {"member types (promotion)", parameters::MaintMemberType,
         "INSERT INTO TYPEMEMBERS (MemberType, Promote) VALUES ('ZZ1', 'ZZ1')",
         "INSERT INTO TYPEMEMBERS (MemberType, Promote) VALUES ('ZZ9', 'ZZ1');"
         "INSERT INTO PRIVS (MemberType, PubType) VALUES ('ZZ1', 'BK')",
         "MemberType", "ZZ2", "The member type ZZ1 is used by 1 loan privilege and 1 member type and cannot be changed.",
         "The member type ZZ1 is used by 1 member type and cannot be deleted."},
        {"MARC codes (templates)", [] { return new parameters::MaintMARCCodes(); },
         "INSERT INTO MARC (MARC, Item) VALUES ('ZZ1', 'a')",
         "INSERT INTO PUBMARCS (PubType, MARC, Item) VALUES ('BK', 'ZZ1', 'a')", "Item", "b",
         "The MARC code ZZ1 a is used by 1 template and cannot be changed.",
         "The MARC code ZZ1 a is used by 1 template and cannot be deleted."},
        {"publication types", [] { return new parameters::MaintPublications(); },
         "INSERT INTO TYPEPUBS (PubType) VALUES ('ZZ1')",
         "INSERT INTO BUDGETS (PubType, Locn) VALUES ('ZZ1', 'MAIN');UPDATE GLOBAL SET DefaultPubType = 'ZZ1';"
         "INSERT INTO PRIVS (MemberType, PubType) VALUES ('A', 'ZZ1')",
         "PubType", "ZZ2", "You cannot change the code of a publication type that is in use",
         "The publication type ZZ1 is used by 1 budget and 1 default and cannot be deleted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Each case runs in a transaction of its own that is rolled back at the end. The cases can
        // thus reuse the key ZZ1, and a changed default in GLOBAL does not reach the next one.
        db::Transaction tx(db);
        db::execute(db, QString::fromLatin1(c.addCode));
        // The uses are split at semicolons and run one statement at a time, so no value inside
        // them may contain a semicolon.
        for (const QString& use : QString::fromLatin1(c.useCode).split(u';'))
            db::execute(db, use);
        const QString field = QString::fromLatin1(c.field);
        // A MARC code is made of two fields, MARC and Item. The row is found by MARC = 'ZZ1' while
        // Item is typed over, so its original value is 'a'. In the other cases the field found and
        // the field changed are the same, and the original is 'ZZ1'.
        const QString key = field == QLatin1String("Item") ? QStringLiteral("MARC") : field;
        const QString original = field == QLatin1String("Item") ? QStringLiteral("a") : QStringLiteral("ZZ1");
        responder.clear();
        {
            // The inner block destroys the window before the rollback removes the rows it shows.
            std::unique_ptr<shell::GridWindow> window(c.open());
            EditableGridModel& model = window->model();
            const int row = model.findFirst({{key, QStringLiteral("ZZ1")}});
            ASSERT_GE(row, 0);
            model.setData(model.index(row, model.fieldIndex(field)), QString::fromLatin1(c.renamed));
            model.storeRow(row);
            // The list is compared after both setData and storeRow, so the refusal may come from
            // either step but must appear exactly once.
            EXPECT_EQ(responder.messageTexts(), QStringList{QString::fromLatin1(c.refusal)});
            // The refused text must also be gone from the model, or the grid would go on showing a
            // code that was not stored.
            EXPECT_EQ(model.value(row, field).toString(), original);
            responder.clear();
            EXPECT_FALSE(model.deleteRow(row));
            EXPECT_EQ(responder.messageTexts(), QStringList{QString::fromLatin1(c.deleteRefusal)});
            // A change of letter case only is no change of the code.
            responder.clear();
            // For ZZ1 this types zz1. The Item 'a' is lower case already, so for MARC codes the
            // same value is entered again.
            model.setData(model.index(row, model.fieldIndex(field)), original.toLower());
            model.storeRow(row);
            EXPECT_TRUE(responder.messageTexts().isEmpty());
        }
        // Takes the third word of the insert, so "INSERT INTO LOCATIONS (Locn) ..." gives
        // LOCATIONS. The statements in the table have to keep this form.
        const QString table = QString::fromLatin1(c.addCode).section(u' ', 2, 2);
        // Asks the database itself whether the code is still there, for a MARC code with MARC =
        // 'ZZ1' AND Item = 'a'. In the single-field cases both conditions name the same column.
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'ZZ1' AND %3 = ?").arg(table, key, field),
                             {original}).toInt(), 1);
        tx.rollback();
    }
    // A code nothing uses may be renamed.
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('SPARE')"));
    // This part runs after the last rollback, outside a transaction, and is the counterpart to the
    // refusals: with no row naming SPARE the new code must reach the table.
    std::unique_ptr<shell::GridWindow> window(parameters::MaintLocations());
    EditableGridModel& model = window->model();
    const int row = model.findFirst({{QStringLiteral("Locn"), QStringLiteral("SPARE")}});
    model.setData(model.index(row, model.fieldIndex(QStringLiteral("Locn"))), QStringLiteral("ANNEX"));
    model.storeRow(row);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS WHERE Locn = 'ANNEX'")).toInt(), 1);
}

// A code nothing names is deleted as before: at once where the window asks
// nothing, after its question where it asks one, with the rows that go with it.
TEST_P(CodeTableWindows, ACodeNothingUsesIsDeleted)
{
    // As above, but without rows that block the delete. The member type promotes to itself and has
    // a privilege, and neither may stop it.
    const struct {
        const char* window;
        std::function<shell::GridWindow*()> open;
        const char* addCode;
        const char* key;
        const char* question;  // nullptr: deleted without one
    } cases[] = {
        {"languages", parameters::MaintLanguages, "INSERT INTO TYPELANG (LangType) VALUES ('ZZ1')", "LangType", nullptr},
        {"categories", parameters::MaintCategory, "INSERT INTO CATEGORIES (Category) VALUES ('ZZ1')", "Category", nullptr},
        {"stock statuses", parameters::MaintStockStatus, "INSERT INTO STOCKSTATUS (Status) VALUES ('ZZ1')", "Status",
         nullptr},
        {"transaction types", parameters::MaintTrxTypes,
         "INSERT INTO RMTRXTYPES (TrxType, DocNumber) VALUES ('ZZ1', 100000)", "TrxType", nullptr},
        {"member types", parameters::MaintMemberType,
         "INSERT INTO TYPEMEMBERS (MemberType, Promote) VALUES ('ZZ1', 'ZZ1');"
         "INSERT INTO PRIVS (MemberType, PubType) VALUES ('ZZ1', 'BK')",
         "MemberType", "Are you sure you want to delete this member type and all their associated privileges ?"},
        {"locations", parameters::MaintLocations, "INSERT INTO LOCATIONS (Locn) VALUES ('ZZ1')", "Locn",
         "Are you sure you want to delete this location ?"},
    };
    // There is no transaction here. The cases can share the key ZZ1 because each one adds it to a
    // different code table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        for (const QString& add : QString::fromLatin1(c.addCode).split(u';'))
            db::execute(db, add);
        responder.clear();
        // Yes is scripted in every case, even where no question is expected. The comparison of
        // messages below tells whether one was asked.
        responder.answer(dialogs::Answer::Yes);
        std::unique_ptr<shell::GridWindow> window(c.open());
        EditableGridModel& model = window->model();
        const int row = model.findFirst({{QString::fromLatin1(c.key), QStringLiteral("ZZ1")}});
        ASSERT_GE(row, 0);
        EXPECT_TRUE(model.deleteRow(row));
        // A null question stands for an empty list, so a window that starts asking before such a
        // delete fails here.
        EXPECT_EQ(responder.messageTexts(), c.question ? QStringList{QString::fromLatin1(c.question)} : QStringList());
        // Where several statements are given, the first one has to insert the code itself, because
        // its third word is taken as the table to check.
        const QString table = QString::fromLatin1(c.addCode).section(u' ', 2, 2);
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 'ZZ1'").arg(table, QLatin1String(c.key)))
                      .toInt(),
                  0);
    }
    // The privilege added with the member type must have gone with it, as the question to the user
    // announces.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM PRIVS WHERE MemberType = 'ZZ1'")).toInt(), 0);
}

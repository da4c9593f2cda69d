/*
 * Checks the window that keeps USERS and the window that keeps the rights in SECURITIES, comparing
 * the models with the tables after each step. The tests insert their own users, rights, modules
 * and locations before they build a window, since the window shows what it loaded. In the users
 * window an edited cell is stored at once if its location is known, and deleting a user must take
 * the rights along or change nothing. In the rights window a click only changes the model, and the
 * row is written when another row is clicked or a right is typed.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "stackhold/parameters/users_windows.h"
#include "support/refuse_statements.h"

#include <memory>

using namespace folivar;
using folivar::test::clickHeader;
using folivar::test::shownColumn;

namespace {

class UsersAndRights : public test::ParameterWindowTest {
protected:
    void addUser(const QString& id, const QString& name, bool enabled)
    {
        db::execute(db, QStringLiteral("INSERT INTO USERS (UserId, FullNames, UserEnabled) VALUES (?, ?, ?)"), {id, name, enabled});
    }
    // The add right is a QVariant so that a test can store NULL, a state that differs from No
    // until the cell is clicked.
    void addRights(const QString& user, const QString& module, const QVariant& add = false)
    {
        db::execute(db,
                    QStringLiteral("INSERT INTO SECURITIES (UserId, ModuleId, AllowAdd, AllowChange, AllowDelete, AllowSelect) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {user, module, add, false, false, true});
    }
    // Meant for count queries, which give exactly one row, so the conversion to int needs no null
    // check.
    int count(const QString& sql, const QVariantList& values = {}) { return db::scalar(db, sql, values).toInt(); }
    // Four users' rows and their rights: DESK1 with three, DESK2 with one.
    void addUsersWithRights()
    {
        addUser(QStringLiteral("DESK1"), QStringLiteral("Front desk"), true);
        addUser(QStringLiteral("DESK2"), QStringLiteral("Back office"), true);
        for (const char* module : {"STOCK", "MEMB", "CAT"})
            addRights(QStringLiteral("DESK1"), QString::fromLatin1(module));
        addRights(QStringLiteral("DESK2"), QStringLiteral("STOCK"));
    }
    // Deleting DESK1 fails in the database at `table`: nothing is deleted.
    void expectFailedDeleteKeepsEverything(const QString& table, const QString& textStart, dialogs::Icon icon)
    {
        addUsersWithRights();
        // Set up after the rows are in place and before the delete. Only DELETE on the one table
        // is refused, so the other half of the deletion can still run and must be undone.
        test::refuseStatements(db, test::Statement::Delete, table);
        std::unique_ptr<shell::GridWindow> window(parameters::MaintUsers());
        EditableGridModel& model = window->model();
        // The refusal has to come back as false as well as in a box, since the caller learns from
        // the result that the row stayed.
        EXPECT_FALSE(model.deleteRow(model.findFirst({{QStringLiteral("UserId"), QStringLiteral("DESK1")}})));
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_TRUE(responder.lastMessage().text.startsWith(textStart)) << responder.lastMessage().text.toStdString();
        EXPECT_TRUE(responder.lastMessage().text.contains(QStringLiteral("refused by test")));
        EXPECT_EQ(responder.lastMessage().icon, icon);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM USERS WHERE UserId = 'DESK1'")), 1);
        // The three rights and the user stand or fall together, whichever of the two tables
        // refuses. A deletion that kept its first half would leave a count of 0 in one of these
        // checks.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SECURITIES WHERE UserId = 'DESK1'")), 3);
        // The model keeps both rows too, so the grid does not lose a user that is still stored.
        EXPECT_EQ(model.dataRowCount(), 2);
    }

    static void click(QTableView* grid, const QModelIndex& index)
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid. The window must be shown first for the cell to have its place.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
};

} // namespace

TEST_P(UsersAndRights, AUserIsStoredOnlyWithAKnownLocationOrNone)
{
    addUser(QStringLiteral("DESK1"), QStringLiteral("Front desk"), true);
    // One location exists so that the lookups below run against a table with a row in it, which a
    // loosely built condition could match.
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('BRANCH')"));
    std::unique_ptr<shell::GridWindow> window(parameters::MaintUsers());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Maintain Users"));
    EditableGridModel& model = window->model();

    // A new user whose location is typed first is not stored.
    EXPECT_TRUE(model.setData(model.index(1, 4), QStringLiteral("MAIN")));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Location MAIN cannot be found"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM USERS")), 1);
    // Drops the pending new user, so the edits of row 0 that follow start with nothing left over.
    model.cancelRow(1);

    // The location is looked up as a value, never as SQL text.
    for (const char* locn : {"MAIN", "x' OR '1"}) {
        responder.clear();
        // Placed into SQL text, the second value would read Locn = 'x' OR '1' and could match
        // BRANCH. Bound as a value it matches nothing, and the message repeats it unchanged.
        model.setData(model.index(0, 4), QString::fromLatin1(locn));
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Location %1 cannot be found").arg(QString::fromLatin1(locn))});
        EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT Locn FROM USERS")).isNull());
        EXPECT_EQ(model.value(0, QStringLiteral("Locn")).toString(), QString::fromLatin1(locn));  // kept as typed
        // A refused location stays in the cell as typed, so the row must be cancelled before the
        // next value is tried.
        model.cancelRow(0);
    }

    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('MAIN')"));
    responder.clear();
    // The lookup finds MAIN whatever the case, but the user row keeps the spelling that was typed.
    EXPECT_TRUE(model.setData(model.index(0, 4), QStringLiteral("main")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Locn FROM USERS")).toString(), QStringLiteral("main"));
    // An emptied location is accepted without a lookup, so no message appears. The rename of the
    // user's code that follows also goes through.
    EXPECT_TRUE(model.setData(model.index(0, 4), QString()));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("DESK9")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT UserId FROM USERS")).toString(), QStringLiteral("DESK9"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(UsersAndRights, DeletingAUserTakesItsRightsWithoutAQuestion)
{
    addUsersWithRights();
    std::unique_ptr<shell::GridWindow> window(parameters::MaintUsers());
    EditableGridModel& model = window->model();
    // Goes by the user's code and not by a fixed row, so the test does not rest on the order of
    // the grid.
    EXPECT_TRUE(model.deleteRow(model.findFirst({{QStringLiteral("UserId"), QStringLiteral("DESK1")}})));
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM USERS")), 1);
    // The one row left is the right of DESK2: of four rights, the three of DESK1 went with the
    // user.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SECURITIES")), 1);
    EXPECT_EQ(model.dataRowCount(), 1);
}

TEST_P(UsersAndRights, AFailedDeleteOfTheUserRowKeepsItsRights)
{
    // With the user row refused, the box carries the text from the database and no icon.
    expectFailedDeleteKeepsEverything(QStringLiteral("USERS"), QString(), dialogs::Icon::None);
}

TEST_P(UsersAndRights, AFailedDeleteOfTheRightsKeepsTheUser)
{
    // When the rights fail first, the window puts its own sentence before the database text and
    // shows the critical icon.
    expectFailedDeleteKeepsEverything(
        QStringLiteral("SECURITIES"),
        QStringLiteral("There was an error deleting the user securities. User could not be deleted\r\n"), dialogs::Icon::Critical);
}

TEST_P(UsersAndRights, SecuritiesShowsTheRightsOfEnabledUsersByUserAndModule)
{
    // DESK3 goes in before DESK1, and STOCK before MEMB, so rows shown in the order of insertion
    // would fail.
    addUser(QStringLiteral("DESK3"), QStringLiteral("Reading room"), true);
    addUser(QStringLiteral("DESK1"), QStringLiteral("Front desk"), true);
    addUser(QStringLiteral("DESK2"), QStringLiteral("Back office"), false);
    db::execute(db, QStringLiteral("INSERT INTO MODULES (ModuleId, Description) VALUES ('STOCK', 'Stock'), ('MEMB', 'Members')"));
    addRights(QStringLiteral("DESK3"), QStringLiteral("STOCK"));
    addRights(QStringLiteral("DESK1"), QStringLiteral("STOCK"));
    addRights(QStringLiteral("DESK1"), QStringLiteral("MEMB"));
    addRights(QStringLiteral("DESK2"), QStringLiteral("STOCK"));
    addRights(QStringLiteral("DESK1"), QStringLiteral("GONE"));  // a module without a row
    std::unique_ptr<shell::GridWindow> window(parameters::Securities());
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Securities"));
    EXPECT_TRUE(window->grid()->isColumnHidden(8));  // the module's key
    // Five rights are stored and three are shown: the one of DESK2 drops out because that user is
    // disabled, and the one for GONE because it has no row in MODULES. DESK1 then has Members
    // before Stock, and DESK3 follows.
    const QStringList users{QStringLiteral("DESK1"), QStringLiteral("DESK1"), QStringLiteral("DESK3")};
    const QStringList modules{QStringLiteral("Members"), QStringLiteral("Stock"), QStringLiteral("Stock")};
    EXPECT_EQ(shownColumn(*window, 1), users);
    EXPECT_EQ(shownColumn(*window, 2), (QStringList{QStringLiteral("Front desk"), QStringLiteral("Front desk"), QStringLiteral("Reading room")}));
    EXPECT_EQ(shownColumn(*window, 3), modules);

    // Nothing is added, deleted or re-sorted here.
    EditableGridModel& model = window->model();
    // Equal to the number of shown rights, so there is no extra row for adding one.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.deleteRow(0));
    clickHeader(*window, 3);
    EXPECT_EQ(shownColumn(*window, 1), users);
    EXPECT_EQ(shownColumn(*window, 3), modules);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SECURITIES")), 5);
    // The module's description is read-only here, so setData refuses it outright instead of
    // raising a box.
    EXPECT_FALSE(model.setData(model.index(0, 3), QStringLiteral("Catalogue")));
    EXPECT_TRUE(g().gCurrentReportFile.isEmpty());
}

TEST_P(UsersAndRights, AClickTurnsARightOverAndTheRowIsStoredWhenLeft)
{
    addUser(QStringLiteral("DESK1"), QStringLiteral("Front desk"), true);
    db::execute(db, QStringLiteral("INSERT INTO MODULES (ModuleId, Description) VALUES ('STOCK', 'Stock'), ('MEMB', 'Members')"));
    // MEMB starts with NULL and STOCK with false, so one window covers both starting states.
    // Sorted by description, Members is row 0 and Stock row 1.
    addRights(QStringLiteral("DESK1"), QStringLiteral("MEMB"), QVariant());
    addRights(QStringLiteral("DESK1"), QStringLiteral("STOCK"), false);
    std::unique_ptr<shell::GridWindow> window(parameters::Securities());
    window->show();
    QTableView* grid = window->grid();
    EditableGridModel& model = window->model();
    // The module alone picks the row, because DESK1 is the only user in this test.
    const auto storedAdd = [&](const char* module) {
        return db::scalar(db, QStringLiteral("SELECT AllowAdd FROM SECURITIES WHERE ModuleId = ?"), {QString::fromLatin1(module)});
    };
    // Reads the display text, where a right appears as Yes or No.
    const auto shown = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };

    click(grid, model.index(1, 4));  // STOCK, "Add" showing No
    EXPECT_EQ(shown(1, 4), QStringLiteral("Yes"));
    // The cell says Yes while the table still says No: a click changes only the model until the
    // row is left.
    EXPECT_FALSE(storedAdd("STOCK").toBool());
    click(grid, model.index(1, 4));
    EXPECT_EQ(shown(1, 4), QStringLiteral("No"));
    // An odd number of clicks leaves Yes, which differs from the stored false, so the write can be
    // seen once the row is left.
    click(grid, model.index(1, 4));
    EXPECT_EQ(shown(1, 4), QStringLiteral("Yes"));

    // Moving to another row is what stores the pending one. The clicked column is text, so the
    // click turns nothing over and row 0 stays unchanged.
    click(grid, model.index(0, 3));  // MEMB's module: leaves the STOCK row, changes nothing
    EXPECT_TRUE(storedAdd("STOCK").toBool());
    EXPECT_EQ(shown(0, 3), QStringLiteral("Members"));
    EXPECT_FALSE(model.isChanged(0));

    click(grid, model.index(0, 4));  // no value yet: becomes No
    EXPECT_EQ(shown(0, 4), QStringLiteral("No"));
    // Column 5 is the change right. Typing it writes the whole row, including the No that the
    // click before had left pending in column 4.
    EXPECT_TRUE(model.setData(model.index(0, 5), QStringLiteral("y")));  // a typed right is stored at once, with the click
    // Both checks are needed: NULL also reads as false, and the click must have replaced it with a
    // stored No.
    EXPECT_FALSE(storedAdd("MEMB").isNull());
    EXPECT_FALSE(storedAdd("MEMB").toBool());
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT AllowChange FROM SECURITIES WHERE ModuleId = 'MEMB'")).toBool());
    EXPECT_TRUE(responder.messages().isEmpty());
}

FOLIVAR_BOTH_ENGINES(UsersAndRights);

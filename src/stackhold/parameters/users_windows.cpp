/*
 * Builds two grid windows: one over the users, one over their rights per module. The users window
 * has a hook that checks the location before a row is stored and deletes a user's rights along
 * with the user; a false from either helper comes after its message and stops the grid's own
 * action. The rights window needs no hook: its settings allow neither new nor deleted rows, so
 * rights can only be changed.
 */
#include "users_windows.h"

#include "cascade_deletes.h"
#include "code_usage.h"

#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "stackhold/shell/grid_window.h"

#include <QApplication>

namespace folivar::parameters {

using shell::GridWindow;
using shell::GridWindowSpec;
using Format = EditableGridModel::Format;

namespace {

// A user's location must be empty or a code of LOCATIONS.
bool locationExists(const QVariant& locn)
{
    // A user without a location is accepted without a query.
    if (locn.isNull() || locn.toString().isEmpty())
        return true;
    bool found = false;
    try {
        found = LocationExists(g().gDB, locn.toString());
    } catch (const db::DbError& e) {
        // Leaves at once, so that a failed lookup is not also reported as a location that cannot
        // be found.
        dialogs::msgBox(e.text());
        return false;
    }
    if (!found)
        dialogs::msgBox(QStringLiteral("Location ") + locn.toString() + QStringLiteral(" cannot be found"));
    return found;
}

// Deletes the user's rights and the user together, without a question. The
// grid's own delete then finds the row gone and only takes it off the grid.
bool deleteUser(EditableGridModel& model, int row)
{
    // A new row is not in the table yet, so there is nothing to delete there and the grid may
    // simply drop it.
    if (model.isNewRow(row))
        return true;
    // A refused edit may still wait in the row; the delete is of the user as stored.
    model.cancelRow(row);
    // Read only after cancelRow, so this is the stored id. If ANN had been overtyped with BOB and
    // the edit refused, reading earlier would name BOB and delete the wrong user.
    const QString userId = model.value(row, QStringLiteral("UserId")).toString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DeleteUserWithRights(g().gDB, userId);
    } catch (const CascadeError& e) {
        // The wait cursor is taken off before the box opens. Override cursors stack, so each way
        // out after the set needs exactly one restore.
        QApplication::restoreOverrideCursor();
        // Dependents means that the rights could not be deleted, so the text says that the user is
        // still there; any other step shows the engine's text alone.
        if (e.step() == CascadeError::Step::Dependents)
            dialogs::msgBox(QStringLiteral("There was an error deleting the user securities. User could not be deleted\r\n") + e.text(),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical);
        else
            dialogs::msgBox(e.text());
        return false;
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        dialogs::msgBox(e.text());
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

} // namespace

GridWindow* MaintUsers()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Users");
    spec.heightFactor = 0.8;
    spec.columns = {{QStringLiteral("User Id"), 2, QStringLiteral("UserId")},
                    {QStringLiteral("Full Names"), 10, QStringLiteral("FullNames")},
                    {QStringLiteral("Enabled"), 2, QStringLiteral("UserEnabled"), Format::YesNo},
                    {QStringLiteral("Locn"), 2, QStringLiteral("Locn")}};
    spec.tables = {{QStringLiteral("USERS"), {QStringLiteral("UserId")}}};
    spec.statement = QStringLiteral("SELECT * FROM USERS");
    auto* window = new GridWindow(spec);
    window->setObjectName(QStringLiteral("MaintUsers"));
    EditableGridModel& model = window->model();
    // The switch answers true for any other action, so only storing and deleting can be stopped
    // here.
    window->setHook([&model](GridAction action, int row) {
        switch (action) {
        case GridAction::StoreRow:
            return locationExists(model.value(row, QStringLiteral("Locn")));
        case GridAction::DeleteRow:
            return deleteUser(model, row);
        default:
            return true;
        }
    });
    return window;
}

GridWindow* Securities()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Securities");
    spec.heightFactor = 0.8;
    spec.columns = {{QStringLiteral("User Id"), 3, QStringLiteral("UserId"), Format::Plain, true},
                    {QStringLiteral("Full Names"), 8, QStringLiteral("FullNames"), Format::Plain, true, QStringLiteral("-")},
                    {QStringLiteral("Module"), 5, QStringLiteral("Description"), Format::Plain, true, QStringLiteral("-")},
                    {QStringLiteral("Add"), 2, QStringLiteral("AllowAdd"), Format::YesNo},
                    {QStringLiteral("Update"), 2, QStringLiteral("AllowChange"), Format::YesNo},
                    {QStringLiteral("Delete"), 2, QStringLiteral("AllowDelete"), Format::YesNo},
                    {QStringLiteral("Select"), 2, QStringLiteral("AllowSelect"), Format::YesNo}};
    // The key of SECURITIES is UserId with ModuleId, but the visible Module column shows only the
    // description. The hidden column brings the other half of the key into the grid.
    spec.hiddenColumns = {{QStringLiteral("ModuleId"), QStringLiteral("Module Id"), QStringLiteral("SECURITIES"), {}, Format::Plain, true}};
    spec.tables = {{QStringLiteral("SECURITIES"), {QStringLiteral("UserId"), QStringLiteral("ModuleId")}}};
    // The inner joins leave out rights whose user or module no longer has a row. Names and
    // descriptions come from the joined tables, while SECURITIES is the one table listed for
    // storing.
    spec.statement = QStringLiteral(
        "SELECT SECURITIES.UserId, SECURITIES.ModuleId, SECURITIES.AllowAdd, SECURITIES.AllowChange, "
        "SECURITIES.AllowDelete, SECURITIES.AllowSelect, MODULES.Description, USERS.FullNames, USERS.UserEnabled "
        "FROM (SECURITIES INNER JOIN MODULES ON SECURITIES.ModuleId = MODULES.ModuleId) "
        "INNER JOIN USERS ON SECURITIES.UserId = USERS.UserId "
        "WHERE USERS.UserEnabled = ? ORDER BY SECURITIES.UserId, SECURITIES.ModuleId");
    // Fills the one placeholder of the statement, UserEnabled, so disabled users do not appear.
    spec.values = {true};
    spec.showPreviewPrint = true;
    spec.allowAdd = false;
    spec.allowDelete = false;
    spec.headersSort = false;
    spec.toggleYesNoOnClick = true;
    auto* window = new GridWindow(spec);
    window->setObjectName(QStringLiteral("Securities"));
    return window;
}

} // namespace folivar::parameters

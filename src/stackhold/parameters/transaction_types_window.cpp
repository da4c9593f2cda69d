/*
 * Builds the grid window over RMTRXTYPES and hangs one hook on it that rules on storing and
 * deleting a row. On a store the hook first repairs the row through beforeStore, then asks
 * MayStoreCode whether its code may stand; on a delete it refuses the protected types before it
 * asks MayDeleteCode. Protection is judged by the code stored in the table, not by what is typed
 * in the grid.
 */
#include "transaction_types_window.h"

#include "code_usage.h"

#include "platform/dialogs/dialogs.h"
#include "stackhold/shell/grid_window.h"

namespace folivar::parameters {

using shell::GridWindow;
using shell::GridWindowSpec;
using Format = EditableGridModel::Format;

namespace {

const QString TypeField = QStringLiteral("TrxType");

// The types the circulation desk and the member renewal post; compared exactly.
bool isProtected(const QVariant& storedType)
{
    // The case counts: a stored "CASH" is protected, a stored "cash" is not. A Null code, as a new
    // row has, is never protected.
    static const QStringList types{QStringLiteral("FINES"), QStringLiteral("CASH"), QStringLiteral("FEES")};
    return !storedType.isNull() && types.contains(storedType.toString(), Qt::CaseSensitive);
}

// Before a row is stored: defaults, and the code of a protected type kept.
// The row is never refused here; a new row without a code is refused by
// the database.
void beforeStore(EditableGridModel& model, int row)
{
    // The code the row holds in the table; none for a new row.
    const QVariant stored = model.storedValue(row, TypeField);
    // An empty text counts as missing here, while the number and the flag below get their defaults
    // only when Null, so a typed 0 or No stays.
    if (model.value(row, QStringLiteral("Description")).toString().isEmpty())
        model.setValue(row, QStringLiteral("Description"), QStringLiteral("Unknown"));
    if (model.value(row, QStringLiteral("DocNumber")).isNull())
        model.setValue(row, QStringLiteral("DocNumber"), 100000);
    // Blanking a protected code also lands here: "" differs from "FEES", so the message shows and
    // FEES comes back.
    if (isProtected(stored) && model.value(row, TypeField).toString() != stored.toString()) {
        dialogs::msgBox(QStringLiteral("You cannot change FINES, CASH or FEES"));
        model.setValue(row, TypeField, stored);
    }
    // The blank code of an ordinary existing row is put back silently. For a new row the stored
    // value is itself empty, so the code stays blank.
    if (model.value(row, TypeField).toString().isEmpty())
        model.setValue(row, TypeField, stored);
    if (model.value(row, QStringLiteral("Debit")).isNull())
        model.setValue(row, QStringLiteral("Debit"), false);
}

} // namespace

GridWindow* MaintTrxTypes()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Transaction Types");
    spec.place = {5, 10, 90, 70};
    spec.columns = {{QStringLiteral("Type"), 2, TypeField, Format::Plain, false, {}, 6},
                    {QStringLiteral("Description"), 10, QStringLiteral("Description")},
                    {QStringLiteral("Next Document Number"), 4, QStringLiteral("DocNumber")},
                    {QStringLiteral("Usually Debit"), 4, QStringLiteral("Debit"), Format::YesNo}};
    spec.tables = {{QStringLiteral("RMTRXTYPES"), {TypeField}}};
    spec.statement = QStringLiteral("SELECT * FROM RMTRXTYPES");
    spec.afterStore = GridWindowSpec::AfterStore::FocusGrid;
    spec.headersSort = false;
    auto* window = new GridWindow(spec);
    window->setObjectName(QStringLiteral("MaintTrxTypes"));
    EditableGridModel& model = window->model();
    window->setHook([&model](GridAction action, int row) {
        if (action == GridAction::StoreRow) {
            // This must run before MayStoreCode, so that the check sees the code that will really
            // be stored, with a protected or blanked one already put back.
            beforeStore(model, row);
            if (!MayStoreCode(model, row, TransactionTypeCodes()))
                return false;
        }
        // The stored code decides, so typing another code over FINES without storing it does not
        // make the row deletable.
        if (action == GridAction::DeleteRow && isProtected(model.storedValue(row, TypeField))) {
            dialogs::msgBox(QStringLiteral("You cannot delete or change FINES, CASH or FEES"));
            return false;
        }
        if (action == GridAction::DeleteRow)
            return MayDeleteCode(model, row, TransactionTypeCodes());
        return true;
    });
    return window;
}

} // namespace folivar::parameters

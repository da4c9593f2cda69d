/*
 * Builds the grid windows in which code tables are kept up. Each function fills a GridWindowSpec
 * with the columns, table, code column and query, makes the window from it and then attaches the
 * checks that guard its codes. Three of them leave those checks to GuardCodeChanges, while
 * MaintLocations sets a hook of its own that adds a count of copies and a question before
 * deleting. The windows are made without a parent and handed to the caller.
 */
#include "code_table_windows.h"

#include "code_usage.h"
#include "update_button.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "stackhold/shell/grid_window.h"

namespace folivar::parameters {

using shell::GridWindow;
using shell::GridWindowSpec;
using Format = EditableGridModel::Format;

GridWindow* MaintLanguages()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Languages");
    spec.columns = {{QStringLiteral("Type"), 2, QStringLiteral("LangType")},
                    {QStringLiteral("Description"), 8, QStringLiteral("Description")}};
    spec.tables = {{QStringLiteral("TYPELANG"), {QStringLiteral("LangType")}}};
    spec.statement = QStringLiteral("SELECT * FROM TYPELANG");
    spec.report = QStringLiteral("reports\\Languages.rpt");
    spec.disableOnUnload = true;
    auto* window = new GridWindow(spec);
    GuardCodeChanges(*window, LanguageCodes());
    return window;
}

GridWindow* MaintStockStatus()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("MaintStockStatus");
    spec.heightFactor = 0.8;
    spec.columns = {{QStringLiteral("Type"), 2, QStringLiteral("Status")},
                    {QStringLiteral("Description"), 10, QStringLiteral("Description")},
                    {QStringLiteral("Allow Issue"), 2, QStringLiteral("AllowIssue"), Format::YesNo}};
    spec.tables = {{QStringLiteral("STOCKSTATUS"), {QStringLiteral("Status")}}};
    spec.statement = QStringLiteral("SELECT * FROM STOCKSTATUS");
    spec.report = QStringLiteral("reports\\StockStatus.rpt");
    spec.afterStore = GridWindowSpec::AfterStore::FirstColumnAndFocus;
    auto* window = new GridWindow(spec);
    GuardCodeChanges(*window, StockStatusCodes());
    return window;
}

GridWindow* MaintCategory()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Maintain Categories");
    spec.columns = {{QStringLiteral("Category"), 2, QStringLiteral("Category")}};
    spec.tables = {{QStringLiteral("CATEGORIES"), {QStringLiteral("Category")}}};
    spec.statement = QStringLiteral("SELECT * FROM CATEGORIES");
    spec.afterStore = GridWindowSpec::AfterStore::FocusGrid;
    spec.disableOnUnload = true;
    auto* window = new GridWindow(spec);
    GuardCodeChanges(*window, CategoryCodes());
    // Collects the categories members use that the table lacks.
    addUpdateButton(*window, QStringLiteral("INTO CATEGORIES (Category) SELECT MEMBERS.Category FROM MEMBERS "
                                            "WHERE MEMBERS.Category IS NOT NULL GROUP BY MEMBERS.Category"));
    return window;
}

GridWindow* MaintLocations()
{
    GridWindowSpec spec;
    spec.caption = QStringLiteral("Locations");
    spec.place = {5, 10, 90, 70};
    spec.columns = {{QStringLiteral("Locn"), 3, QStringLiteral("Locn")},       {QStringLiteral("Name"), 10, QStringLiteral("Name")},
                    {QStringLiteral("Address1"), 4, QStringLiteral("Address1")}, {QStringLiteral("Address2"), 4, QStringLiteral("Address2")},
                    {QStringLiteral("Phone"), 5, QStringLiteral("Phone")},     {QStringLiteral("EMail"), 6, QStringLiteral("EMail")},
                    {QStringLiteral("Contact"), 5, QStringLiteral("Contact")}, {QStringLiteral("Fax"), 5, QStringLiteral("Fax")}};
    spec.tables = {{QStringLiteral("LOCATIONS"), {QStringLiteral("Locn")}}};
    spec.statement = QStringLiteral("SELECT * FROM LOCATIONS");
    spec.afterStore = GridWindowSpec::AfterStore::FocusGrid;
    auto* window = new GridWindow(spec);
    EditableGridModel& model = window->model();
    // The hook's answer decides: false refuses the action, true lets it go on. It holds a
    // reference to the window's model, so it must not be called after that model is gone.
    window->setHook([&model](GridAction action, int row) {
        if (action == GridAction::StoreRow) {
            // The code is checked before the row is touched, so a refused row keeps its entries as
            // typed.
            if (!MayStoreCode(model, row, LocationCodes()))
                return false;
            // Empty address and contact entries are stored as no value.
            for (const char* field : {"Address1", "Address2", "Phone", "EMail", "Contact", "Fax"}) {
                const QString name = QString::fromLatin1(field);
                const QVariant value = model.value(row, name);
                // An empty Phone becomes a null value, while a filled one and one that is already
                // null are left alone. Locn and Name are not in the list, so an empty Name is
                // stored as it is.
                if (!value.isNull() && value.toString().isEmpty())
                    model.setValue(row, name, QVariant());
            }
            return true;
        }
        if (action != GridAction::DeleteRow)
            return true;
        const QString locn = model.value(row, QStringLiteral("Locn")).toString();
        // The count comes first, so a location still in use is refused with the number of copies:
        // 3 copies at MAIN give "You still have 3 MAIN in the database". If the count cannot be
        // read, the deletion is refused as well, since copies might still be there.
        int copies = 0;
        try {
            copies = CopiesAtLocation(g().gDB, locn);
        } catch (const db::DbError& e) {
            dialogs::msgBox(e.text());
            return false;
        }
        if (copies > 0) {
            dialogs::msgBox(QStringLiteral("You still have %1 %2 in the database").arg(copies).arg(locn));
            return false;
        }
        if (!MayDeleteCode(model, row, LocationCodes()))
            return false;
        // The question comes last, so the user is asked only about a deletion that has passed both
        // checks. Any answer but Yes keeps the row.
        return dialogs::msgBox(QStringLiteral("Are you sure you want to delete this location ?"), dialogs::Buttons::YesNo,
                               dialogs::Icon::None, dialogs::Answer::No)
            == dialogs::Answer::Yes;
    });
    // Collects the locations copies use that the table lacks.
    addUpdateButton(*window, QStringLiteral("INTO LOCATIONS (Locn) SELECT STOCK.Locn FROM STOCK "
                                            "WHERE STOCK.Locn IS NOT NULL GROUP BY STOCK.Locn"));
    return window;
}

} // namespace folivar::parameters

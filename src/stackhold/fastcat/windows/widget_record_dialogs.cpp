/*
 * Runs the four record dialogs modally on the program's database, each built on the stack for one
 * call. The methods return nothing, so a caller does not learn from them whether OK or Cancel was
 * chosen.
 */
#include "widget_record_dialogs.h"

#include "catalog_copy_brn.h"
#include "catalog_new_brn.h"
#include "new_accession_dialog.h"
#include "new_arn.h"

#include "shared/program_values.h"

#include <QApplication>

namespace folivar::fastcat {

namespace {

// Without a parent the active window owns the dialog, so that it is modal over the window in use;
// this may still be null.
QWidget* owner(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void WidgetRecordDialogs::catalogNewBRN()
{
    CatalogNewBRN dialog(g().gDB, owner(parent_));
    if (dialog.opened())
        dialog.exec();
}

void WidgetRecordDialogs::catalogCopyBRN(const QString& sourceBRN, const QString& newBRN)
{
    CatalogCopyBRN dialog(g().gDB, sourceBRN, newBRN, owner(parent_));
    dialog.exec();
}

void WidgetRecordDialogs::newARN(const QString& heading)
{
    NewARN dialog(g().gDB, owner(parent_));
    // Set before exec(), which returns only once the dialog has closed.
    dialog.setHeading(heading);
    dialog.exec();
}

void WidgetRecordDialogs::newAccession()
{
    NewAccession dialog(g().gDB, owner(parent_));
    dialog.exec();
}

} // namespace folivar::fastcat

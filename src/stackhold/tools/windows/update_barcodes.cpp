/*
 * Finds a copy and gives it a new barcode, in two steps tied to Enter in two boxes. lookUp fills
 * the boxes from the copy found, and store then reads the accession number back from its locked
 * box to name the copy to change. Both finish by moving the focus to where the next entry is
 * expected.
 */
#include "update_barcodes.h"

#include "stackhold/tools/copy_updates.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"
#include "stackhold/shell/window_centring.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace folivar::tools {

namespace {

QLineEdit* box(const QString& name, bool locked, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(locked);
    return edit;
}

} // namespace

UpdateBarCodes::UpdateBarCodes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdateBarCodes"));
    setWindowTitle(QStringLiteral("Update Barcodes"));
    shell::centreOnFirstShow(*this);
    setModal(false);
    barCode_ = box(QStringLiteral("BarCode"), false, this);
    brn_ = box(QStringLiteral("BRN"), true, this);
    accNo_ = box(QStringLiteral("AccNo"), true, this);
    isbd_ = new QPlainTextEdit(this);
    isbd_->setObjectName(QStringLiteral("ISBD"));
    isbd_->setReadOnly(true);
    oldBarCode_ = box(QStringLiteral("OldBarCode"), false, this);
    newBarCode_ = box(QStringLiteral("NewBarCode"), false, this);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Barcode or Accession Number"), barCode_);
    form->addRow(QStringLiteral("BRN"), brn_);
    form->addRow(QStringLiteral("Accession Number"), accNo_);
    form->addRow(QStringLiteral("ISBD"), isbd_);
    form->addRow(QStringLiteral("Old Barcode"), oldBarCode_);
    form->addRow(QStringLiteral("New Barcode"), newBarCode_);

    connect(barCode_, &QLineEdit::returnPressed, this, &UpdateBarCodes::lookUp);
    connect(newBarCode_, &QLineEdit::returnPressed, this, &UpdateBarCodes::store);
    barCode_->setFocus();
}

// An empty box is ignored. A database error leaves the boxes as they were, while an unknown number
// empties the result boxes, so a later store cannot fall on the copy shown before.
void UpdateBarCodes::lookUp()
{
    if (barCode_->text().isEmpty())
        return;
    std::optional<FoundCopy> copy;
    try {
        copy = findCopy(g().gDB, barCode_->text());
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    if (!copy) {
        dialogs::msgBox(QStringLiteral("No Such Item"), dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
        clearBoxes();
        return;
    }
    newBarCode_->setText(copy->barCode);
    oldBarCode_->setText(copy->barCode);
    brn_->setText(copy->brn);
    isbd_->setPlainText(copy->isbd);
    accNo_->setText(copy->accNo);
    // The old barcode is selected whole, so the first character typed or scanned replaces it.
    newBarCode_->setFocus();
    newBarCode_->selectAll();
}

// An empty new barcode is ignored and the copy stays on show. Otherwise the boxes are emptied
// whether or not the update succeeded, so after a refusal the copy must be looked up again.
void UpdateBarCodes::store()
{
    if (newBarCode_->text().isEmpty())
        return;
    if (!updateBarcode(g().gDB, accNo_->text(), newBarCode_->text()))
        dialogs::msgBox(QStringLiteral("Cannot update barcode. This barcode may already exist"));
    barCode_->clear();
    clearBoxes();
}

// Leaves the text of barCode_ alone, so a number that was not found can be corrected; store
// empties that box itself.
void UpdateBarCodes::clearBoxes()
{
    for (QLineEdit* edit : {brn_, newBarCode_, oldBarCode_, accNo_})
        edit->clear();
    isbd_->clear();
    barCode_->setFocus();
}

} // namespace folivar::tools

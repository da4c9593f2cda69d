/*
 * Asks for an accession number and a barcode and passes them to a NewAccessionForm when OK is
 * pressed; Cancel is reported to the same form.
 */
#include "new_accession_dialog.h"

#include <QLineEdit>

namespace folivar::fastcat {

NewAccession::NewAccession(const db::Database& db, QWidget* parent)
    : RecordDialogFrame(QStringLiteral("NewAccession"), QStringLiteral("New Accession Number"), 5880, 3030, parent),
      form_(db)
{
    addLabel(QStringLiteral("Label1(0)"), QStringLiteral("1. Enter the new Accession Number"));
    number_ = addBox(QStringLiteral("Text1(0)"), 8);
    addLabel(QStringLiteral("Label1(3)"), QStringLiteral("2. Enter a barcode for this item"));
    barcode_ = addBox(QStringLiteral("Text1(1)"), 8);
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("3. Click OK to continue "));
    addButtons();
    // The form is opened before its proposed number is read, and the user may overwrite that
    // proposal.
    form_.open();
    number_->setText(form_.proposedNumber());
}

void NewAccession::confirmed()
{
    // Both texts go on as typed, without padding here.
    form_.accept(number_->text(), barcode_->text());
}

void NewAccession::cancelled()
{
    form_.cancel();
}

} // namespace folivar::fastcat

/*
 * Asks for the number and stock type of a new bibliographic record and passes both to a
 * NewRecordForm, which is opened before the boxes are built. OK hands the values over, and Cancel
 * tells the form so.
 */
#include "catalog_new_brn.h"

#include "shared/text_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folivar::fastcat {

CatalogNewBRN::CatalogNewBRN(const db::Database& db, QWidget* parent)
    : RecordDialogFrame(QStringLiteral("CatalogNewBRN"), QStringLiteral("New Bibliographic Reference Number"), 5880,
                        3030, parent),
      form_(db), opened_(form_.open())
{
    addLabel(QStringLiteral("Label1(0)"), QStringLiteral("1. Enter the Bibliographic Reference Number"));
    number_ = addBox(QStringLiteral("Text1(0)"), 8);
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("2. Select the new stock type"));
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("Combo1"));
    steps_->addWidget(types_);
    addLabel(QStringLiteral("Label1(3)"), QStringLiteral("3. Click OK to continue "));
    addButtons();
    okButton()->setEnabled(false);
    // Connected before the types are filled in: the first item added to the empty box becomes
    // current and so enables OK. With no types to choose from, OK stays disabled.
    connect(types_, &QComboBox::currentIndexChanged, this, [this](int index) { okButton()->setEnabled(index >= 0); });
    number_->setText(form_.proposedNumber());
    for (const PublicationChoice& type : form_.types())
        types_->addItem(type.text, type.code);
}

void CatalogNewBRN::confirmed()
{
    // The form gets the text read back from the box, so the limit of eight characters holds for
    // the padded number too.
    number_->setText(PadNumber(number_->text()));
    form_.accept(number_->text(), types_->currentData().toString());
}

void CatalogNewBRN::cancelled()
{
    form_.cancel();
}

} // namespace folivar::fastcat

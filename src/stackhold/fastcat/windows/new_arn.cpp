/*
 * Asks for the number of a new authority record, showing its type read-only, and passes the number
 * and a heading to a NewAuthorityForm. The user never sees the heading box; the caller fills it
 * through setHeading().
 */
#include "new_arn.h"

#include "shared/program_values.h"

#include <QLabel>
#include <QLineEdit>

namespace folivar::fastcat {

NewARN::NewARN(const db::Database& db, QWidget* parent)
    : RecordDialogFrame(QStringLiteral("NewARN"), QStringLiteral("New Authority Reference Number"), 5880, 3030, parent),
      form_(db)
{
    addLabel(QStringLiteral("Label1(0)"), QStringLiteral("1. Enter the new Authority Reference Number"));
    number_ = addBox(QStringLiteral("Text1(0)"), 8);
    QLineEdit* type = addBox(QStringLiteral("Text2"), 4);
    type->setReadOnly(true);
    type->setText(g().gCurrentARNType);
    // This step is hidden together with its box, so the visible steps run from 1 straight to the
    // other label numbered 2.
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("2. Enter the new Authority"))->hide();
    heading_ = addBox(QStringLiteral("Text1(1)"), 32767);
    heading_->hide();
    addLabel(QStringLiteral("Label1(3)"), QStringLiteral("2. Click OK to continue "));
    addButtons();
    form_.open();
    number_->setText(form_.proposedNumber());
}

// Must be called before exec(), since confirmed() reads the heading from the box.
void NewARN::setHeading(const QString& heading)
{
    heading_->setText(heading);
}

void NewARN::confirmed()
{
    form_.accept(number_->text(), heading_->text());
}

void NewARN::cancelled()
{
    form_.cancel();
}

} // namespace folivar::fastcat

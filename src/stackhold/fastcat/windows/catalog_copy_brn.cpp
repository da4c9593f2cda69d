/*
 * Shows the source and target numbers of a copy in two boxes and passes their texts to form_ when
 * the user confirms.
 */
#include "catalog_copy_brn.h"

#include "shared/text_helpers.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace folivar::fastcat {

CatalogCopyBRN::CatalogCopyBRN(const db::Database& db, const QString& sourceBRN, const QString& newBRN, QWidget* parent)
    : RecordDialogFrame(QStringLiteral("CatalogCopyBRN"), QStringLiteral("Copy Bibliographic Reference Number"), 5730,
                        2850, parent),
      form_(db)
{
    addLabel(QStringLiteral("Label1(2)"), QStringLiteral("1. This is the BRN from which you will copy"));
    source_ = addBox(QStringLiteral("Text1(0)"), 8);
    addLabel(QStringLiteral("Label1(0)"),
             QStringLiteral("2. Enter the new Bibliographic Reference Number to which you will copy"));
    target_ = addBox(QStringLiteral("Text1(1)"), 8);
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("3. Select one of the following options"));
    addButtons();
    source_->setText(sourceBRN);
    target_->setText(newBRN);
    // Only the source is padded when its box is left; the target goes to form_ as typed.
    connect(source_, &QLineEdit::editingFinished, this, [this] { source_->setText(PadNumber(source_->text())); });
    // rect() starts at the dialog's own corner, so subtracting its centre from the screen's gives
    // the top left position that centres the dialog. Without a screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

// Reads the boxes at this moment, so edits to either number count, not just the values the dialog
// opened with.
void CatalogCopyBRN::confirmed()
{
    form_.accept(source_->text(), target_->text());
}

void CatalogCopyBRN::cancelled()
{
    form_.cancel();
}

} // namespace folivar::fastcat

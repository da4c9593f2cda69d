/*
 * Gives the record dialogs their common window, their helpers for labels and boxes, and their two
 * closing paths. A subclass adds its steps from top to bottom in its constructor, then the
 * buttons; later OK leads to confirmed() and every rejection to cancelled().
 */
#include "dialog_frame.h"

#include "platform/frame/window_frame.h"
#include "shared/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace folivar::fastcat {

RecordDialogFrame::RecordDialogFrame(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), steps_(new QVBoxLayout(this))
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    frame::withoutControlBox(*this);
}

QLabel* RecordDialogFrame::addLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setWordWrap(true);
    steps_->addWidget(label);
    return label;
}

QLineEdit* RecordDialogFrame::addBox(const QString& name, int maxLength)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    box->setFixedWidth(twipsToPixels(2000));
    steps_->addWidget(box);
    return box;
}

// okButton() is null until this has run, so a subclass may use it only afterwards.
void RecordDialogFrame::addButtons()
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    const char* texts[] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(texts[i]), this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setDefault(i == 0);
        // Cancel gives up autoDefault, or it would become the default button on getting the focus
        // and Enter would press it.
        button->setAutoDefault(i == 0);
        row->addWidget(button);
        if (i == 0) {
            ok_ = button;
            connect(button, &QPushButton::clicked, this, [this] {
                // The subclass reads its boxes here, before the dialog closes and exec() returns
                // to the caller.
                confirmed();
                QDialog::accept();
            });
        } else {
            connect(button, &QPushButton::clicked, this, &RecordDialogFrame::reject);
        }
    }
    // Takes the spare height, which keeps the buttons at the bottom.
    steps_->addStretch();
    steps_->addLayout(row);
}

// QDialog calls this virtual method for Esc as well, so the Cancel button is connected to it and
// both take one path.
void RecordDialogFrame::reject()
{
    cancelled();
    QDialog::reject();
}

} // namespace folivar::fastcat

/*
 * Lays out one labelled box per setting, with Save and Close beneath, and moves the dialog to the
 * middle of the primary screen. Captions and current values come from user_settings_form as two
 * lists in the same order, and the position in them ties each label, box and setting together.
 * save() collects the texts in that order and gives them to applyUserSettings(), which does the
 * checking and storing.
 */
#include "user_settings.h"

#include "user_settings_form.h"

#include "platform/dialogs/dialogs.h"
#include "shared/twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace folivar::shell {

UserSettings::UserSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserSettings"));
    setWindowTitle(QStringLiteral("User Settings"));
    const QStringList captions = userSettingCaptions();
    const QStringList texts = userSettingTexts();
    // A caption wider than its designed room pushes the boxes and the
    // buttons right by the difference, so every caption shows whole.
    int wider = 0;
    // The room is the label's width, 1935 less its left edge: 1815 twips for the first four, which
    // start at 120, and 1695 for the rest, which start at 240. A caption of 130 pixels in a room
    // of 121 gives 130 + 4 - 121 = 13 extra pixels. Starting from 0 means the dialog can grow but
    // not shrink.
    for (int i = 0; i < captions.size(); ++i)
        wider = std::max(wider, fontMetrics().horizontalAdvance(captions[i]) + 4 - twipsToPixels(i < 4 ? 1815 : 1695));
    setFixedSize(twipsToPixels(5670) + wider, twipsToPixels(4905));
    for (int i = 0; i < captions.size(); ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int left = i < 4 ? 120 : 240;
        // Both left edges lead to the same right edge, 1935 twips plus the extra width, so the
        // captions line up before the boxes. Rows are 360 twips apart: the ninth starts at 120 +
        // 360 * 8 = 3000 and ends at 3285, above the buttons at 3480.
        label->setGeometry(twipsToPixels(left), twipsToPixels(120 + 360 * i), twipsToPixels(1935 - left) + wider, twipsToPixels(285));
        if (i == 7)
            label->setToolTip(QStringLiteral("Show member number rather than member barcode"));
        auto* box = new QLineEdit(texts[i], this);
        // save() looks the boxes up by this name and uses the result unchecked, so the numbering
        // must run over the same captions.
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setGeometry(twipsToPixels(2160) + wider, twipsToPixels(120 + 360 * i), twipsToPixels(i == 5 ? 3135 : 1335),
                         twipsToPixels(285) + 2);
    }
    auto* save = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    save->setObjectName(QStringLiteral("SSCommand1"));
    save->setToolTip(QStringLiteral("Save"));
    save->setIconSize(QSize(32, 32));
    save->setGeometry(twipsToPixels(1920) + wider, twipsToPixels(3480), twipsToPixels(735), twipsToPixels(855));
    connect(save, &QPushButton::clicked, this, &UserSettings::save);
    auto* close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    close->setObjectName(QStringLiteral("SSCommand2"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIconSize(QSize(32, 32));
    close->setGeometry(twipsToPixels(3000) + wider, twipsToPixels(3480), twipsToPixels(735), twipsToPixels(855));
    // Close drops whatever was typed, as only save() reads the boxes.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after setFixedSize(), because width() and height() must already be the final ones.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move((screen->geometry().width() - width()) / 2, (screen->geometry().height() - height()) / 2);
}

void UserSettings::save()
{
    QStringList texts;
    for (int i = 0; i < userSettingCaptions().size(); ++i)
        texts.append(findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i))->text());
    // Any message, from a check or from storing, leaves the dialog open with the typed texts still
    // in place.
    if (const std::optional<QString> failure = applyUserSettings(texts)) {
        dialogs::msgBox(*failure);
        return;
    }
    accept();
}

} // namespace folivar::shell

#include "user_settings.h"

#include "user_settings_form.h"

#include "platform/dialogs/dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace folivar::shell {

namespace {
int px(int twips)
{
    return twips / 15;
}
} // namespace

UserSettings::UserSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserSettings"));
    setWindowTitle(QStringLiteral("User Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(5670), px(4905));
    const QStringList captions = userSettingCaptions();
    const QStringList texts = userSettingTexts();
    for (int i = 0; i < captions.size(); ++i) {
        auto* label = new QLabel(captions[i], this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int left = i < 4 ? 120 : 240;
        label->setGeometry(px(left), px(120 + 360 * i), px(1935 - left), px(285));
        if (i == 7)
            label->setToolTip(QStringLiteral("Show member number rather than member barcode"));
        auto* box = new QLineEdit(texts[i], this);
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setGeometry(px(2160), px(120 + 360 * i), px(i == 5 ? 3135 : 1335), px(285) + 2);
    }
    auto* save = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    save->setObjectName(QStringLiteral("SSCommand1"));
    save->setToolTip(QStringLiteral("Save"));
    save->setIconSize(QSize(32, 32));
    save->setGeometry(px(1920), px(3480), px(735), px(855));
    connect(save, &QPushButton::clicked, this, &UserSettings::save);
    auto* close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    close->setObjectName(QStringLiteral("SSCommand2"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIconSize(QSize(32, 32));
    close->setGeometry(px(3000), px(3480), px(735), px(855));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move((screen->geometry().width() - width()) / 2, (screen->geometry().height() - height()) / 2);
}

void UserSettings::save()
{
    QStringList texts;
    for (int i = 0; i < userSettingCaptions().size(); ++i)
        texts.append(findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i))->text());
    if (const std::optional<QString> failure = applyUserSettings(texts)) {
        dialogs::msgBox(*failure);
        return;
    }
    accept();
}

} // namespace folivar::shell

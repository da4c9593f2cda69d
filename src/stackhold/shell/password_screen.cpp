/*
 * Builds a fixed-size dialog with two masked entries and two buttons, and leaves its outcome both
 * in the shared value gNewPassword and in the dialog's result code. The buttons and reject() all
 * end in buttonClicked(), which tells them apart by index, 0 for OK and 1 for Cancel. OK passes
 * both texts through confirmedPassword(); when they differ the dialog stays open for another try,
 * otherwise it hides and finishes.
 */
#include "password_screen.h"

#include "platform/dialogs/dialogs.h"
#include "platform/frame/window_frame.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace folivar::shell {

std::optional<QString> PassWordScreen::confirmedPassword(const QString& first, const QString& second)
{
    // Both sides are upper-cased for the comparison alone, so "Abc" and "abC" agree and the caller
    // gets "abC", the second entry as typed. Two empty entries agree as well and give an empty
    // string, not nullopt.
    if (first.toUpper() != second.toUpper())
        return std::nullopt;
    return second;
}

PassWordScreen::PassWordScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PassWordScreen"));
    setWindowTitle(QStringLiteral("Change Password"));
    setFixedSize(twipsToPixels(4770), twipsToPixels(2880));
    const struct {
        const char* name;
        const char* text;
        int x, y;
    } labels[] = {{"Label1(0)", "1. Enter your new password", 180, 180},
                  {"Label1(3)", "2. Retype your new password", 180, 840},
                  {"Label1(2)", "3. Click OK to continue", 240, 1740}};
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->move(twipsToPixels(l.x), twipsToPixels(l.y));
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(this);
        // buttonClicked() finds the boxes by these names and uses the pointers without a null
        // check, so a new name must be changed in both places.
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(10);
        box->setGeometry(twipsToPixels(420), twipsToPixels(i == 0 ? 480 : 1260), twipsToPixels(2220), twipsToPixels(285) + 4);
    }
    const struct {
        const char* text;
        int x, width;
    } buttons[] = {{"&OK", 2160, 1170}, {"&Cancel", 3420, 1185}};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(buttons[i].text), this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setGeometry(twipsToPixels(buttons[i].x), twipsToPixels(2340), twipsToPixels(buttons[i].width), twipsToPixels(435));
        // Only OK may become the default button, so Enter in an entry confirms.
        button->setDefault(i == 0);
        button->setAutoDefault(i == 0);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
    }
    frame::withoutControlBox(*this);
}

void PassWordScreen::reject()
{
    // Esc must take the Cancel path, because the base class would close the dialog without writing
    // gNewPassword. buttonClicked() ends in done(), which does not call reject(), so this does not
    // loop.
    buttonClicked(1);
}

void PassWordScreen::buttonClicked(int index)
{
    // Written before the entries are looked at: after a mismatch the value stays "failed" until a
    // later OK replaces it.
    g().gNewPassword = QStringLiteral("failed");
    if (index == 0) {
        auto* first = findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
        auto* second = findChild<QLineEdit*>(QStringLiteral("Text1(1)"));
        const std::optional<QString> password = confirmedPassword(first->text(), second->text());
        if (!password) {
            dialogs::msgBox(QStringLiteral("You have retyped your new password incorrectly "), dialogs::Buttons::Ok,
                            dialogs::Icon::Exclamation);
            first->clear();
            second->clear();
            first->setFocus();
            return;
        }
        g().gNewPassword = *password;
    }
    hide();
    YieldToWindows();
    done(index == 0 ? Accepted : Rejected);
}

} // namespace folivar::shell

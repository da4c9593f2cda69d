/*
 * Puts failure texts together line by line and shows them in a message box with an OK button.
 */
#include "dialog_failure.h"

#include "platform/dialogs/dialogs.h"

namespace folivar::fastcat {

void tellDialogFailure(const QString& heading, const QString& engineText, const QString& advice)
{
    QString text = heading + QStringLiteral("\r\n") + engineText;
    // Without advice the text ends with the engine's line, with no line break after it.
    if (!advice.isEmpty())
        text += QStringLiteral("\r\n") + advice;
    dialogs::msgBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

void tellNumberInUse(const QString& sentence, const QString& engineText)
{
    dialogs::msgBox(sentence + QStringLiteral("\r\n") + engineText, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
}

} // namespace folivar::fastcat

/*
 * Words the message boxes for an authority that cannot be loaded, so that callers only choose the
 * case and, on activation, supply the text naming it.
 */
#include "authority_messages.h"

#include "platform/dialogs/dialogs.h"

namespace folivar::authorities {

void tellNotLoaded()
{
    dialogs::msgBox(QStringLiteral("The new ARN could not be loaded"), dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

void tellMissingOnActivation(const QString& what)
{
    dialogs::msgBox(QStringLiteral("Authority ") + what + QStringLiteral(" could not be loaded\r\nYou may have to relink this item"),
                    dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
}

} // namespace folivar::authorities

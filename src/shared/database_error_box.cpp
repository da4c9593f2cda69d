/*
 * Joins the caught error's text and the caller's optional advice into one message and shows it
 * with an Ok button.
 */
#include "database_error_box.h"

#include "platform/dialogs/dialogs.h"

namespace folivar {

void tellDatabaseError(const db::DbError& e, const QString& advice)
{
    dialogs::msgBox(QStringLiteral("There was an error accessing the database \r\n") + e.text()
                        + (advice.isEmpty() ? QString() : QStringLiteral("\r\n") + advice),
                    dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

} // namespace folivar

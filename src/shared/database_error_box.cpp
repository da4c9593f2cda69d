#include "database_error_box.h"

#include "platform/dialogs/dialogs.h"

namespace folivar {

void tellDatabaseError(const db::DbError& e)
{
    dialogs::msgBox(QStringLiteral("There was an error accessing the database \r\n") + e.text(), dialogs::Buttons::Ok,
                    dialogs::Icon::Critical);
}

} // namespace folivar

/*
 * Words the error the loan rules return when a needed PRIVS value is empty.
 */
#include "lending_privileges.h"

namespace folivar {

QString missingPrivilegeError(const QString& column)
{
    return QStringLiteral("The lending privileges (PRIVS) of this member type and publication type have no %1 value.")
        .arg(column);
}

} // namespace folivar

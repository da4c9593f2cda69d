#include "code_usage.h"

#include "platform/db/sql.h"

namespace folivar::parameters {

int CopiesAtLocation(const db::Database& db, const QString& locn)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM STOCK WHERE Locn = ?"), {locn}).toInt();
}

int MembersOfType(const db::Database& db, const QString& memberType)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberType = ?"), {memberType}).toInt();
}

bool LocationExists(const db::Database& db, const QString& locn)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS WHERE Locn = ?"), {locn}).toInt() > 0;
}

} // namespace folivar::parameters

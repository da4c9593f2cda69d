#include "member_promotion.h"

#include "platform/db/sql.h"

namespace folivar::parameters {

void PromoteMembers(const db::Database& db)
{
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET MemberType = "
                                   "(SELECT t.Promote FROM TYPEMEMBERS t WHERE t.MemberType = MEMBERS.MemberType) "
                                   "WHERE EXISTS (SELECT 1 FROM TYPEMEMBERS t "
                                   "INNER JOIN TYPEMEMBERS p ON p.MemberType = t.Promote "
                                   "WHERE t.MemberType = MEMBERS.MemberType)"));
}

} // namespace folivar::parameters

/*
 * Moves members to the type their present type promotes to, and words the outcome for the user.
 * PromoteMembers first counts the members that cannot move, then updates the others, both in one
 * transaction. promotionReport needs only the struct that comes back, not the database.
 */
#include "member_promotion.h"

#include "platform/db/sql.h"

#include <QSqlRecord>

namespace folivar::parameters {

Promotion PromoteMembers(const db::Database& db)
{
    db::Transaction transaction(db);
    Promotion done;
    // Counted before the update, because the update changes who has which type. With A promoting
    // to B, and B to a type that does not exist, a later count would take A's former members for
    // kept ones.
    const auto kept = db::rows(db, QStringLiteral("SELECT t.MemberType, count(*) FROM MEMBERS m "
                                                  "INNER JOIN TYPEMEMBERS t ON t.MemberType = m.MemberType "
                                                  "WHERE NOT EXISTS (SELECT 1 FROM TYPEMEMBERS p WHERE p.MemberType = t.Promote) "
                                                  "GROUP BY t.MemberType ORDER BY t.MemberType"));
    for (const QSqlRecord& type : kept) {
        done.keptTypes.append(type.value(0).toString());
        // One row comes back for each type, so the total is the sum of the groups.
        done.keptBack += type.value(1).toInt();
    }
    // The condition repeats the check that the target exists. Without it, the subquery would set
    // the type to null for members whose own type has no row.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET MemberType = "
                                   "(SELECT t.Promote FROM TYPEMEMBERS t WHERE t.MemberType = MEMBERS.MemberType) "
                                   "WHERE EXISTS (SELECT 1 FROM TYPEMEMBERS t "
                                   "INNER JOIN TYPEMEMBERS p ON p.MemberType = t.Promote "
                                   "WHERE t.MemberType = MEMBERS.MemberType)"));
    transaction.commit();
    return done;
}

QString promotionReport(const Promotion& done)
{
    const QString complete = QStringLiteral("Complete");
    if (done.keptBack == 0)
        return complete;
    // For 3 members of types A and C the text reads "3 members kept their type, because the type
    // that Promote names for A, C does not exist."
    const QString who = done.keptBack == 1 ? QStringLiteral("1 member kept its type")
                                           : QStringLiteral("%1 members kept their type").arg(done.keptBack);
    return complete + QStringLiteral("\r\r") + who + QStringLiteral(", because the type that Promote names for ")
        + done.keptTypes.join(QStringLiteral(", ")) + QStringLiteral(" does not exist.");
}

} // namespace folivar::parameters

/*
 * Fills the gaps in PRIVS with a single insert that draws its values from three tables.
 */
#include "loan_privileges.h"

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

namespace folivar::parameters {

// The tables are joined without a condition, so 3 member types and 4 publication types offer 12
// rows, of which the missing ones go in. GLOBAL is part of the join: while it is empty, nothing is
// inserted.
void CompletePrivileges(const db::Database& db)
{
    db::execute(db, db.dialect().insertIgnoring(QStringLiteral(
                        "INTO PRIVS (MemberType, PubType, Items, Days, DaysGrace, Fine, DaysPerFine, LendingFee) "
                        "SELECT TYPEMEMBERS.MemberType, TYPEPUBS.PubType, GLOBAL.Items, GLOBAL.Days, GLOBAL.DaysGrace, "
                        "GLOBAL.Fine, GLOBAL.DaysPerFine, TYPEPUBS.LendingFee FROM TYPEMEMBERS, TYPEPUBS, GLOBAL "
                        "WHERE TYPEMEMBERS.MemberType IS NOT NULL AND TYPEPUBS.PubType IS NOT NULL")));
}

} // namespace folivar::parameters

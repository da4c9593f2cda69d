/*
 * Supplies the text behind the possessions window: the query that fills its grid, and the template
 * and selection formula for one row of it. Nothing is run here; the caller passes the results on.
 */
#include "possessions_formula.h"

#include "platform/report/formula_builder.h"

namespace folivar::shell {

QString memberGroupsStatement()
{
    return QStringLiteral("SELECT MEMBERS.MemberType, TYPEMEMBERS.Description, MEMBERS.Category, "
                          " Count(MEMBERS.MemberNo) AS NumberOfMembers "
                          " FROM TYPEMEMBERS INNER JOIN MEMBERS ON TYPEMEMBERS.MemberType = MEMBERS.MemberType "
                          " GROUP BY MEMBERS.MemberType, TYPEMEMBERS.Description, MEMBERS.Category "
                          "Order By MEMBERS.MemberType, MEMBERS.Category");
}

PossessionLaunch possessionReport(PossessionReport report, const MemberGroup& group, const QDate& due)
{
    report::FormulaBuilder formula;
    formula.part(QStringLiteral("{MEMBERS.MemberType}=")).text(group.memberType);
    // For the letters an empty category drops this clause, and the formula goes from the member
    // type straight to the due date. The overdue list keeps the clause and compares with the empty
    // text.
    if (report == PossessionReport::Overdue || !group.category.isEmpty())
        formula.part(QStringLiteral("AND {MEMBERS.Category} = ")).text(group.category);
    formula.part(QStringLiteral(" AND {ISSUES.DateDue}<=DATE(")).date(due).part(QStringLiteral(") AND isnull({ISSUES.DateReturned})"));
    return {report == PossessionReport::Letters ? QStringLiteral("reports/i&rletter.rpt") : QStringLiteral("reports/i&rbyMember.rpt"),
            formula.formula()};
}

} // namespace folivar::shell

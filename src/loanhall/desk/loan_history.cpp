/*
 * Builds the texts for a member's loan history: the SQL statement, the report's selection formula,
 * and the name and address lines. It runs no query itself.
 */
#include "loan_history.h"

#include "member_lookup.h"

#include "platform/report/formula_builder.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>

namespace folivar::loanhall {

QString LoanHistoryStatement()
{
    // IssueId settles ties, so loans with the same DateIssued keep a fixed order, the higher id
    // first.
    return QStringLiteral("SELECT ISSUES.*, PUBS.ISBD FROM ISSUES INNER JOIN PUBS ON PUBS.BRN = ISSUES.BRN "
                          "WHERE ISSUES.MemberNo = ? ORDER BY ISSUES.DateIssued DESC, ISSUES.IssueId DESC");
}

QString LoanHistoryFormula(const QString& memberNo, const QDate& since)
{
    return report::FormulaBuilder()
        .part(QStringLiteral("{ISSUES.MemberNo}="))
        .text(memberNo)
        .part(QStringLiteral(" AND {ISSUES.DateIssued} >=date("))
        .date(since)
        .part(QStringLiteral(")"))
        .formula();
}

QString MemberNameLine(const QSqlRecord& member)
{
    // The comma stays even when one of the names is empty, unlike the address line, which skips
    // empty parts.
    return TrimNull(member.value(QStringLiteral("Surname"))) + QStringLiteral(", ")
           + TrimNull(member.value(QStringLiteral("FirstNames")));
}

QString MemberAddressLine(const QSqlRecord& member)
{
    return AddressOf(member, {"Addr1", "Addr2", "Addr3", "Addr4", "addrcode"});
}

} // namespace folivar::loanhall

#include "loan_history.h"

#include "platform/report/formula_builder.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>
#include <QStringList>

namespace folivar::loanhall {

QString LoanHistoryStatement()
{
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
    return TrimNull(member.value(QStringLiteral("Surname"))) + QStringLiteral(", ")
           + TrimNull(member.value(QStringLiteral("FirstNames")));
}

QString MemberAddressLine(const QSqlRecord& member)
{
    QStringList parts;
    for (const char* column : {"Addr1", "Addr2", "Addr3", "Addr4", "addrcode"})
        parts << TrimNull(member.value(QString::fromLatin1(column)));
    return parts.join(QStringLiteral(", "));
}

} // namespace folivar::loanhall

#include "member_account.h"

#include "platform/report/formula_builder.h"

#include <QRegularExpression>

namespace folivar::members {

std::optional<Money> leadingAmount(const QString& typed)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\s*(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch match = number.match(typed);
    if (!match.hasMatch())
        return std::nullopt;
    QString text = match.captured(1);
    text.remove(QLatin1Char(' '));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    const std::optional<Money> amount = Money::parse(text);
    if (!amount || *amount == Money())
        return std::nullopt;
    return amount;
}

QString ledgerStatement(int headerButton)
{
    static const QString select = QStringLiteral("SELECT * FROM RMTRANSACTIONS WHERE MemberNo = ? ORDER BY ");
    switch (headerButton) {
    case 0:
    case 2: return select + QStringLiteral("DocDate DESC");
    case 1: return select + QStringLiteral("TrxType, DocNumber");
    case 3: return select + QStringLiteral("DocNumber, TrxType");
    case 4: return select + QStringLiteral("OriginalAmount");
    default: return {};
    }
}

QString statementFormula(const QString& memberNo)
{
    if (memberNo.isEmpty())
        return QStringLiteral("{MEMBERS.MEMBERTYPE}>='01' ");
    return report::FormulaBuilder().part(QStringLiteral("{MEMBERS.MEMBERNo}=")).text(memberNo).formula();
}

} // namespace folivar::members

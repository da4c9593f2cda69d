/*
 * Reads typed amounts, picks the ledger query for a header button and builds the report's member
 * selection. The functions share no state and touch neither a window nor the database; their
 * results are values, SQL text or a message to show.
 */
#include "member_account.h"

#include "platform/report/formula_builder.h"

#include <QRegularExpression>

namespace folivar::members {

TypedAmount readTypedAmount(const QString& typed)
{
    // Digits grouped in thousands, or plain digits; then the decimals.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?)\\s*(\\d{1,3}(?:,\\d{3})+|\\d+)?(\\.\\d*)?"));
    // Spots a comma that the main pattern left unread. In "1,23" that pattern takes "1" and leaves
    // ",23", so the text is refused; "12, cash" leaves a comma followed by a blank and reads as
    // 12.
    static const QRegularExpression moreGroups(QStringLiteral("^,\\d"));
    const QRegularExpressionMatch match = number.match(typed);
    // Every part of the pattern is optional, so it matches any text, if need be with nothing; the
    // captured digits decide whether there is a number.
    const QString digits = match.captured(2) + match.captured(3);
    if (digits.isEmpty() || digits == QStringLiteral("."))
        return {std::nullopt, QStringLiteral("Please enter an amount")};
    if (moreGroups.match(typed.mid(match.capturedEnd())).hasMatch())
        return {std::nullopt, QStringLiteral("The amount %1 cannot be read: a comma may only part the thousands, as "
                                             "in 1,234.50.")
                                  .arg(typed.trimmed())};
    QString text = match.captured(1) + digits;
    text.remove(u',');
    // Tested before parsing, so that a large amount gets its own message and not the one for a
    // missing amount.
    if (Money::isTooLarge(text))
        return {std::nullopt, Money::tooLargeMessage(typed)};
    const std::optional<Money> amount = Money::parse(text);
    if (!amount || *amount == Money())
        return {std::nullopt, QStringLiteral("Please enter an amount")};
    return {amount, QString()};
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

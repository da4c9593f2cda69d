/*
 * Assembles a formula by appending to one string, with values quoted or formatted on the way in.
 */
#include "formula_builder.h"

namespace folivar::report {

FormulaBuilder& FormulaBuilder::part(const QString& fixedText)
{
    formula_ += fixedText;
    return *this;
}

FormulaBuilder& FormulaBuilder::text(const QString& value)
{
    formula_ += quoted(value);
    return *this;
}

FormulaBuilder& FormulaBuilder::date(const QDate& value)
{
    formula_ += dateArguments(value);
    return *this;
}

QString FormulaBuilder::quoted(const QString& value)
{
    QString escaped = value;
    // Doubling comes before the enclosing apostrophes are added, which must stay single.
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

QString FormulaBuilder::dateArguments(const QDate& value)
{
    // An invalid date gives an empty text.
    return value.toString(QStringLiteral("yyyy,MM,dd"));
}

} // namespace folivar::report

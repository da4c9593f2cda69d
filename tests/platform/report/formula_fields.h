#pragma once

#include "platform/report/formula_compiler.h"

namespace folivar::test {

// The report fields the formula tests compile against: one of each kind,
// and a field that a report names apart from its column.
inline const QList<report::ReportField>& formulaFields()
{
    using report::FieldType;
    static const QList<report::ReportField> fields{
        {QStringLiteral("ISSUES.AccNo"), QStringLiteral("ISSUES.AccNo"), FieldType::Text},
        {QStringLiteral("ISSUES.DateReturned"), QStringLiteral("ISSUES.DateReturned"), FieldType::DateTime},
        {QStringLiteral("ISSUES.DateDue"), QStringLiteral("ISSUES.DateDue"), FieldType::Date},
        {QStringLiteral("ISSUES.FineDue"), QStringLiteral("ISSUES.FineDue"), FieldType::Money},
        {QStringLiteral("STOCK.OverNight"), QStringLiteral("STOCK.OverNight"), FieldType::YesNo},
        {QStringLiteral("STOCK.IssueStatus"), QStringLiteral("STOCK.IssueStatus"), FieldType::Number},
        {QStringLiteral("MEMBERS.FineReceiptNo"), QStringLiteral("RMTRANSACTIONS.Description"), FieldType::Text},
    };
    return fields;
}

} // namespace folivar::test

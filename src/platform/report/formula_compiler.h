#pragma once

#include "field_type.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace folivar::report {

// A field a report offers to its formulas: its name as formulas write it
// ("ISSUES.DateReturned"), the SQL expression that reads it (a qualified
// column of the report's own tables) and what it holds.
struct ReportField {
    QString name;
    QString sql;
    FieldType type = FieldType::Text;
};

// A WHERE condition with its bound values; an empty condition selects every row.
struct CompiledFilter {
    QString where;
    QVariantList values;
};

// Compiles a record-selection formula into a condition over the given fields
// only; no text of the formula ever reaches the SQL, only bound values.
// Field names compare without regard to letter case. The engine's rules:
// - a date-and-time field compared with Date(...) or Today compares its
//   calendar day, so "<= Date(2024,02,29)" takes the whole of that day;
// - Null compares as the empty text (as 0 for amounts and numbers, as false
//   for yes/no fields); a Null date matches no comparison, only IsNull.
// Today is `today`. Throws ReportError (kind Formula) for anything else.
CompiledFilter compileFormula(const QString& formula, const QList<ReportField>& fields, const QDate& today);

} // namespace folivar::report

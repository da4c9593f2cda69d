#pragma once

#include "report_rows.h"

#include <QDate>
#include <QHash>

namespace folivar::report {

// A value as a report prints it (see Format); Null prints as nothing, or as
// "No" for a yes/no field.
QString formatValue(const QVariant& value, FieldType type, Format format, const QDate& today);

// A number, an amount or a count as a double (for charts and ranking).
double numberOf(const QVariant& value);

// An aggregate over rows [first, last): Count and Distinct give a qint64, Sum
// gives Money for amounts and a number otherwise (Null adds nothing), Min and
// Max the least and greatest value that is not Null.
QVariant aggregateOf(const std::vector<ReportRow>& rows, int first, int last, Aggregate aggregate, int field,
                     FieldType type);

// Fills text templates from the rows of one scope: a field shows the value of
// the scope's first row, an aggregate covers the whole scope.
class TextFiller {
public:
    TextFiller(const ReportTemplate& t, const std::vector<ReportRow>& rows, const QHash<QString, QVariant>& global,
               const QDate& today)
        : t_(t), rows_(rows), global_(global), today_(today) {}

    QString text(const TextTemplate& text, int first, int last) const;
    QString piece(const TextPiece& piece, int first, int last) const;
    // Whether a piece reads numbers (for right alignment).
    bool isNumeric(const TextPiece& piece) const;
    const QDate& today() const { return today_; }

private:
    const ReportTemplate& t_;
    const std::vector<ReportRow>& rows_;
    const QHash<QString, QVariant>& global_;
    QDate today_;
};

} // namespace folivar::report

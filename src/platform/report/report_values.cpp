/*
 * Turns the typed values of report rows into printed text and works out totals over them.
 * TextFiller builds a text piece by piece, and each field, GLOBAL column, date or aggregate goes
 * through formatValue. Rows in scope are given as first and last, where last is one past the end,
 * so equal numbers mean no rows.
 */
#include "report_values.h"

#include "platform/clock/date_text.h"
#include "platform/db/money.h"

#include <QLocale>
#include <QSet>

namespace folivar::report {

namespace {

// A fixed locale, so reports print alike whatever the computer's regional settings.
const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

QString number(const QVariant& value)
{
    // Only doubles get decimals and a thousands separator: 1234.5 prints as "1,234.50" but the
    // whole number 1234 as "1234".
    if (value.metaType().id() == QMetaType::Double)
        return english().toString(value.toDouble(), 'f', 2);
    return QString::number(value.toLongLong());
}

QDate dateOf(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

// The windows' one form of a date: "4 Jan 2027".
QString longDate(const QVariant& value)
{
    return dateText(dateOf(value));
}

// Orders two values of one field that are not Null.
bool lessThan(const QVariant& a, const QVariant& b)
{
    if (a.metaType() == QMetaType::fromType<Money>())
        return a.value<Money>() < b.value<Money>();
    if (a.metaType().id() == QMetaType::QString)
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) < 0;
    // A Number field can hold qint64 in one row and double in another; QVariant::compare weighs
    // them as numbers.
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace

double numberOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    return value.toDouble();
}

QString formatValue(const QVariant& value, FieldType type, Format format, const QDate& today)
{
    // Auto is settled first, so everything below works with a definite format.
    if (format == Format::Auto) {
        switch (type) {
        case FieldType::Number: format = Format::Number; break;
        case FieldType::Money: format = Format::Money; break;
        case FieldType::YesNo: format = Format::YesNo; break;
        case FieldType::Date: format = Format::Date; break;
        case FieldType::DateTime: format = Format::DateTime; break;
        default: format = Format::Text; break;
        }
    }
    // Comes before the Null check on purpose: a Null yes/no prints "No", where other formats print
    // nothing.
    if (format == Format::YesNo)
        return !value.isNull() && value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (value.isNull() || !value.isValid())
        return {};
    switch (format) {
    case Format::Money: return Money::fromVariant(value).toDisplay();
    case Format::Number: return number(value);
    case Format::Date: return longDate(value);
    case Format::DateTime:
        // A plain date has no time to show, so it prints as a date alone.
        if (value.metaType().id() != QMetaType::QDateTime)
            return longDate(value);
        return dateText(value.toDateTime(), QStringLiteral("d MMM yyyy HH:mm"));
    case Format::Weekday: return dateText(dateOf(value).startOfDay(), QStringLiteral("dddd"));
    case Format::DaysOverdue: {
        // A date of 1 March printed on 4 March gives "3"; the same day or a later date gives
        // nothing.
        const qint64 days = dateOf(value).daysTo(today);
        return days > 0 ? QString::number(days) : QString();
    }
    case Format::Initial: {
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? QString() : text.left(1).toUpper();
    }
    default:
        // Reached when the template asks for plain text; amounts and dates still get their usual
        // form here.
        if (value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().toDisplay();
        if (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime)
            return longDate(value);
        return value.toString();
    }
}

// Count takes every row, Null or not, and never reads the field, which may then be -1. Distinct,
// Sum, Min and Max need a valid field index.
QVariant aggregateOf(const std::vector<ReportRow>& rows, int first, int last, Aggregate aggregate, int field, FieldType type)
{
    switch (aggregate) {
    case Aggregate::None: return {};
    case Aggregate::Count: return qint64(last - first);
    case Aggregate::Distinct: {
        QSet<QString> seen;
        for (int i = first; i < last; ++i) {
            const QVariant& v = rows[i][field];
            // Nulls and differences in case do not count: "Ann", "ANN" and Null make 1.
            if (!v.isNull())
                seen.insert(v.toString().toUpper());
        }
        return qint64(seen.size());
    }
    case Aggregate::Sum: {
        if (type == FieldType::Money) {
            Money total;
            for (int i = first; i < last; ++i)
                total += Money::fromVariant(rows[i][field]);
            return QVariant::fromValue(total);
        }
        double total = 0;
        // One double makes the whole sum a double, even if it comes out whole: 1.5 + 1.5 prints
        // "3.00", 1 + 2 prints "3". A Null adds 0 and changes nothing.
        bool whole = true;
        for (int i = first; i < last; ++i) {
            const QVariant& v = rows[i][field];
            whole = whole && v.metaType().id() != QMetaType::Double;
            total += v.toDouble();
        }
        return whole ? QVariant(qint64(total)) : QVariant(total);
    }
    case Aggregate::Min:
    case Aggregate::Max: {
        QVariant best;
        for (int i = first; i < last; ++i) {
            const QVariant& v = rows[i][field];
            if (v.isNull())
                continue;
            // The first value found is taken as it is, and on a tie the earlier one stays. Rows
            // with nothing but Nulls give Null.
            if (best.isNull() || (aggregate == Aggregate::Min ? lessThan(v, best) : lessThan(best, v)))
                best = v;
        }
        return best;
    }
    }
    return {};
}

QString TextFiller::piece(const TextPiece& p, int first, int last) const
{
    switch (p.kind) {
    case TextPiece::Kind::Literal: return p.text;
    case TextPiece::Kind::Title: return t_.title;
    case TextPiece::Kind::Today: return formatValue(today_, FieldType::Date, p.format, today_);
    case TextPiece::Kind::Global: {
        // A column that GLOBAL lacks gives an empty value, so as text it ends in the fallback just
        // as a blank one does.
        const QString s = formatValue(global_.value(p.text.toUpper()), FieldType::Text, p.format, today_).trimmed();
        return s.isEmpty() ? p.fallback : s;
    }
    case TextPiece::Kind::Field: {
        // A field shows the first row in scope, so in a group's header it speaks for the whole
        // group. The range check keeps an empty scope from reading a row that is not there.
        const QString s = first < last ? formatValue(rows_[first][p.field], t_.fields[p.field].type, p.format, today_).trimmed()
                                       : QString();
        return s.isEmpty() ? p.fallback : s;
    }
    case TextPiece::Kind::Aggregate: {
        // A count may have no field, so the index is checked before its type is read.
        const FieldType type = p.field >= 0 ? t_.fields[p.field].type : FieldType::Number;
        // Counting a Money field gives a number of rows or values, which must not print as an
        // amount.
        const FieldType shown = p.aggregate == Aggregate::Count || p.aggregate == Aggregate::Distinct ? FieldType::Number : type;
        return formatValue(aggregateOf(rows_, first, last, p.aggregate, p.field, type), shown, p.format, today_);
    }
    }
    return {};
}

QString TextFiller::text(const TextTemplate& text, int first, int last) const
{
    QString result;
    for (const TextPiece& p : text.pieces)
        result += piece(p, first, last);
    // Trimmed only after joining, so spaces between pieces stay: "Member ", "12" and ": " make
    // "Member 12:".
    return result.trimmed();
}

// Counts and sums are numeric whatever they read, while Min and Max follow their field, so an
// earliest date is no number. The field is looked up only for those two, so a count without one is
// fine. A field formatted as Text is not numeric, even when it holds numbers.
bool TextFiller::isNumeric(const TextPiece& p) const
{
    if (p.kind == TextPiece::Kind::Aggregate)
        return (p.aggregate != Aggregate::Min && p.aggregate != Aggregate::Max) || holdsNumbers(t_.fields[p.field].type);
    return p.kind == TextPiece::Kind::Field && holdsNumbers(t_.fields[p.field].type) && p.format != Format::Text;
}

} // namespace folivar::report

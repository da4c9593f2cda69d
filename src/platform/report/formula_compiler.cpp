/*
 * Turns a record-selection formula into an SQL condition with "?" placeholders and the list of
 * values to bind. compileFormula parses the text, then Compiler walks the tree from the root:
 * condition handles the logic and comparison sorts each comparison by whether its sides are fields
 * or constants. Values join the list as their placeholders are written, so the two must keep the
 * same order. Comparisons give true or false even for Null fields, which lets NOT work as plain
 * negation. Anything that cannot be compiled is refused with a ReportError.
 */
#include "formula_compiler.h"

#include "formula.h"
#include "report_error.h"
#include "schema_catalogue.h"

#include "platform/db/money.h"

#include <QDateTime>

#include <optional>

namespace folivar::report {

namespace {

using Kind = FormulaNode::Kind;
using Op = FormulaNode::Op;

// Being marked as not returning, it may end a function that has a result, as field and condition
// rely on.
[[noreturn]] void refuse(const QString& what)
{
    throw ReportError(ReportError::Kind::Formula, what);
}

const char* sqlOp(Op op)
{
    switch (op) {
    case Op::Equal: return "=";
    case Op::NotEqual: return "<>";
    case Op::Less: return "<";
    case Op::LessOrEqual: return "<=";
    case Op::Greater: return ">";
    case Op::GreaterOrEqual: return ">=";
    }
    return "=";
}

// The operator to use once the two sides are swapped: 5 < {T.X} becomes {T.X} > 5. Equal and
// NotEqual read the same both ways.
Op mirrored(Op op)
{
    switch (op) {
    case Op::Less: return Op::Greater;
    case Op::LessOrEqual: return Op::GreaterOrEqual;
    case Op::Greater: return Op::Less;
    case Op::GreaterOrEqual: return Op::LessOrEqual;
    default: return op;
    }
}

// Takes the sign of a three-way comparison, so any negative or positive number will do, as
// QString::compare returns.
bool holds(int order, Op op)
{
    switch (op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::LessOrEqual: return order <= 0;
    case Op::Greater: return order > 0;
    case Op::GreaterOrEqual: return order >= 0;
    }
    return false;
}

// Needs only "<" of the type, which is enough to tell all three cases apart.
template <typename T>
int ordering(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// What a constant of the formula is, for type checks.
enum class ValueKind { Text, Number, Bool, Date };

// A constant with its value as the compiler binds it.
struct Constant {
    // Says which of the members below counts; the others keep their defaults, except that a number
    // also carries its digits in text.
    ValueKind kind;
    QString text;
    Money number;
    bool boolean = false;
    QDate date;
};

// The article is part of the text because it goes straight into an error sentence.
const char* kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Text: return "a text";
    case ValueKind::Number: return "a number";
    case ValueKind::Bool: return "true or false";
    case ValueKind::Date: return "a date";
    }
    return "";
}

// Number and Money share a kind, as do Date and DateTime, so they can be compared with one
// another. Binary falls to the default and counts as text.
ValueKind kindOf(FieldType type)
{
    switch (type) {
    case FieldType::Number:
    case FieldType::Money: return ValueKind::Number;
    case FieldType::YesNo: return ValueKind::Bool;
    case FieldType::Date:
    case FieldType::DateTime: return ValueKind::Date;
    default: return ValueKind::Text;
    }
}

// A condition that holds for every row, or for none.
QString always(bool truth)
{
    return truth ? QStringLiteral("(1=1)") : QStringLiteral("(1=0)");
}

int compareConstants(const Constant& a, const Constant& b)
{
    switch (a.kind) {
    case ValueKind::Text: return QString::compare(a.text, b.text, Qt::CaseInsensitive);
    case ValueKind::Number: return ordering(a.number, b.number);
    case ValueKind::Bool: return ordering(int(a.boolean), int(b.boolean));
    case ValueKind::Date: return ordering(a.date, b.date);
    }
    return 0;
}

// The root is at level 0, so twelve And, Or and Not nodes may lie within one another and a
// thirteenth is refused. Comparisons do not count.
constexpr int MaxNesting = 12;
constexpr qsizetype ChainGroup = 50;

class Compiler {
public:
    // Only a reference to the fields is kept, so the list has to outlive the compiler.
    Compiler(const QList<ReportField>& fields, const QDate& today) : fields_(fields), today_(today) {}

    // Each result comes back in its own brackets, so it can be joined or negated without regard to
    // operator precedence.
    QString condition(const FormulaNode& n, int nesting = 0)
    {
        switch (n.kind) {
        case Kind::Or:
        case Kind::And: {
            // Checked before the children are visited, so the limit also bounds this function's
            // own recursion.
            nest(n, nesting);
            QStringList terms;
            // Children are compiled from left to right, the order in which chain joins them, so
            // the bound values match their placeholders.
            for (const FormulaNode& child : n.children)
                terms.append(condition(child, nesting + 1));
            return chain(terms, n.kind == Kind::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
        }
        case Kind::Not:
            nest(n, nesting);
            return QStringLiteral("(NOT %1)").arg(condition(n.children[0], nesting + 1));
        // The one place where Null is asked for as such; in comparisons it counts as an empty
        // value or fails the test.
        case Kind::IsNull: return QStringLiteral("(%1 IS NULL)").arg(field(n.children[0]).sql);
        case Kind::Bool: return always(n.boolean);
        case Kind::Field: {
            const ReportField& f = field(n);
            if (f.type != FieldType::YesNo)
                refuse(QStringLiteral("{%1} is not a yes/no field and cannot stand alone as a condition.").arg(n.text));
            // {T.Flag} alone means {T.Flag} = true. A Null flag counts as false and so does not
            // match.
            Constant yes{ValueKind::Bool, {}, {}, true, {}};
            return compareWithConstant(f, Op::Equal, yes);
        }
        case Kind::Compare: return comparison(n);
        default:
            refuse(QStringLiteral("The value at character %1 is not a condition.").arg(n.position + 1));
        }
    }

    // One entry for each "?" in the condition, in the order they stand in the SQL. Complete only
    // when condition has returned for the root.
    QVariantList values;

private:
    // Conditions nested deeper than the engines' parsers read are refused
    // here, before any SQL is sent.
    static void nest(const FormulaNode& n, int nesting)
    {
        if (nesting >= MaxNesting)
            refuse(QStringLiteral("The formula is nested too deeply at character %1.").arg(n.position + 1));
    }

    // SQLite reads a flat chain as nested pairs, so a long chain is written
    // in bracketed groups of at most ChainGroup terms, the groups grouped
    // the same way: the expression stays shallow whatever the chain's length.
    static QString chain(QStringList terms, const QString& separator)
    {
        // 120 terms become groups of 50, 50 and 20, and those three are joined below. 3000 terms
        // become 60 groups, which a second round turns into 2. AND and OR allow any grouping, and
        // the terms keep their order, so the bound values still fit.
        while (terms.size() > ChainGroup) {
            QStringList groups;
            for (qsizetype i = 0; i < terms.size(); i += ChainGroup)
                groups.append(u'(' + terms.mid(i, ChainGroup).join(separator) + u')');
            terms = std::move(groups);
        }
        return u'(' + terms.join(separator) + u')';
    }

    const ReportField& field(const FormulaNode& n) const
    {
        for (const ReportField& f : fields_) {
            if (f.name.compare(n.text, Qt::CaseInsensitive) == 0)
                return f;
        }
        // A column of the database that the template leaves out.
        const QString table = n.text.section(u'.', 0, 0);
        // Everything after the first dot counts as the column name; without a dot it is empty and
        // the catalogue is not asked.
        const QString column = n.text.section(u'.', 1);
        if (!column.isEmpty() && SchemaCatalogue::instance().column(table, column))
            refuse(QStringLiteral("The template does not name the column {%1}, so the condition cannot use it.").arg(n.text));
        refuse(QStringLiteral("The field {%1} is not a field of this report.").arg(n.text));
    }

    // Gives nullopt for a field or a condition, which is how comparison tells them from values.
    // Today becomes the date given to the compiler, so every Today in a formula means the same
    // day.
    std::optional<Constant> constant(const FormulaNode& n) const
    {
        switch (n.kind) {
        case Kind::Text: return Constant{ValueKind::Text, n.text, {}, false, {}};
        case Kind::Number: {
            const std::optional<Money> value = Money::parse(n.text);
            // A number too large gets its own message, so the user can tell it from one that
            // cannot be read.
            if (!value)
                refuse(Money::isTooLarge(n.text) ? Money::tooLargeMessage(n.text)
                                                 : QStringLiteral("%1 is not a number this engine can compare.").arg(n.text));
            return Constant{ValueKind::Number, n.text, *value, false, {}};
        }
        case Kind::Bool: return Constant{ValueKind::Bool, {}, {}, n.boolean, {}};
        case Kind::Date: return Constant{ValueKind::Date, {}, {}, false, n.date};
        case Kind::Today: return Constant{ValueKind::Date, {}, {}, false, today_};
        default: return std::nullopt;
        }
    }

    // Has a side effect besides the returned "?": the order of calls fixes the order of the
    // values. Two calls among the arguments of one function would leave that order to the
    // compiler, so callers take the first in a statement of its own.
    QString bind(const QVariant& value)
    {
        values.append(value);
        return QStringLiteral("?");
    }

    QVariant bindable(const ReportField& f, const Constant& c) const
    {
        switch (c.kind) {
        case ValueKind::Text: return c.text.isNull() ? QStringLiteral("") : c.text;  // '' is a text, never Null
        case ValueKind::Bool: return c.boolean;
        case ValueKind::Date: return c.date;
        case ValueKind::Number:
            // The field decides the form: a money column gets the Money value itself, a number
            // column a plain number.
            if (f.type == FieldType::Money)
                return QVariant::fromValue(c.number);
            // units counts in steps of 1/Scale. No remainder means a whole number, which is bound
            // as an integer; others are bound as a double.
            if (c.number.units() % Money::Scale == 0)
                return c.number.units() / Money::Scale;
            return c.number.toDouble();
        }
        return {};
    }

    // The value a Null field compares as, when its type has one.
    static std::optional<Constant> emptyValue(const ReportField& f)
    {
        switch (kindOf(f.type)) {
        case ValueKind::Text: return Constant{ValueKind::Text, QString(), {}, false, {}};
        case ValueKind::Number: return Constant{ValueKind::Number, QStringLiteral("0"), Money(), false, {}};
        case ValueKind::Bool: return Constant{ValueKind::Bool, {}, {}, false, {}};
        // A date has no empty value, so a Null date fails every comparison, even "<>".
        case ValueKind::Date: return std::nullopt;
        }
        return std::nullopt;
    }

    // Field `op` constant, always true or false (never unknown), so that NOT
    // turns every row's answer round.
    QString compareWithConstant(const ReportField& f, Op op, const Constant& c)
    {
        // Refused here, since an engine might otherwise convert one side silently and answer
        // something else.
        if (kindOf(f.type) != c.kind)
            refuse(QStringLiteral("{%1} cannot be compared with %2.").arg(f.name, QLatin1String(kindName(c.kind))));
        // Returns before emptyValue is used below, which has nothing for a date. NOT ({T.D} = day)
        // therefore selects Null dates, while {T.D} <> day does not.
        if (c.kind == ValueKind::Date)
            return QStringLiteral("(%1 IS NOT NULL AND %2)").arg(f.sql, dayComparison(f.sql, op, c.date));
        const QString test = QStringLiteral("%1 %2 %3").arg(f.sql, QLatin1String(sqlOp(op)), bind(bindable(f, c)));
        // Works out once what a Null field would answer. For {T.N} < 5, 0 < 5 holds, so the test
        // becomes "IS NULL OR"; for {T.N} > 5 it fails, so it becomes "IS NOT NULL AND".
        const bool nullMatches = holds(compareConstants(*emptyValue(f), c), op);
        return nullMatches ? QStringLiteral("(%1 IS NULL OR %2)").arg(f.sql, test)
                           : QStringLiteral("(%1 IS NOT NULL AND %2)").arg(f.sql, test);
    }

    // A date field against one calendar day: bounds at the start of the day
    // and of the next, so a date-and-time value counts by its day and the
    // column's index can still be used.
    QString dayComparison(const QString& column, Op op, const QDate& day)
    {
        switch (op) {
        case Op::Equal: {
            // Bound before the next day, because its placeholder comes first in the text.
            const QString from = bind(day);
            return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, from, bind(day.addDays(1)));
        }
        case Op::NotEqual: {
            const QString from = bind(day);
            return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(column, from, bind(day.addDays(1)));
        }
        case Op::Less: return QStringLiteral("%1 < %2").arg(column, bind(day));
        // "Up to and including" 29 February 2024 becomes "before 1 March 2024", which takes in the
        // whole last day whatever the time.
        case Op::LessOrEqual: return QStringLiteral("%1 < %2").arg(column, bind(day.addDays(1)));
        // "After" a day starts with the next one; a time later on the same day does not count as
        // after it.
        case Op::Greater: return QStringLiteral("%1 >= %2").arg(column, bind(day.addDays(1)));
        case Op::GreaterOrEqual: return QStringLiteral("%1 >= %2").arg(column, bind(day));
        }
        return {};
    }

    QString compareFields(const ReportField& a, Op op, const ReportField& b)
    {
        const ValueKind kind = kindOf(a.type);
        if (kind != kindOf(b.type))
            refuse(QStringLiteral("{%1} and {%2} hold different kinds of value.").arg(a.name, b.name));
        // Both columns are tested for Null, so the answer is false rather than unknown when either
        // is missing.
        if (kind == ValueKind::Date)
            return QStringLiteral("(%1 IS NOT NULL AND %2 IS NOT NULL AND %1 %3 %2)").arg(a.sql, b.sql, QLatin1String(sqlOp(op)));
        // A yes/no binds its false once for each side.
        const auto empty = [&] {
            return kind == ValueKind::Text ? QStringLiteral("''") : kind == ValueKind::Number ? QStringLiteral("0") : bind(false);
        };
        // Kept in a variable so that a yes/no binds its left value first, ahead of the call for
        // the right side.
        const QString left = empty();
        // Null counts as the empty value on both sides, in line with compareWithConstant: two Null
        // numbers compare as 0 and 0, so "=" and ">=" hold.
        return QStringLiteral("(COALESCE(%1, %2) %3 COALESCE(%4, %5))").arg(a.sql, left, QLatin1String(sqlOp(op)), b.sql, empty());
    }

    QString comparison(const FormulaNode& n)
    {
        const FormulaNode& left = n.children[0];
        const FormulaNode& right = n.children[1];
        const std::optional<Constant> lc = constant(left);
        const std::optional<Constant> rc = constant(right);
        const bool leftField = left.kind == Kind::Field;
        const bool rightField = right.kind == Kind::Field;
        // Past this check each side is a field or a constant, so the dereferences of lc and rc
        // below have a value.
        if ((!lc && !leftField) || (!rc && !rightField))
            refuse(QStringLiteral("The comparison at character %1 compares a condition; compare fields and values only.")
                       .arg(n.position + 1));
        if (leftField && rightField)
            return compareFields(field(left), n.op, field(right));
        if (leftField)
            return compareWithConstant(field(left), n.op, *rc);
        // The field has to stand on the left in the SQL, so the operator is turned round with the
        // sides.
        if (rightField)
            return compareWithConstant(field(right), mirrored(n.op), *lc);
        if (lc->kind != rc->kind)
            refuse(QStringLiteral("%1 cannot be compared with %2.").arg(QLatin1String(kindName(lc->kind)), QLatin1String(kindName(rc->kind))));
        // Two constants are decided here, with nothing bound: 2 > 1 becomes (1=1) and 'a' = 'b'
        // becomes (1=0).
        return always(holds(compareConstants(*lc, *rc), n.op));
    }

    const QList<ReportField>& fields_;
    QDate today_;
};

} // namespace

CompiledFilter compileFormula(const QString& formula, const QList<ReportField>& fields, const QDate& today)
{
    // parseFormula has no tree for a blank formula, so this test must come first. The filter
    // returned has no condition set, which selects every row.
    if (isBlankFormula(formula))
        return {};
    const FormulaNode tree = parseFormula(formula);
    Compiler compiler(fields, today);
    CompiledFilter result;
    result.where = compiler.condition(tree);
    // Read after condition has run, since that call fills the list.
    result.values = compiler.values;
    return result;
}

} // namespace folivar::report

/*
 * Turns a template and a compiled formula into a SELECT, runs it and gives back typed rows. The
 * order of the template's fields ties it together: field i is column i of the select list,
 * position i + 1 in ORDER BY and value i of each row. Database errors leave here as ReportError.
 */
#include "report_rows.h"

#include "report_error.h"

#include "platform/db/money.h"
#include "platform/db/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace folivar::report {

namespace {

// Gives each field one C++ type whatever the driver returned, since formatting and totals choose
// their way by that type. Null comes back as an empty QVariant.
QVariant typed(const QVariant& value, FieldType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case FieldType::Text: return value.toString();
    case FieldType::Number: {
        const double d = value.toDouble();
        // A whole number becomes qint64 and prints without decimals: 12.0 turns into 12, while
        // 12.5 stays a double. Below 1e15 a double holds whole numbers exactly, so the conversion
        // loses nothing.
        return d == std::floor(d) && std::abs(d) < 1e15 ? QVariant(qint64(d)) : QVariant(d);
    }
    case FieldType::Money: return QVariant::fromValue(Money::fromVariant(value));
    case FieldType::YesNo: {
        // Text is matched against the accepted spellings, ignoring case and outer spaces; any
        // other text means no.
        if (value.metaType().id() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes")
                || text == QLatin1String("y") || text == QLatin1String("-1");
        }
        return value.toLongLong() != 0 || value.toBool();
    }
    case FieldType::Date: {
        const QDate d = db::readDate(value);
        // A date that cannot be read counts as Null and does not stop the report.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime d = db::readDateTime(value);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    // Binary data is dropped, but its column keeps its place so the later fields stay in line.
    case FieldType::Binary: return {};
    }
    return {};
}

} // namespace

QString reportQuery(const ReportTemplate& t, const CompiledFilter& filter)
{
    QStringList columns;
    for (const ReportField& f : t.fields)
        columns.append(f.sql);
    QString sql = QStringLiteral("SELECT %1%2 FROM %3")
                      .arg(t.distinct ? QStringLiteral("DISTINCT ") : QString(), columns.join(QStringLiteral(", ")), t.from);
    for (const JoinDef& j : t.joins) {
        QStringList on;
        for (const auto& [a, b] : j.on)
            on.append(a + QStringLiteral(" = ") + b);
        sql += QStringLiteral(" %1 JOIN %2 ON %3")
                   .arg(j.left ? QStringLiteral("LEFT") : QStringLiteral("INNER"), j.table, on.join(QStringLiteral(" AND ")));
    }
    if (!filter.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.where;
    // By position in the select list: DISTINCT then sorts by what it selects.
    // Nulls sort first both ways up in both engines.
    QStringList order;
    const auto add = [&order](const SortKey& k) {
        // Fields count from 0 and SQL positions from 1: field 2 descending becomes "3 DESC NULLS
        // LAST".
        order.append(QStringLiteral("%1 %2").arg(k.field + 1).arg(k.descending ? QStringLiteral("DESC NULLS LAST")
                                                                                 : QStringLiteral("ASC NULLS FIRST")));
    };
    for (const GroupDef& g : t.groups) {
        for (const SortKey& k : g.order)
            add(k);
        // The group's own key follows its order keys, so two groups that tie on those do not mix
        // their rows.
        add({g.field, false});
    }
    // Last, so these keys only order rows within the groups.
    for (const SortKey& k : t.sort)
        add(k);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

std::vector<ReportRow> fetchRows(const db::Database& db, const ReportTemplate& t, const CompiledFilter& filter)
{
    std::vector<ReportRow> rows;
    try {
        QSqlQuery q = db::exec(db, reportQuery(t, filter), filter.values);
        const int n = int(t.fields.size());
        while (q.next()) {
            ReportRow row(n);
            for (int i = 0; i < n; ++i)
                row[i] = typed(q.value(i), t.fields[i].type);
            rows.push_back(std::move(row));
        }
        // next() returns false at the end and on an error alike; without this check a broken read
        // would pass for a short report. The throw is caught just below and becomes a ReportError.
        if (q.lastError().isValid())
            throw db::DbError::fromSql(db.engine(), q.lastError());
    } catch (const db::DbError& e) {
        throw ReportError(ReportError::Kind::Database, e.text());
    }
    return rows;
}

QHash<QString, QVariant> readGlobalRow(const db::Database& db)
{
    QHash<QString, QVariant> values;
    try {
        const std::vector<QSqlRecord> rows = db::rows(db, QStringLiteral("SELECT * FROM GLOBAL"));
        if (!rows.empty()) {
            const QSqlRecord& r = rows.front();
            // TextFiller looks columns up by upper-cased name, so the keys must be stored that
            // way.
            for (int i = 0; i < r.count(); ++i)
                values.insert(r.fieldName(i).toUpper(), r.value(i));
        }
    } catch (const db::DbError& e) {
        throw ReportError(ReportError::Kind::Database, e.text());
    }
    return values;
}

} // namespace folivar::report

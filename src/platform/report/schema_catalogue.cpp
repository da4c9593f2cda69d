/*
 * Builds a lookup of the database's tables and columns by reading the schema text line by line. A
 * CREATE TABLE line opens a table, each column line after it is added with its declared type
 * mapped to a FieldType, and a closing parenthesis ends it. Lookups upper-case the table name to
 * find the list and hand back the schema's own spelling.
 */
#include "schema_catalogue.h"

#include <QFile>
#include <QRegularExpression>

namespace folivar::report {

namespace {

FieldType typeOf(const QString& declared)
{
    // DATETIME is tested before DATE because it begins with DATE and would otherwise lose its
    // time. A declared type with no prefix listed here counts as text.
    const QString type = declared.toUpper();
    if (type.startsWith(QLatin1String("DATETIME")))
        return FieldType::DateTime;
    if (type.startsWith(QLatin1String("DATE")))
        return FieldType::Date;
    if (type.startsWith(QLatin1String("REAL")))
        return FieldType::Money;  // every REAL column of the schema holds an amount
    if (type.startsWith(QLatin1String("INTEGER")) || type.startsWith(QLatin1String("SMALLINT")))
        return FieldType::Number;
    if (type.startsWith(QLatin1String("BOOLEAN")))
        return FieldType::YesNo;
    if (type.startsWith(QLatin1String("BLOB")))
        return FieldType::Binary;
    return FieldType::Text;
}

} // namespace

const SchemaCatalogue& SchemaCatalogue::instance()
{
    // Filled on the first call and kept until the program ends, so references to it stay valid.
    static const SchemaCatalogue catalogue = [] {
        QFile file(QStringLiteral(":/sql/sqlite/schema.sql"));
        file.open(QIODevice::ReadOnly);
        return fromSql(QString::fromUtf8(file.readAll()));
    }();
    return catalogue;
}

SchemaCatalogue SchemaCatalogue::fromSql(const QString& sql)
{
    // The statement must open on one line that ends in the parenthesis.
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+) \\($"));
    // A quote before the name must also follow it: an indented "User" VARCHAR(20) gives User and
    // VARCHAR.
    static const QRegularExpression column(QStringLiteral("^\\s+(\"?)(\\w+)\\1\\s+(\\w+)"));
    SchemaCatalogue catalogue;
    QString table;
    const QStringList lines = sql.split(u'\n');
    for (const QString& line : lines) {
        if (const auto m = create.match(line); m.hasMatch()) {
            table = m.captured(1);
            catalogue.tables_.insert(table.toUpper(), {});
            continue;
        }
        if (table.isEmpty())
            continue;
        if (line.startsWith(u')')) {
            table.clear();
            continue;
        }
        const auto m = column.match(line);
        // A PRIMARY KEY line also fits the column pattern, with PRIMARY as the name.
        if (!m.hasMatch() || m.captured(2) == QLatin1String("PRIMARY"))
            continue;
        catalogue.tables_[table.toUpper()].append({table, m.captured(2), typeOf(m.captured(3))});
    }
    return catalogue;
}

std::optional<QString> SchemaCatalogue::table(const QString& name) const
{
    const auto it = tables_.constFind(name.toUpper());
    if (it == tables_.constEnd() || it->isEmpty())
        return std::nullopt;
    // The key is upper-cased, so the spelling comes from the first column.
    return it->front().table;
}

std::optional<SchemaColumn> SchemaCatalogue::column(const QString& table, const QString& column) const
{
    const auto it = tables_.constFind(table.toUpper());
    if (it == tables_.constEnd())
        return std::nullopt;
    for (const SchemaColumn& c : *it) {
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    return std::nullopt;
}

} // namespace folivar::report

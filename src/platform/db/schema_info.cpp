/*
 * Describes a table's columns in the same terms for both engines. The table name is checked first,
 * then the engine's own catalogue is read in column order and each declared type is mapped to a
 * column class. A type without a mapping stays Other, and a width of 0 means that none was found.
 */
#include "schema_info.h"

#include "sql.h"

#include <QRegularExpression>

namespace folivar::db {

namespace {

// Takes the first run of digits, so "VARCHAR(50)" gives 50. Text without digits gives 0, as does a
// number too large for an int.
int widthIn(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = digits.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

ColumnInfo sqliteColumn(const QString& name, const QString& declared)
{
    // SQLite reports a type as the table's definition wrote it, so letter case is levelled before
    // comparing.
    const QString type = declared.toUpper();
    ColumnInfo info{name, ColumnClass::Other, 0};
    // Matched by its beginning because a length follows. The types further down must match whole,
    // which also keeps DATE and DATETIME apart.
    if (type.startsWith(QLatin1String("VARCHAR"))) {
        info.type = ColumnClass::Text;
        info.width = widthIn(type);
    } else if (type.startsWith(QLatin1String("TEXT"))) {
        info.type = ColumnClass::Text;
    } else if (type == QLatin1String("BOOLEAN")) {
        info.type = ColumnClass::Boolean;
    } else if (type == QLatin1String("SMALLINT")) {
        info.type = ColumnClass::Int16;
    } else if (type == QLatin1String("INTEGER")) {
        info.type = ColumnClass::Int32;
    } else if (type == QLatin1String("REAL")) {
        // SQLite has no exact decimal type and amounts are kept as REAL, so any REAL column counts
        // as money.
        info.type = ColumnClass::Money;
    } else if (type == QLatin1String("DATE")) {
        info.type = ColumnClass::Date;
    } else if (type == QLatin1String("DATETIME")) {
        info.type = ColumnClass::DateTime;
    } else if (type == QLatin1String("BLOB")) {
        info.type = ColumnClass::Binary;
    }
    return info;
}

ColumnInfo postgresColumn(const QString& name, const QString& dataType, const QString& domain, const QString& udt)
{
    ColumnInfo info{name, ColumnClass::Other, 0};
    // The domain is tested first: for such a column the catalogue gives the underlying type in the
    // other fields, and the width can be read only from the domain's name.
    if (domain.startsWith(QLatin1String("citext"))) {
        info.type = ColumnClass::Text;
        info.width = widthIn(domain);
    } else if (udt == QLatin1String("citext") || dataType == QLatin1String("text") || dataType.startsWith(QLatin1String("character"))) {
        info.type = ColumnClass::Text;
    } else if (dataType == QLatin1String("boolean")) {
        info.type = ColumnClass::Boolean;
    } else if (dataType == QLatin1String("smallint")) {
        info.type = ColumnClass::Int16;
    } else if (dataType == QLatin1String("integer")) {
        info.type = ColumnClass::Int32;
    } else if (dataType == QLatin1String("numeric")) {
        info.type = ColumnClass::Money;
    } else if (dataType == QLatin1String("date")) {
        // The beginning is enough, as the full name goes on to say with or without time zone.
        info.type = ColumnClass::Date;
    } else if (dataType.startsWith(QLatin1String("timestamp"))) {
        info.type = ColumnClass::DateTime;
    } else if (dataType == QLatin1String("bytea")) {
        info.type = ColumnClass::Binary;
    }
    return info;
}

} // namespace

bool isPlainIdentifier(const QString& name)
{
    // "loans_2024" passes; "2024_loans", an empty name and one with a space, dot or quote do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QList<ColumnInfo> tableColumns(const Database& db, const QString& table)
{
    QList<ColumnInfo> columns;
    // A refused name gives the same empty list as a table that does not exist.
    if (!isPlainIdentifier(table))
        return columns;
    if (db.engine() == Engine::SQLite) {
        for (const QSqlRecord& row :
             rows(db, QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {table})) {
            columns.append(sqliteColumn(row.value(0).toString(), row.value(1).toString()));
            // SQLite reports only a declared NOT NULL here, so a primary key without one can read
            // as not required.
            columns.back().required = row.value(2).toInt() != 0;
        }
        return columns;
    }
    // PostgreSQL folds unquoted names to lower case, hence lower(?). The schema condition keeps
    // out a table of the same name elsewhere, and coalesce gives columns without a domain an empty
    // text to test.
    for (const QSqlRecord& row : rows(db,
             QStringLiteral("SELECT column_name, data_type, coalesce(domain_name, ''), udt_name, is_nullable "
                            "FROM information_schema.columns "
                            "WHERE table_schema = current_schema() AND table_name = lower(?) ORDER BY ordinal_position"),
             {table})) {
        columns.append(postgresColumn(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()));
        columns.back().required = row.value(4).toString() == QLatin1String("NO");
    }
    return columns;
}

QString sqlColumnName(const QString& name)
{
    // Unquoted, user is a reserved word in PostgreSQL that yields the current role's name instead
    // of the column.
    if (name.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0)
        return u'"' + name + u'"';
    return name;
}

} // namespace folivar::db

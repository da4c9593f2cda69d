/*
 * Supplies the SQL fragments and value conversions in which the two engines differ, so that
 * calling code need not branch on the engine. forEngine() hands out one of two objects without
 * state that last until the program ends, so its references can be kept and shared.
 */
#include "dialect.h"

#include "money.h"

#include <QDate>
#include <QDateTime>

namespace folivar::db {

namespace {

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    // IMMEDIATE takes the write lock at the start; a plain BEGIN would ask for it only at the
    // first write and could then fail after rows had been read.
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString insertIgnoring(const QString& intoClause) const override
    {
        return QStringLiteral("INSERT OR IGNORE ") + intoClause;
    }
    QVariant bindable(const QVariant& value) const override
    {
        // A Null must stay Null: converted, a Null date would become empty text and a Null flag 0.
        if (value.isNull())
            return value;
        switch (value.metaType().id()) {
        // With fixed widths and the largest unit first, comparing these texts also orders them by
        // time; fractions of a second are dropped.
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        default:
            // Money's type id is not a compile-time constant, so it cannot be a case label. The
            // double matches the REAL column type below.
            if (value.metaType() == QMetaType::fromType<Money>())
                return value.value<Money>().toDouble();
            return value;
        }
    }
    QString columnType(int typeCode, int size) const override
    {
        switch (typeCode) {
        case ColumnType::YesNo: return QStringLiteral("BOOLEAN");
        case ColumnType::Integer16: return QStringLiteral("SMALLINT");
        case ColumnType::Integer32: return QStringLiteral("INTEGER");
        case ColumnType::Currency: return QStringLiteral("REAL");
        case ColumnType::DateTime: return QStringLiteral("DATETIME");
        case ColumnType::DateOnly: return QStringLiteral("DATE");
        // NOCASE makes comparisons ignore the case of ASCII letters only. SQLite does not enforce
        // the length in VARCHAR(40).
        case ColumnType::Text:
            return size > 0 ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size) : QStringLiteral("TEXT COLLATE NOCASE");
        case ColumnType::LongBinary: return QStringLiteral("BLOB");
        default: return {};
        }
    }
    // IS finds two Nulls equal, where = would yield Null and match no row.
    QString sameValueOperator() const override { return QStringLiteral("IS"); }
    // SQLite locks the whole database for writing, which BEGIN IMMEDIATE has already done, so row
    // and table locks add nothing.
    QString rowLockClause() const override { return {}; }
    QString tableWriteLock(const QString&) const override { return {}; }
};

class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    QString insertIgnoring(const QString& intoClause) const override
    {
        // With no conflict target named, a clash on any unique key skips the row.
        return QStringLiteral("INSERT ") + intoClause + QStringLiteral(" ON CONFLICT DO NOTHING");
    }
    QVariant bindable(const QVariant& value) const override
    {
        // Text instead of a double keeps binary rounding out of the numeric(19,4) column.
        if (!value.isNull() && value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().toString();
        // The text has no zone and no fraction, so the clock time reaches the timestamp(0) column
        // as it stands.
        if (!value.isNull() && value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return value;
    }
    // Text of a fixed width is the domain citextN of the schema.
    QString columnType(int typeCode, int size) const override
    {
        switch (typeCode) {
        case ColumnType::YesNo: return QStringLiteral("boolean");
        case ColumnType::Integer16: return QStringLiteral("smallint");
        case ColumnType::Integer32: return QStringLiteral("integer");
        case ColumnType::Currency: return QStringLiteral("numeric(19,4)");
        case ColumnType::DateTime: return QStringLiteral("timestamp(0)");
        case ColumnType::DateOnly: return QStringLiteral("date");
        case ColumnType::Text: return size > 0 ? QStringLiteral("citext%1").arg(size) : QStringLiteral("citext");
        case ColumnType::LongBinary: return QStringLiteral("bytea");
        default: return {};
        }
    }
    QString sameValueOperator() const override { return QStringLiteral("IS NOT DISTINCT FROM"); }
    // The leading space lets the clause be appended directly to a SELECT.
    QString rowLockClause() const override { return QStringLiteral(" FOR UPDATE"); }
    QString tableWriteLock(const QString& table) const override
    {
        // This mode holds off other writers and other takers of the same lock while plain reads go
        // on; PostgreSQL releases it when the transaction ends.
        return QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
    }
};

} // namespace

const Dialect& Dialect::forEngine(Engine engine)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    // The cast gives both branches a common type, as neither class converts to the other.
    return engine == Engine::SQLite ? static_cast<const Dialect&>(sqlite) : postgres;
}

} // namespace folivar::db

#include "dialect.h"

#include "money.h"

#include <QDate>
#include <QDateTime>

namespace folivar::db {

namespace {

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString insertIgnoring(const QString& intoClause) const override
    {
        return QStringLiteral("INSERT OR IGNORE ") + intoClause;
    }
    QVariant bindable(const QVariant& value) const override
    {
        if (value.isNull())
            return value;
        switch (value.metaType().id()) {
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        default:
            if (value.metaType() == QMetaType::fromType<Money>())
                return value.value<Money>().toDouble();
            return value;
        }
    }
};

class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    QString insertIgnoring(const QString& intoClause) const override
    {
        return QStringLiteral("INSERT ") + intoClause + QStringLiteral(" ON CONFLICT DO NOTHING");
    }
    QVariant bindable(const QVariant& value) const override
    {
        if (!value.isNull() && value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().toString();
        if (!value.isNull() && value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return value;
    }
};

} // namespace

const Dialect& Dialect::forEngine(Engine engine)
{
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    return engine == Engine::SQLite ? static_cast<const Dialect&>(sqlite) : postgres;
}

} // namespace folivar::db

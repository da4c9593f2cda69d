#pragma once

#include "db_error.h"

#include <QString>
#include <QVariant>

namespace folivar::db {

// The column types the schema helpers create, under the type codes the old
// database engine gave them. A day without a time of day had no code of its
// own there; it takes DateOnly.
struct ColumnType {
    enum Code : int {
        YesNo = 1,
        Integer16 = 3,
        Integer32 = 4,
        Currency = 5,
        DateTime = 8,
        Text = 10,
        LongBinary = 11,
        DateOnly = 100,
    };
};

// The few places where SQLite and PostgreSQL need different SQL text or values.
// Everything else is written once in the SQL both engines accept.
class Dialect {
public:
    virtual ~Dialect() = default;
    static const Dialect& forEngine(Engine engine);

    virtual Engine engine() const = 0;
    // Starts a write transaction that holds the write lock at once, so that two
    // writers wait for each other instead of failing.
    virtual QString beginTransaction() const = 0;
    // "INTO t (…) VALUES (…)" or "INTO t (…) SELECT …" as an insert whose rows
    // a unique key refuses are skipped without an error.
    virtual QString insertIgnoring(const QString& intoClause) const = 0;
    // The value as this engine's driver must receive it (dates as the text
    // SQLite compares, money as REAL or exact decimal text).
    virtual QVariant bindable(const QVariant& value) const = 0;
    // The column type a new column of this type code gets, as the fresh
    // schema writes it: text compares without regard to letter case, money
    // is exact, a text's size is its width (0: any width). Empty for a code
    // that is not a ColumnType.
    virtual QString columnType(int typeCode, int size) const = 0;
    // The comparison "a <op> b" that is true when both sides are equal or both
    // are Null, for finding a row again by values that may be Null.
    virtual QString sameValueOperator() const = 0;
    // What a SELECT ends with to hold the rows it read until the transaction
    // ends. Empty where the write transaction holds the whole database.
    virtual QString rowLockClause() const = 0;
    // A statement that holds a table against other writers (who still read
    // it) until the transaction ends, for a check that no row holds a value
    // before writing it. Empty where the write transaction holds the whole
    // database.
    virtual QString tableWriteLock(const QString& table) const = 0;
};

} // namespace folivar::db

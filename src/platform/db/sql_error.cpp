/*
 * Turns a Qt SQL error into a DbError whose class means the same on both engines. fromSql chooses
 * the message and asks classifyError, which hands the error to one classifier per engine: SQLite's
 * goes by result code and partly by message, PostgreSQL's by SQLSTATE. What neither recognises
 * becomes Other.
 */
#include "db_error.h"

#include <QSqlError>

namespace folivar::db {

DbError DbError::fromSql(Engine engine, const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return DbError(classifyError(engine, error), text, error.nativeErrorCode());
}

namespace {

// SQLite reports its extended result codes through Qt's native code.
ErrorClass classifySqlite(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt();
    // The low byte of an extended code is its primary code: 2067 & 0xff and 1555 & 0xff both give
    // 19.
    const int primary = code & 0xff;
    if (code == 1555 || code == 2067)  // SQLITE_CONSTRAINT_PRIMARYKEY, _UNIQUE
        return ErrorClass::DuplicateKey;
    if (primary == 5 || primary == 6)  // SQLITE_BUSY, SQLITE_LOCKED
        return ErrorClass::LockConflict;
    const QString text = error.databaseText();
    // SQLite reports these under its general error code, so only the message tells them apart.
    if (primary == 1
        && (text.contains(QLatin1String("already exists")) || text.startsWith(QLatin1String("duplicate column name"))))
        return ErrorClass::ExistsAlready;
    if (primary == 19 && text.startsWith(QLatin1String("UNIQUE constraint failed")))
        return ErrorClass::DuplicateKey;
    return ErrorClass::Other;
}

ErrorClass classifyPostgres(const QSqlError& error)
{
    // SQLSTATE codes may hold letters, so they are compared as text.
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("23505"))
        return ErrorClass::DuplicateKey;
    if (state == QLatin1String("42P07") || state == QLatin1String("42701") || state == QLatin1String("42710")
        || state == QLatin1String("42P06") || state == QLatin1String("42723"))
        return ErrorClass::ExistsAlready;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return ErrorClass::LockConflict;
    return ErrorClass::Other;
}

} // namespace

ErrorClass classifyError(Engine engine, const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return ErrorClass::None;
    return engine == Engine::SQLite ? classifySqlite(error) : classifyPostgres(error);
}

} // namespace folivar::db

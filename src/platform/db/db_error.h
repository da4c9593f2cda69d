#pragma once

#include <QString>

#include <exception>
#include <string>

class QSqlError;

namespace folivar::db {

enum class Engine { SQLite, PostgreSQL };

// The database errors the system tells apart; everything else is Other.
enum class ErrorClass {
    None,
    DuplicateKey,   // a unique key refused the row
    ExistsAlready,  // a table, index or column of that name exists
    LockConflict,   // another connection holds the lock
    Other,
};

// A failed statement, carrying the engine's own text so that windows can
// show it the way the system reports database failures.
class DbError : public std::exception {
public:
    DbError(ErrorClass errorClass, const QString& text, const QString& nativeCode = {});
    static DbError fromSql(Engine engine, const QSqlError& error);

    ErrorClass errorClass() const { return errorClass_; }
    const QString& text() const { return text_; }
    const QString& nativeCode() const { return nativeCode_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    ErrorClass errorClass_;
    QString text_;
    QString nativeCode_;
    std::string utf8_;
};

ErrorClass classifyError(Engine engine, const QSqlError& error);

} // namespace folivar::db

#pragma once

#include "database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace folivar::db {

// Every statement binds its values; no value is ever pasted into SQL text.
// Each helper throws DbError with the engine's text when the statement fails.

// Runs a statement and returns its forward-only query, positioned before the
// first row. Read it to the end before the next statement on the same
// connection: PostgreSQL ends an unread forward-only result when another
// statement runs.
QSqlQuery exec(const Database& db, const QString& sql, const QVariantList& values = {});

// Runs a statement that returns no rows; gives the number of rows changed.
int execute(const Database& db, const QString& sql, const QVariantList& values = {});

// The first column of the first row, or an invalid QVariant when no row came.
QVariant scalar(const Database& db, const QString& sql, const QVariantList& values = {});

// Every row of a statement, read at once.
std::vector<QSqlRecord> rows(const Database& db, const QString& sql, const QVariantList& values = {});

// Runs a statement the connection keeps prepared: the first run of a text
// on a connection prepares it, later runs only bind and run it (on the
// server one round trip, where a statement prepared anew costs three:
// prepare, run and free). For the statements a program repeats over and
// over (a search, a record's details, a record exported). A kept statement
// outlives no change to the columns it gives, so its text names them. The
// query is the kept one, positioned before its first row: read it to the end
// before anything else runs on the connection.
QSqlQuery& runKept(const Database& db, const QString& sql, const QVariantList& values);

// Every row of a kept statement (runKept).
std::vector<QSqlRecord> keptRows(const Database& db, const QString& sql, const QVariantList& values);

// Runs a statement that the caller allows to fail (a duplicate row, a table
// that exists already). Inside a transaction it runs under a savepoint, so a
// refusal undoes only this statement and the transaction goes on. Returns the
// error class (None on success) and never throws for the statement itself.
ErrorClass tryExecute(const Database& db, const QString& sql, const QVariantList& values = {},
                      QString* engineText = nullptr);

// One statement prepared once and run many times with new values (bulk loads).
class Statement {
public:
    Statement(const Database& db, const QString& sql);
    // Runs the statement with these values; throws DbError when it fails.
    void run(const QVariantList& values);
    // Runs a statement that gives rows; read them before its next run.
    QSqlQuery& select(const QVariantList& values);

private:
    Database db_;
    QSqlQuery query_;
};

// A LIKE pattern that matches text starting with prefix; use it with
// "LIKE ? ESCAPE '\'" so that the prefix's own % and _ match themselves.
QString likePrefix(const QString& prefix);

// Reads a date or date-and-time value as either engine returns it.
QDateTime readDateTime(const QVariant& value);
QDate readDate(const QVariant& value);

// A transaction on one connection. The outermost one holds the write lock
// from its start (BEGIN IMMEDIATE in SQLite); one opened inside another is a
// savepoint. Leaving the scope without commit() rolls it back.
class Transaction {
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database db_;
    int level_;
    bool open_ = true;
};

} // namespace folivar::db

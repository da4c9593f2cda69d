#pragma once

#include "database.h"
#include "sql.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace folivar::db {

// Calls one of the server's procedures by the name its callers use, in any
// letter case ("UpdateARN", "updateARN", "UPDATEARN"), binding every argument:
// SELECT * FROM name(?, …). The result is a forward-only query over the rows
// the procedure returns. Only names of the system's procedures are accepted,
// and only on a PostgreSQL connection. Throws DbError.
QSqlQuery callProcedure(const Database& db, const QString& name, const QVariantList& arguments);

// A call of one of the server's procedures as callProcedure makes it,
// through a statement the connection keeps prepared (runKept): for the
// calls a program repeats, such as the searches. Read the query to its end
// before anything else runs on the connection.
QSqlQuery& callKeptProcedure(const Database& db, const QString& name, const QVariantList& arguments);

// Calls procedures of one citext argument for each of `values` in turn, in
// the order of `names`, all in one statement the connection keeps prepared:
// one round trip for many calls. A failing call fails the whole statement.
// Each call is checked and logged as callProcedure's. Throws DbError.
void callProceduresForEach(const Database& db, const QStringList& names, const QStringList& values);

// One procedure's call prepared once, for callers that call it many times
// (a batch rebuild): each call is checked and logged as callProcedure's.
class ProcedureStatement {
public:
    ProcedureStatement(const Database& db, const QString& name, int arguments);
    void run(const QVariantList& arguments);

private:
    QString function_;
    Statement statement_;
};

// One call sent to the server: the procedure's name in lower case, as the
// server receives it, and the values bound to it.
struct ProcedureCall {
    QString name;
    QVariantList arguments;
};

// Records every procedure call sent while it lives, in order, failed ones
// included, so that tests can check which server calls a piece of work makes
// without reading the server's log. Logs nest: the innermost one records and
// puts the one before back when it goes.
class ProcedureCallLog {
public:
    ProcedureCallLog();
    ~ProcedureCallLog();
    ProcedureCallLog(const ProcedureCallLog&) = delete;
    ProcedureCallLog& operator=(const ProcedureCallLog&) = delete;

    const QList<ProcedureCall>& calls() const { return calls_; }
    QStringList names() const;

private:
    friend void logProcedureCall(const QString& function, const QVariantList& arguments);
    QList<ProcedureCall> calls_;
    ProcedureCallLog* previous_;
};

} // namespace folivar::db

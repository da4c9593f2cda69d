/*
 * Builds and runs SELECT calls of a fixed set of server procedures, with the arguments bound. Each
 * way of calling first checks the name and the engine, then records the call in the innermost live
 * log, then sends it. The logs form a stack through a shared pointer, so they must be destroyed in
 * reverse order of creation.
 */
#include "procedures.h"

#include "sql.h"

#include <QStringList>

namespace folivar::db {

namespace {
// Held in lower case to match the normalised name. A function name cannot be bound and goes into
// the SQL text itself, so this list decides what may stand there.
const QStringList known{
    QStringLiteral("searchcat"),         QStringLiteral("searcharn"),      QStringLiteral("searchbrnarn"),
    QStringLiteral("searchbrn"),         QStringLiteral("searchths"),      QStringLiteral("isbd"),
    QStringLiteral("updatesearchindex"), QStringLiteral("updatecatvalues"), QStringLiteral("updatecatfromstock"),
    QStringLiteral("updatearn"),         QStringLiteral("updatethesaurus"),
};

// The innermost live log, or null when calls are not being recorded.
ProcedureCallLog* currentLog = nullptr;
} // namespace

ProcedureCallLog::ProcedureCallLog() : previous_(currentLog)
{
    currentLog = this;
}

ProcedureCallLog::~ProcedureCallLog()
{
    currentLog = previous_;
}

QStringList ProcedureCallLog::names() const
{
    QStringList result;
    for (const ProcedureCall& call : calls_)
        result.append(call.name);
    return result;
}

namespace {

// The procedure's name as the server knows it; throws for a name that is no
// procedure of the system's, or on a file-mode connection.
QString checkedFunction(const Database& db, const QString& name)
{
    const QString function = name.trimmed().toLower();
    if (!known.contains(function))
        throw DbError(ErrorClass::Other, QStringLiteral("There is no server procedure named %1.").arg(name));
    if (db.engine() != Engine::PostgreSQL)
        throw DbError(ErrorClass::Other, QStringLiteral("The procedure %1 runs only on the database server.").arg(name));
    return function;
}

QString callText(const QString& function, int arguments)
{
    // Two arguments for updatearn give "SELECT * FROM updatearn(?, ?)"; none give empty brackets.
    const QStringList marks(arguments, QStringLiteral("?"));
    return QStringLiteral("SELECT * FROM %1(%2)").arg(function, marks.join(QStringLiteral(", ")));
}

// The server evaluates a row's output columns from left to right and the
// rows in the order unnest gives them, so each value's calls come in the
// order of the names, one value after the other.
QString eachCallText(const QStringList& functions, qsizetype values)
{
    // Two functions and three values give "SELECT updatearn(v), updatethesaurus(v) FROM
    // unnest(ARRAY[?, ?, ?]::citext[]) AS calls(v)", so each value is bound once however many
    // functions use it.
    QStringList calls;
    for (const QString& function : functions)
        calls.append(function + QStringLiteral("(v)"));
    return QStringLiteral("SELECT %1 FROM unnest(ARRAY[%2]::citext[]) AS calls(v)")
        .arg(calls.join(QStringLiteral(", ")), QStringList(values, QStringLiteral("?")).join(QStringLiteral(", ")));
}

} // namespace

void logProcedureCall(const QString& function, const QVariantList& arguments)
{
    if (currentLog)
        currentLog->calls_.append({function, arguments});
}

QSqlQuery callProcedure(const Database& db, const QString& name, const QVariantList& arguments)
{
    const QString function = checkedFunction(db, name);
    // Logged before sending, so a call the server fails is still recorded; a name refused by the
    // check is not.
    logProcedureCall(function, arguments);
    return exec(db, callText(function, int(arguments.size())), arguments);
}

QSqlQuery& callKeptProcedure(const Database& db, const QString& name, const QVariantList& arguments)
{
    const QString function = checkedFunction(db, name);
    logProcedureCall(function, arguments);
    return runKept(db, callText(function, int(arguments.size())), arguments);
}

void callProceduresForEach(const Database& db, const QStringList& names, const QStringList& values)
{
    // Without values nothing is sent or logged, and the names are not checked either.
    if (values.isEmpty())
        return;
    // All names are checked before the first call is logged, so a refused name leaves no entries
    // behind.
    QStringList functions;
    for (const QString& name : names)
        functions.append(checkedFunction(db, name));
    QVariantList arguments;
    // The log follows the server's order: names A, B with values 1, 2 are recorded as A(1), B(1),
    // A(2), B(2), though one statement carries them all.
    for (const QString& value : values) {
        arguments.append(value);
        for (const QString& function : functions)
            logProcedureCall(function, {value});
    }
    runKept(db, eachCallText(functions, values.size()), arguments);
}

// function_ is declared before statement_ and so is initialised first; the statement's text
// depends on that order. The argument count fixes the number of placeholders, which each later run
// has to fill.
ProcedureStatement::ProcedureStatement(const Database& db, const QString& name, int arguments)
    : function_(checkedFunction(db, name)), statement_(db, callText(function_, arguments))
{
}

void ProcedureStatement::run(const QVariantList& arguments)
{
    logProcedureCall(function_, arguments);
    statement_.run(arguments);
}

} // namespace folivar::db

/*
 * Runs SQL on either engine through QSqlQuery and turns failures into DbError. One-off statements
 * go through exec, on which execute, scalar and rows are built; runKept and Statement hold a
 * prepared query and bind new values for each run. Values pass through storable on both binding
 * paths. Transaction chooses between a real transaction and a savepoint by the connection's depth
 * counter, which tryExecute reads as well to decide whether it needs a savepoint.
 */
#include "sql.h"

#include "money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

#include <optional>

namespace folivar::db {

namespace {

// A text holding NUL is refused before binding: PostgreSQL cannot store it
// and SQLite would cut it short, so both modes refuse it alike. So is an
// amount (a sum, say) beyond what a floating-point column keeps exactly.
QVariant storable(const Dialect& dialect, const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString && value.toString().contains(QChar(u'\0')))
        throw DbError(ErrorClass::Other, QStringLiteral("The text contains a character that cannot be stored."));
    if (value.metaType() == QMetaType::fromType<Money>() && !value.value<Money>().isStorable())
        throw DbError(ErrorClass::Other, Money::tooLargeMessage(value.value<Money>().toString()));
    return dialect.bindable(value);
}

// Values go to the placeholders in order; with an empty list the query is only prepared, and bind
// fills it later. HighPrecision asks the driver to hand over numbers as text where it can, so that
// decimals are not rounded through a double.
QSqlQuery prepared(const Database& db, const QString& sql, const QVariantList& values, bool forwardOnly = true)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(forwardOnly);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw DbError::fromSql(db.engine(), q.lastError());
    const Dialect& dialect = db.dialect();
    for (const QVariant& value : values)
        q.addBindValue(storable(dialect, value));
    return q;
}

// Sets values by position from 0, replacing those of an earlier run, so the list should cover
// every placeholder of the statement.
void bind(const Database& db, QSqlQuery& q, const QVariantList& values)
{
    const Dialect& dialect = db.dialect();
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, storable(dialect, values[i]));
}

std::vector<QSqlRecord> readAll(const Database& db, QSqlQuery& q)
{
    std::vector<QSqlRecord> result;
    // The columns are described once, and each row takes its values into a
    // copy: a driver builds the whole description again for every record().
    const QSqlRecord columns = q.record();
    while (q.next()) {
        QSqlRecord& row = result.emplace_back(columns);
        for (int i = 0; i < columns.count(); ++i)
            row.setValue(i, q.value(i));
    }
    // next() returns false at the end and on a failure alike; without this check a broken read
    // would pass for a shorter result.
    if (q.lastError().isValid())
        throw DbError::fromSql(db.engine(), q.lastError());
    return result;
}

void runSimple(const Database& db, const QString& sql)
{
    QSqlQuery q(db.handle());
    if (!q.exec(sql))
        throw DbError::fromSql(db.engine(), q.lastError());
}

} // namespace

QSqlQuery exec(const Database& db, const QString& sql, const QVariantList& values)
{
    // A statement without values runs as it is: PostgreSQL cannot prepare
    // schema statements such as CREATE or DROP.
    if (values.isEmpty()) {
        QSqlQuery q(db.handle());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql))
            throw DbError::fromSql(db.engine(), q.lastError());
        return q;
    }
    QSqlQuery q = prepared(db, sql, values);
    if (!q.exec())
        throw DbError::fromSql(db.engine(), q.lastError());
    return q;
}

int execute(const Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = exec(db, sql, values);
    // The count must be taken before finish(), which makes the query inactive and the count -1.
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

QVariant scalar(const Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = exec(db, sql, values);
    QVariant result;
    if (q.next())
        result = q.value(0);
    // Only one row is read; finish() lets go of the rest, since an unfinished SELECT in SQLite
    // keeps its read lock.
    q.finish();
    return result;
}

std::vector<QSqlRecord> rows(const Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = exec(db, sql, values);
    return readAll(db, q);
}

// Statements are found by their exact text, so two spellings of one query are prepared twice. The
// returned reference points into the connection's hash, where a later insert may move the entries:
// don't hold it across another runKept.
QSqlQuery& runKept(const Database& db, const QString& sql, const QVariantList& values)
{
    QHash<QString, QSqlQuery>& kept = db.keptStatements();
    auto statement = kept.find(sql);
    // PostgreSQL sends the rows of a forward-only query one message each;
    // a kept statement takes its rows in one piece.
    if (statement == kept.end())
        statement = kept.insert(sql, prepared(db, sql, {}, db.engine() == Engine::SQLite));
    bind(db, *statement, values);
    if (!statement->exec())
        throw DbError::fromSql(db.engine(), statement->lastError());
    return *statement;
}

std::vector<QSqlRecord> keptRows(const Database& db, const QString& sql, const QVariantList& values)
{
    return readAll(db, runKept(db, sql, values));
}

ErrorClass tryExecute(const Database& db, const QString& sql, const QVariantList& values, QString* engineText)
{
    std::optional<Transaction> savepoint;
    // Outside a transaction a failed statement undoes itself, so no savepoint is needed.
    if (db.transactionDepth() > 0)
        savepoint.emplace(db);
    try {
        execute(db, sql, values);
        if (savepoint)
            savepoint->commit();
        return ErrorClass::None;
    } catch (const DbError& e) {
        // After an error PostgreSQL refuses everything in the transaction until it is rolled back
        // to a savepoint, so this must come before the caller goes on.
        if (savepoint)
            savepoint->rollback();
        if (engineText)
            *engineText = e.text();
        return e.errorClass();
    }
}

// The text is prepared here, so a syntax error or a missing table throws from the constructor and
// not from the first run.
Statement::Statement(const Database& db, const QString& sql) : db_(db), query_(prepared(db, sql, {}))
{
}

void Statement::run(const QVariantList& values)
{
    select(values).finish();
}

QSqlQuery& Statement::select(const QVariantList& values)
{
    bind(db_, query_, values);
    if (!query_.exec())
        throw DbError::fromSql(db_.engine(), query_.lastError());
    return query_;
}

// The backslash is escaped too, as it is the escape character itself: "50%_a" becomes "50\%\_a%".
// An empty prefix gives "%", which matches any text that is not NULL.
QString likePrefix(const QString& prefix)
{
    QString pattern;
    pattern.reserve(prefix.size() + 1);
    for (QChar c : prefix) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

// A driver may return a real date type or, as SQLite does for lack of one, text. A date alone
// becomes the start of that day in local time; null, or text that fits no form, gives an invalid
// QDateTime.
QDateTime readDateTime(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    QDateTime result = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!result.isValid())
        result = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!result.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            result = date.startOfDay();
    }
    return result;
}

QDate readDate(const QVariant& value)
{
    if (!value.isNull() && value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    return readDateTime(value).date();
}

// level_ is the depth before this one opens: the outermost gets 0 and begins the transaction, the
// next gets 1 and sets folivar_1. The depth rises only once the statement has worked, so a throw
// here leaves the count right.
Transaction::Transaction(const Database& db) : db_(db), level_(db.transactionDepth())
{
    if (level_ == 0)
        runSimple(db_, db_.dialect().beginTransaction());
    else
        runSimple(db_, QStringLiteral("SAVEPOINT folivar_%1").arg(level_));
    ++db_.transactionDepth();
}

Transaction::~Transaction()
{
    if (open_) {
        // A destructor must not let an exception out, least of all while another one is unwinding
        // the stack.
        try {
            rollback();
        } catch (const DbError&) {
            // The connection may be gone already; nothing was committed.
        }
    }
}

// Releasing a savepoint only hands its changes to the enclosing transaction; they last only if
// level 0 commits. Inner transactions must end before outer ones, as the depth is a plain count.
void Transaction::commit()
{
    if (!open_)
        return;
    open_ = false;
    --db_.transactionDepth();
    if (level_ == 0)
        runSimple(db_, QStringLiteral("COMMIT"));
    else
        runSimple(db_, QStringLiteral("RELEASE SAVEPOINT folivar_%1").arg(level_));
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    --db_.transactionDepth();
    if (level_ == 0) {
        runSimple(db_, QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint standing; RELEASE then removes
        // it, so that the next one at this level can take the same name.
        runSimple(db_, QStringLiteral("ROLLBACK TO SAVEPOINT folivar_%1").arg(level_));
        runSimple(db_, QStringLiteral("RELEASE SAVEPOINT folivar_%1").arg(level_));
    }
}

} // namespace folivar::db

#include "database.h"

#include "log_checkpointer.h"
#include "text_form.h"

#include <sqlite3.h>

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <optional>

namespace folivar::db {

struct Database::State {
    QString name;
    Engine engine = Engine::SQLite;
    QString path;
    int transactionDepth = 0;
    std::unique_ptr<LogCheckpointer> checkpointer;
    QHash<QString, QSqlQuery> kept;

    ~State()
    {
        checkpointer.reset();
        // A kept statement frees itself on the server, which it can only do
        // while the connection is open.
        kept.clear();
        if (!name.isEmpty()) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
};

namespace {

// How long a statement waits for a file another connection holds.
constexpr int kBusyTimeoutMs = 15000;

QString newConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("folivar-%1").arg(counter.fetchAndAddRelaxed(1));
}

void runPragma(QSqlDatabase& handle, const QString& statement)
{
    QSqlQuery q(handle);
    if (!q.exec(statement))
        throw DbError::fromSql(Engine::SQLite, q.lastError());
}

// folivar_upper(text): the text composed and in capitals, every letter alike,
// as the server's function of that name folds it.
void foldedUpper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const QByteArray folded = foldedText(QString::fromUtf8(text, sqlite3_value_bytes(arguments[0]))).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

sqlite3* nativeConnection(const QSqlDatabase& handle)
{
    const QVariant native = handle.driver()->handle();
    return native.isValid() && qstrcmp(native.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(native.constData())
                                                                          : nullptr;
}

void addFunctions(QSqlDatabase& handle)
{
    sqlite3* connection = nativeConnection(handle);
    if (!connection || sqlite3_create_function_v2(connection, "folivar_upper", 1,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                  foldedUpper, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(ErrorClass::Other, QStringLiteral("The database engine did not take the function folivar_upper."));
}

// Why the file's schema cannot be read through the connection, if it cannot.
std::optional<QSqlError> schemaReadError(QSqlDatabase& handle)
{
    QSqlQuery q(handle);
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return std::nullopt;
    return q.lastError();
}

} // namespace

Database Database::openFile(const QString& path, bool readOnly)
{
    return openSqlite(path, readOnly, true);
}

Database Database::createFile(const QString& path)
{
    return openSqlite(path, false, false);
}

Database Database::openSqlite(const QString& path, bool readOnly, bool mustExist)
{
    if (mustExist && !QFileInfo(path).isFile())
        throw DbError(ErrorClass::Other, QStringLiteral("Could not find file '%1'.").arg(QFileInfo(path).absoluteFilePath()));
    auto state = std::make_shared<State>();
    state->name = newConnectionName();
    state->engine = Engine::SQLite;
    state->path = path;
    QSqlDatabase handle = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), state->name);
    handle.setDatabaseName(path);
    const QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    handle.setConnectOptions(options);
    if (!handle.open())
        throw DbError::fromSql(Engine::SQLite, handle.lastError());
    if (const std::optional<QSqlError> failure = readOnly ? schemaReadError(handle) : std::nullopt) {
        // A WAL library in a folder this user may not write: its side files
        // cannot be made, so the file is read as on read-only media.
        handle.close();
        handle.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                               + QStringLiteral("?immutable=1"));
        handle.setConnectOptions(options + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!handle.open() || schemaReadError(handle))
            throw DbError::fromSql(Engine::SQLite, *failure);
    }
    addFunctions(handle);
    // A reader refuses every write through SQL, yet as the last connection to
    // close it may still remove the journal files (a connection opened on a
    // read-only file handle would leave them behind).
    runPragma(handle, readOnly ? QStringLiteral("PRAGMA query_only=ON") : QStringLiteral("PRAGMA journal_mode=WAL"));
    runPragma(handle, QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A catalogue of half a million titles reads best from memory: the file
    // is mapped and the page cache is generous.
    runPragma(handle, QStringLiteral("PRAGMA mmap_size=1073741824"));
    runPragma(handle, QStringLiteral("PRAGMA cache_size=-65536"));
    Database db;
    db.d = std::move(state);
    return db;
}

Database Database::openServer(const ServerAddress& address)
{
    auto state = std::make_shared<State>();
    state->name = newConnectionName();
    state->engine = Engine::PostgreSQL;
    QSqlDatabase handle = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), state->name);
    if (!address.host.isEmpty())
        handle.setHostName(address.host);
    if (address.port > 0)
        handle.setPort(address.port);
    if (!address.database.isEmpty())
        handle.setDatabaseName(address.database);
    if (!address.user.isEmpty())
        handle.setUserName(address.user);
    if (!address.password.isEmpty())
        handle.setPassword(address.password);
    QString options = QStringLiteral("connect_timeout=10;application_name=Folivar");
    if (!address.service.isEmpty()) {
        // One quoted option, so a service name can add no option of its own.
        QString quoted = address.service;
        quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
        options += QStringLiteral(";service='") + quoted + u'\'';
    }
    handle.setConnectOptions(options);
    if (!handle.open())
        throw DbError::fromSql(Engine::PostgreSQL, handle.lastError());
    QSqlQuery q(handle);
    if (!q.exec(QStringLiteral("SET client_min_messages = warning")))
        throw DbError::fromSql(Engine::PostgreSQL, q.lastError());
    Database db;
    db.d = std::move(state);
    return db;
}

bool Database::isOpen() const
{
    return d && QSqlDatabase::database(d->name, false).isOpen();
}

Engine Database::engine() const
{
    return d ? d->engine : Engine::SQLite;
}

const Dialect& Database::dialect() const
{
    return Dialect::forEngine(engine());
}

QSqlDatabase Database::handle() const
{
    return d ? QSqlDatabase::database(d->name, false) : QSqlDatabase();
}

QString Database::path() const
{
    return d ? d->path : QString();
}

void Database::checkpointOffCommits()
{
    if (!d || d->engine != Engine::SQLite || d->checkpointer)
        return;
    if (sqlite3* connection = nativeConnection(handle()))
        d->checkpointer = std::make_unique<LogCheckpointer>(connection, d->path, kBusyTimeoutMs);
}

void Database::close()
{
    if (d) {
        d->checkpointer.reset();
        d->kept.clear();
        QSqlDatabase::database(d->name, false).close();
        d->transactionDepth = 0;
    }
}

int& Database::transactionDepth() const
{
    static int none = 0;
    return d ? d->transactionDepth : none;
}

QHash<QString, QSqlQuery>& Database::keptStatements() const
{
    static QHash<QString, QSqlQuery> none;
    return d ? d->kept : none;
}

} // namespace folivar::db

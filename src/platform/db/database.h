#pragma once

#include "dialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

namespace folivar::db {

// Where a PostgreSQL database is: a service of the libpq service file, or a
// host and port; the password may also come from ~/.pgpass.
struct ServerAddress {
    QString service;
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString database;
};

// One open connection of the program: the SQLite file of file mode or the
// PostgreSQL database of server mode. Copies share the connection.
class Database {
public:
    Database() = default;

    // Opens an existing database file; a missing file is an error, never a new
    // empty database. WAL journal and a busy timeout let the three programs
    // share the file on one computer. A read-only connection refuses every
    // write.
    static Database openFile(const QString& path, bool readOnly = false);
    // Creates (or opens) a database file for a new library.
    static Database createFile(const QString& path);
    static Database openServer(const ServerAddress& address);

    bool isOpen() const;
    Engine engine() const;
    const Dialect& dialect() const;
    QSqlDatabase handle() const;
    QString path() const;  // the file in file mode
    void close();

    // File mode: this connection's commits no longer copy the write-ahead log
    // back into the file; a thread of their own does (LogCheckpointer), for as
    // long as the connection is open. Nothing on a server.
    void checkpointOffCommits();

    // Depth of the transactions opened through Transaction on this connection.
    int& transactionDepth() const;

    // The statements this connection keeps prepared, by their text
    // (keptRows in sql.h); they go before the connection closes.
    QHash<QString, QSqlQuery>& keptStatements() const;

private:
    struct State;
    static Database openSqlite(const QString& path, bool readOnly, bool mustExist);
    std::shared_ptr<State> d;
};

} // namespace folivar::db

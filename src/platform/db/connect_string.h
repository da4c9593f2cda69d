#pragma once

#include "database.h"

#include <QString>

namespace folivar::db {

// The value after the first occurrence of key (matched exactly, e.g. "PWD="),
// up to the next ";" or the end; empty when the key is absent.
QString connectValue(const QString& connect, const QString& key);

// The values a program keeps from its connect string
// "DSN=…;UID=…;PWD=…;DATABASE=…[;SERVER=…;PORT=…]".
struct ConnectValues {
    QString pwd;
    QString dsn;
    QString uid;
    QString databaseName;
    QString server;
    QString port;
};

ConnectValues parseConnectString(const QString& connect);

// DSN names a PostgreSQL service; SERVER and PORT may name a host directly.
ServerAddress serverAddress(const ConnectValues& values);

} // namespace folivar::db

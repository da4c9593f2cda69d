#pragma once

#include "database.h"

#include <QString>

namespace folivar::db {

// A connect string is a list of items "KEY=value" split on ";". A key is read
// only at an item's start, without regard to letter case or the spaces round
// it; a value written in braces ("PWD={a;b}") may hold ";", with "}}" for a
// closing brace. The first item of a key counts; items without "=" and
// unknown keys are passed over.

// The value of the key ("PWD"), empty when the string has no such item.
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
// Throws DbError when PORT is given but is no port from 1 to 65535.
ServerAddress serverAddress(const ConnectValues& values);

} // namespace folivar::db

/*
 * Reads settings out of a connect string by scanning its items from the start, once for each key,
 * and turns the collected values into a server address. itemValue reports both the value and where
 * the next item begins, so a semicolon or equals sign inside a braced value does not split it.
 */
#include "connect_string.h"

#include "db_error.h"

namespace folivar::db {

namespace {

// The value of an item that starts at `from` (just after its "="), and where
// the next item starts.
QString itemValue(const QString& connect, qsizetype from, qsizetype& next)
{
    const qsizetype n = connect.size();
    qsizetype i = from;
    while (i < n && connect[i].isSpace())
        ++i;
    // For "PWD={a;b}}c};UID=x" with from = 4, the doubled brace becomes one, the value is "a;b}c"
    // and next is 13, the U of UID.
    if (i < n && connect[i] == u'{') {
        QString value;
        for (++i; i < n; ++i) {
            if (connect[i] == u'}') {
                if (i + 1 < n && connect[i + 1] == u'}') {
                    value += u'}';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            value += connect[i];
        }
        // Text between the closing brace and the next semicolon is dropped; without a closing
        // brace the value runs to the string's end.
        const qsizetype end = connect.indexOf(u';', i);
        next = end < 0 ? n : end + 1;
        return value;
    }
    // Starts again at from, so an unbraced value keeps its leading spaces.
    const qsizetype end = connect.indexOf(u';', from);
    next = end < 0 ? n : end + 1;
    return connect.mid(from, (end < 0 ? n : end) - from);
}

} // namespace

QString connectValue(const QString& connect, const QString& key)
{
    qsizetype at = 0;
    while (at < connect.size()) {
        const qsizetype equals = connect.indexOf(u'=', at);
        const qsizetype semicolon = connect.indexOf(u';', at);
        if (equals < 0)
            break;
        // In "A;PWD=x" the semicolon at 1 comes before the equals sign at 5, so the scan goes on
        // at 2.
        if (semicolon >= 0 && semicolon < equals) {
            at = semicolon + 1;  // an item without a value
            continue;
        }
        qsizetype next = 0;
        const QString value = itemValue(connect, equals + 1, next);
        if (QStringView(connect).mid(at, equals - at).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return value;
        at = next;
    }
    return {};
}

ConnectValues parseConnectString(const QString& connect)
{
    ConnectValues v;
    v.pwd = connectValue(connect, QStringLiteral("PWD"));
    v.dsn = connectValue(connect, QStringLiteral("DSN"));
    v.uid = connectValue(connect, QStringLiteral("UID"));
    v.databaseName = connectValue(connect, QStringLiteral("DATABASE"));
    v.server = connectValue(connect, QStringLiteral("SERVER"));
    v.port = connectValue(connect, QStringLiteral("PORT"));
    return v;
}

ServerAddress serverAddress(const ConnectValues& values)
{
    ServerAddress a;
    a.service = values.dsn;
    a.host = values.server;
    // A blank port leaves the default of -1, which openServer does not pass to the driver.
    if (!values.port.trimmed().isEmpty()) {
        bool ok = false;
        const int port = values.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            throw DbError(ErrorClass::Other,
                          QStringLiteral("The port %1 is not a port number from 1 to 65535.").arg(values.port.trimmed()));
        a.port = port;
    }
    a.user = values.uid;
    a.password = values.pwd;
    a.database = values.databaseName;
    return a;
}

} // namespace folivar::db

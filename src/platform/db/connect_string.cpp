#include "connect_string.h"

namespace folivar::db {

QString connectValue(const QString& connect, const QString& key)
{
    const qsizetype at = connect.indexOf(key, 0, Qt::CaseSensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + key.size();
    const qsizetype end = connect.indexOf(u';', start);
    return connect.mid(start, end < 0 ? -1 : end - start);
}

ConnectValues parseConnectString(const QString& connect)
{
    ConnectValues v;
    v.pwd = connectValue(connect, QStringLiteral("PWD="));
    v.dsn = connectValue(connect, QStringLiteral("DSN="));
    v.uid = connectValue(connect, QStringLiteral("UID="));
    v.databaseName = connectValue(connect, QStringLiteral("DATABASE="));
    v.server = connectValue(connect, QStringLiteral("SERVER="));
    v.port = connectValue(connect, QStringLiteral("PORT="));
    return v;
}

ServerAddress serverAddress(const ConnectValues& values)
{
    ServerAddress a;
    a.service = values.dsn;
    a.host = values.server;
    bool ok = false;
    const int port = values.port.toInt(&ok);
    a.port = ok ? port : -1;
    a.user = values.uid;
    a.password = values.pwd;
    a.database = values.databaseName;
    return a;
}

} // namespace folivar::db

// Any text as a connect string: reading it never fails, and the values read
// come back unchanged when written again as braced items, so no value can
// leak into another key; a refusal shows nothing but the port.
#include "platform/db/connect_string.h"
#include "platform/db/db_error.h"

#include <QString>

#include <cstdlib>

namespace {

QString braced(const QString& value)
{
    return u'{' + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + u'}';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace folivar::db;
    const QString connect = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ConnectValues v = parseConnectString(connect);
    try {
        const ServerAddress a = serverAddress(v);
        if (a.port != -1 && (a.port < 1 || a.port > 65535))
            std::abort();
    } catch (const DbError& e) {
        // The only refusal names the port, and nothing else of the string.
        if (e.text() != QStringLiteral("The port %1 is not a port number from 1 to 65535.").arg(v.port.trimmed()))
            std::abort();
    }
    const QString again = QStringLiteral("PWD=%1;DSN=%2;UID=%3;DATABASE=%4;SERVER=%5;PORT=%6")
                              .arg(braced(v.pwd), braced(v.dsn), braced(v.uid), braced(v.databaseName), braced(v.server),
                                   braced(v.port));
    const ConnectValues w = parseConnectString(again);
    if (w.pwd != v.pwd || w.dsn != v.dsn || w.uid != v.uid || w.databaseName != v.databaseName || w.server != v.server
        || w.port != v.port)
        std::abort();
    return 0;
}

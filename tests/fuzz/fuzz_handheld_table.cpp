// Any bytes as the handheld's stock-take table: it is read or refused with a
// reason, and never yields more rows than the file could hold whole (one
// byte a record at the least, after a header of 32 bytes or more).
#include "platform/handheld/handheld_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLV_ST.DBF"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QString error;
    const std::optional<folivar::handheld::HandheldTable> table = folivar::handheld::readHandheldTable(path, &error);
    if (!table) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (qint64(table->rows.size()) > std::max<qint64>(0, qint64(size) - 32) || table->accNoWidth < 1)
        std::abort();
    return 0;
}

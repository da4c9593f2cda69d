#include "exchange_file_check.h"

#include "stackhold/tools/iso2709/iso2709_reader.h"

namespace folivar::tools {

QString checkExchangeFile(QIODevice& file)
{
    iso2709::RecordReader reader(file);
    QString fault;
    while (const auto record = reader.next()) {
        fault = iso2709::frameFault(*record);
        if (fault.isEmpty())
            fault = iso2709::textFault(*record);
        if (!fault.isEmpty())
            break;
    }
    if (fault.isEmpty())
        fault = reader.failure();
    if (fault.isEmpty())
        return {};
    return QStringLiteral("Record %1 cannot be read: ").arg(reader.recordNumber()) + fault;
}

} // namespace folivar::tools

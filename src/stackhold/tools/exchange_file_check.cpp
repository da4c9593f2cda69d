/*
 * Walks the bytes once, collecting records up to the first fault, and returns all of them or none.
 * The results are views, so the file's bytes must outlive them.
 */
#include "exchange_file_check.h"

#include "stackhold/tools/iso2709/iso2709_reader.h"

namespace folivar::tools {

ExchangeRecords checkExchangeRecords(QByteArrayView file)
{
    iso2709::RecordReader reader(file);
    ExchangeRecords read;
    QString fault;
    while (const auto record = reader.nextView()) {
        fault = iso2709::frameFault(*record);
        if (fault.isEmpty())
            fault = iso2709::textFault(*record);
        if (!fault.isEmpty())
            break;
        read.records.append(*record);
    }
    // The loop also ends when the reader itself cannot cut the next record.
    if (fault.isEmpty())
        fault = reader.failure();
    if (!fault.isEmpty()) {
        read.records.clear();
        read.fault = QStringLiteral("Record %1 cannot be read: ").arg(reader.recordNumber()) + fault;
    }
    return read;
}

} // namespace folivar::tools

#include "read_and_map.h"

#include "stackhold/tools/exchange_file_check.h"
#include "stackhold/tools/import_mapping.h"
#include "stackhold/tools/iso2709/iso2709_reader.h"

#include <QBuffer>

#include <memory>

namespace folivar::test {

ReadOutcome readAndMap(const QByteArray& file, const tools::MarcCodeMap& codes)
{
    ReadOutcome outcome;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    outcome.failure = tools::checkExchangeFile(buffer);
    if (!outcome.failure.isEmpty())
        return outcome;
    buffer.seek(0);
    iso2709::RecordReader reader(buffer);
    while (const auto record = reader.next()) {
        const auto exact = std::make_unique<char[]>(size_t(record->size()));
        std::copy(record->cbegin(), record->cend(), exact.get());
        tools::mapRecord(QByteArrayView(exact.get(), record->size()), codes);
        ++outcome.records;
    }
    return outcome;
}

QList<MarcCodeEntry> fuzzCodeTable()
{
    const char* rows[][4] = {
        {"001", "0", "001", "0"}, {"200", "a", "245", "a"}, {"200", "f", "245", "c"}, {"204", "a", "245", "h"},
        {"210", "a", "260", "a"}, {"210", "c", "260", "b"}, {"210", "d", "260", "c"}, {"500", "a", "500", "a"},
        {"600", "a", "650", "a"}, {"600", "x", "650", "x"}, {"676", "b", "090", "a"}, {"700", "a", "100", "a"},
        {"701", "a", "", ""},
    };
    QList<MarcCodeEntry> table;
    for (const auto& row : rows) {
        MarcCodeEntry entry;
        entry.Marc = QString::fromLatin1(row[0]);
        entry.Item = QString::fromLatin1(row[1]);
        entry.USMARC = QString::fromLatin1(row[2]);
        entry.USItem = QString::fromLatin1(row[3]);
        table.append(entry);
    }
    return table;
}

} // namespace folivar::test

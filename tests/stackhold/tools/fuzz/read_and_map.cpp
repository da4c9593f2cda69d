/*
 * Feeds raw bytes through the plain and the staged import paths, so that a fuzzer reaches the
 * frame checks, the record cutting and the mapping in one call. Both paths copy a record to the
 * heap at its exact length before the mapper sees it, and both drop the mapped result: what counts
 * is that the code runs over the bytes at all.
 */
#include "read_and_map.h"

#include "stackhold/tools/block_cutter.h"
#include "stackhold/tools/delimited_items.h"
#include "stackhold/tools/exchange_file_check.h"
#include "stackhold/tools/staged_record.h"
#include "stackhold/tools/import_mapping.h"

#include <QBuffer>

#include <memory>

namespace folivar::test {

namespace {

// The same bytes in a buffer of their exact size.
std::unique_ptr<char[]> exactCopy(QByteArrayView bytes)
{
    // A QByteArray keeps a terminating zero behind its data, so a read one byte too far would go
    // unnoticed there; this array has no such byte.
    auto exact = std::make_unique<char[]>(size_t(bytes.size()));
    std::copy(bytes.cbegin(), bytes.cend(), exact.get());
    return exact;
}

// Maps the record whether or not the check passes, so the mapper also meets broken structures; the
// verdict only feeds the count.
int checkAndMapStaged(const QByteArray& record, const tools::MarcCodeMap& codes)
{
    const auto exact = exactCopy(record);
    const QByteArrayView view(exact.get(), record.size());
    const bool passes = tools::CheckImportSABRN(view);
    tools::mapStagedRecord(view, codes);
    return passes ? 1 : 0;
}

} // namespace

ReadOutcome readAndMap(const QByteArray& file, const tools::MarcCodeMap& codes)
{
    ReadOutcome outcome;
    const auto exactFile = exactCopy(file);
    const tools::ExchangeRecords read = tools::checkExchangeRecords(QByteArrayView(exactFile.get(), file.size()));
    // The loop below does not look at the fault: it maps whatever records the check handed back.
    outcome.failure = read.fault;
    for (const QByteArrayView record : read.records) {
        const auto exact = exactCopy(record);
        tools::mapRecord(QByteArrayView(exact.get(), record.size()), codes);
        ++outcome.records;
    }
    return outcome;
}

int readAndMapStaged(const QByteArray& file, const tools::MarcCodeMap& codes)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    tools::BlockCutter cutter(buffer);
    int passed = 0;
    while (const auto record = cutter.next())
        passed += checkAndMapStaged(*record, codes);
    // What is left after the last whole record goes the same way, even when it is empty.
    passed += checkAndMapStaged(cutter.rest(), codes);

    // The cutter has read the buffer through, so the second reader needs it back at the start.
    buffer.seek(0);
    tools::DelimitedReader items(buffer);
    while (items.next()) {
    }
    return passed;
}

QList<MarcCodeEntry> fuzzCodeTable()
{
    // A tag alone does not pick a row: 200 a goes to 245 a but 200 f to 245 c, and 204 a lands in
    // 245 as well, as h.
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

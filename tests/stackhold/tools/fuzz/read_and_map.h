#pragma once

#include "stackhold/tools/marc_code_map.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace folivar::test {

// What reading an exchange file came to: the records mapped, or the text
// the import would refuse the file with.
struct ReadOutcome {
    int records = 0;
    QString failure;
};

// Reads a file held in memory as the import does: checks every record's
// frame first and, when all pass, maps each record. Each record is handed to
// the mapper in a buffer of exactly its own size, so that the sanitiser
// catches any read outside it.
ReadOutcome readAndMap(const QByteArray& file, const tools::MarcCodeMap& codes);

// Reads a staged block file held in memory as the staged import does: cuts
// it into records and the rest, checks and maps each (in a buffer of its own
// exact size), and reads the same bytes as delimited items. Gives the number
// of records whose structure passed.
int readAndMapStaged(const QByteArray& file, const tools::MarcCodeMap& codes);

// A small code table mapping the common MARC 21 tags as the seeded table
// does, with one row whose MARC 21 columns are empty.
QList<MarcCodeEntry> fuzzCodeTable();

} // namespace folivar::test

#pragma once

#include "staged_import.h"

#include "platform/db/database.h"

#include <QIODevice>
#include <QString>

namespace folivar::tools {

// The intermediate files these tools write in the working folder (one of
// the same name in any letter case is replaced).
inline const QString OnePassFileName = QStringLiteral("IMPORTMARC.TXT");
inline const QString LineFeedStripFileName = QStringLiteral("IMPORTMARC3.TXT");

// The one-pass import: reads the block file at `path` in blocks of 2048
// bytes to its end, Text1 showing the number of the next block and "Got
// There" shown once block 2040 has been read; joins every block that does not
// begin with a line feed into one text and writes it to "IMPORTMARC.TXT" as
// one quoted item. Then reads that file back item by item and imports every
// item whose entry map (characters 26-27) is "45", without the check. Ends
// with "Finished SA MARC Import".
void runOnePassImport(const db::Database& db, const QString& path, const QString& workingFolder,
                      const StagedHooks& hooks);
void runOnePassImport(const db::Database& db, QIODevice& blocks, const QString& workingFolder,
                      const StagedHooks& hooks);

// The line-feed strip: reads the delimited items of the file at `path` and
// writes each to "IMPORTMARC3.TXT" as one line without its first line feed,
// Text1 counting the items from 1. Ends with "Finished".
void runLineFeedStrip(const QString& path, const QString& workingFolder, const StagedHooks& hooks);

} // namespace folivar::tools

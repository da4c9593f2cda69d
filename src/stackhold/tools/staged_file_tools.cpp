/*
 * Turns a block file into catalogue records in one pass, or rewrites the items of a delimited file
 * as lines. The import joins the blocks in memory, writes the text to an intermediate file, then
 * reads that file back and hands matching items to ImportSABRN. Each of those calls commits on its
 * own, so a failure part way leaves the records already imported. Failures are told in a box where
 * they occur, and the closing message appears only when a run reaches its end.
 */
#include "staged_file_tools.h"

#include "delimited_items.h"

#include "platform/db/sql.h"
#include "platform/db/system_path.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/marc_tables.h"
#include "shared/status_label.h"

#include <QFile>

namespace folivar::tools {

namespace {

constexpr qint64 kBlockSize = 2048;
constexpr qint64 kGotThereBlock = 2040;

// Opens the chosen file for reading; false after telling why not.
bool openChosen(QFile& file, const QString& path)
{
    if (path.isEmpty()) {
        tellFileFailure(QString());
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        tellFileFailure(file.errorString());
        return false;
    }
    return true;
}

// Joins the blocks that do not begin with a line feed; nullopt after telling
// a read failure.
std::optional<QByteArray> joinBlocks(QIODevice& blocks, const StagedHooks& hooks)
{
    QByteArray text;
    for (qint64 number = 1;; ++number) {
        const QByteArray block = blocks.read(kBlockSize);
        // A short read counts as the end only when the device is at its end; otherwise it is a
        // failure and the joined text is dropped. A file of exactly 4096 bytes gives two full
        // blocks and then an empty read, which ends the loop.
        if (block.size() < kBlockSize && !blocks.atEnd()) {
            tellFileFailure(blocks.errorString());
            return std::nullopt;
        }
        if (number == kGotThereBlock && !block.isEmpty())
            dialogs::msgBox(QStringLiteral("Got There"));
        if (!block.startsWith('\n'))
            text.append(block);
        hooks.showText1(QString::number(number + 1));
        YieldToWindows();
        if (block.size() < kBlockSize)
            return text;
    }
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The flush is tested too because QFile buffers its writes, so a full disk may show up only
    // there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        tellFileFailure(file.errorString());
        return false;
    }
    return true;
}

} // namespace

void runOnePassImport(const db::Database& db, const QString& path, const QString& workingFolder,
                      const StagedHooks& hooks)
{
    QFile file(path);
    if (openChosen(file, path))
        runOnePassImport(db, file, workingFolder, hooks);
}

void runOnePassImport(const db::Database& db, QIODevice& blocks, const QString& workingFolder,
                      const StagedHooks& hooks)
{
    try {
        MarcCodeMap codes(ReadMARCCodes(db));
        const QVariant pubType = db::scalar(db, QStringLiteral("SELECT DefaultPubType FROM GLOBAL"));
        const std::optional<QByteArray> text = joinBlocks(blocks, hooks);
        const QString onePass = db::resolveSystemPath(workingFolder, OnePassFileName);
        // The intermediate file is replaced only once every block has been read, so a read failure
        // does not truncate the earlier one.
        if (!text || !writeFile(onePass, quotedItem(*text)))
            return;

        QFile file(onePass);
        if (!file.open(QIODevice::ReadOnly)) {
            tellFileFailure(file.errorString());
            return;
        }
        DelimitedReader items(file);
        while (const auto item = items.next()) {
            // Offset 25 is the five-byte prefix plus leader position 20, where the entry map
            // starts. An item that passes but cannot be read is skipped, and the loop goes on.
            if (item->mid(25, 2) == "45")
                ImportSABRN(db, *item, codes, pubType, hooks.showText1);
            YieldToWindows();
        }
        if (!items.failure().isEmpty()) {
            tellFileFailure(items.failure());
            return;
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Finished SA MARC Import"));
}

void runLineFeedStrip(const QString& path, const QString& workingFolder, const StagedHooks& hooks)
{
    QFile in(path);
    if (!openChosen(in, path))
        return;
    QFile out(db::resolveSystemPath(workingFolder, LineFeedStripFileName));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        tellFileFailure(out.errorString());
        return;
    }
    DelimitedReader items(in);
    qint64 count = 0;
    while (auto item = items.next()) {
        hooks.showText1(QString::number(++count));
        YieldToWindows();
        // Later line feeds stay: "\nab\ncd" is written as "ab\ncd" followed by "\r\n".
        const qsizetype lineFeed = item->indexOf('\n');
        if (lineFeed >= 0)
            item->remove(lineFeed, 1);
        item->append("\r\n");
        if (out.write(*item) != item->size()) {
            tellFileFailure(out.errorString());
            return;
        }
    }
    if (!items.failure().isEmpty() || !out.flush()) {
        tellFileFailure(items.failure().isEmpty() ? out.errorString() : items.failure());
        return;
    }
    dialogs::msgBox(QStringLiteral("Finished"));
}

} // namespace folivar::tools

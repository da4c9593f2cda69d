#include "staged_phases.h"

#include "block_cutter.h"
#include "import_run.h"
#include "staged_record.h"
#include "staging_table.h"

#include "stackhold/tools/iso2709/windows1252.h"
#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/db/write_block.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/marc_tables.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QFile>

#include <utility>

namespace folivar::tools {

namespace {

const QString kFinishedImport = QStringLiteral("Finished SA MARC Import");

// The number that a text's leading digits make, after leading blanks.
qint64 leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return value;
}

QByteArray stagedBytes(const QVariant& marcString)
{
    return iso2709::encodeWindows1252(marcString.toString());
}

struct ImportContext {
    MarcCodeMap codes;
    QVariant pubType;
};

ImportContext readImportContext(const db::Database& db)
{
    return {MarcCodeMap(ReadMARCCodes(db)),
            db::scalar(db, QStringLiteral("SELECT DefaultPubType FROM GLOBAL"))};
}

// Phase II's check of one row: marks the row and tells whether its
// structure passes.
bool checkRow(StagingRow& row, int failedBefore, const StagedHooks& hooks)
{
    const QString text = TrimNull(row.marcString);
    const qint64 length = text.size() - StagedPrefixLength;
    if (text.mid(25, 2) != QLatin1String("45"))
        row.err45 = true;
    if (leadingNumber(QStringView(text).mid(5, 5)) != length) {
        row.errRecLen = true;
        row.recLen = length;
        hooks.showText2(QString::number(failedBefore));
    }
    return CheckImportSABRN(iso2709::encodeWindows1252(text));
}

// The staging rows of phase II and of the re-import, worked through in
// blocks of one transaction each, as the MARC import writes: a row's
// number, its record's rows (many records a statement), the code rows it
// needs and the change to its staging row join the open block, and the
// window system has its turn between blocks. A record with boxes to show
// ends the block first and is imported alone. When a row fails, its block is rolled back and its rows
// are done again one at a time as before, each record in a transaction of
// its own, so that the rows before the failing one stay done and its
// failure goes to the caller; their numbers are not shown a second time.
class StagedRowBlocks {
public:
    // `work(seqNo, alone)` does one row's work; it imports through
    // importRecord() in the block, through importAlone() when alone.
    using Work = std::function<void(qint64 seqNo, bool alone)>;

    StagedRowBlocks(const db::Database& db, ImportContext& context, const std::function<void(const QString&)>& showBrn)
        : db_(db), context_(context), showBrn_(showBrn), writer_(db), numbers_(db, db::Counter::NextBRN), block_(db),
          addCode_(db, db.dialect().insertIgnoring(QStringLiteral("INTO MARC (MARC, Item, Description) VALUES (?, ?, ?)")))
    {
    }

    Work work;
    // Called when a block is rolled back, before its rows are done again.
    std::function<void()> forgetBlock;

    bool blockOpen() const { return block_.isOpen(); }

    void run(qint64 seqNo)
    {
        try {
            block_.open();
            blockRows_.append(seqNo);
            work(seqNo, false);
            block_.added();
        } catch (const db::DbError&) {
            if (!block_.isOpen())
                throw;
            replay();
        }
        if (block_.full())
            commit();
    }

    void commit()
    {
        if (!block_.isOpen())
            return;
        try {
            writeWaiting();
        } catch (const db::DbError&) {
            replay();
            return;
        }
        endBlock();
    }

    // Imports a staged record as ImportSABRN does, inside the block;
    // `alsoWrite` gets the new BRN.
    void importRecord(QByteArrayView staged, const std::function<void(const QString& brn)>& alsoWrite)
    {
        const std::optional<StagedRecord> mapped = mapStagedRecord(staged, context_.codes);
        if (mapped && !mapped->record.messages.isEmpty()) {
            // A failure here goes to run(), which does this row again with
            // the rest of the block.
            writeWaiting();
            endBlock();
            ImportSABRN(db_, staged, context_.codes, context_.pubType, showBrn_, alsoWrite);
            return;
        }
        const QString brn = PadNumber(QString::number(numbers_.take()));
        showBrn_(brn);
        if (!mapped)
            return;
        for (const TagCode& code : mapped->newCodes) {
            addCode_.run({code.tag, code.code, QStringLiteral("???")});
            context_.codes.addOwnRow(code);
        }
        writer_.add(brn, context_.pubType, mapped->record.rows);
        alsoWrite(brn);
        if (writer_.waiting() >= kRecordsAStatement)
            writer_.flush();
    }

    // Imports a staged record on its own, as ImportSABRN does; a row done
    // again after a rollback shows no number.
    void importAlone(QByteArrayView staged, const std::function<void(const QString& brn)>& alsoWrite)
    {
        ImportSABRN(db_, staged, context_.codes, context_.pubType, [](const QString&) {}, alsoWrite);
    }

private:
    static constexpr qsizetype kRecordsAStatement = 50;

    void writeWaiting()
    {
        writer_.flush();
        numbers_.store();
    }

    void endBlock()
    {
        block_.commit();
        blockRows_.clear();
        YieldToWindows();
    }

    void replay()
    {
        block_.rollback();
        writer_.discard();
        numbers_.forget();
        context_.codes = MarcCodeMap(ReadMARCCodes(db_));
        if (forgetBlock)
            forgetBlock();
        for (const qint64 again : std::exchange(blockRows_, {}))
            work(again, true);
    }

    const db::Database& db_;
    ImportContext& context_;
    const std::function<void(const QString&)>& showBrn_;
    ImportedRecordWriter writer_;
    db::NumberRun numbers_;
    db::WriteBlock block_;
    db::Statement addCode_;
    QList<qint64> blockRows_;  // the rows of the open block, for a replay
};

} // namespace

void runStagingPhase1(const db::Database& db, const QString& path, const StagedHooks& hooks)
{
    if (path.isEmpty()) {
        tellFileFailure(QString());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellFileFailure(file.errorString());
        return;
    }
    runStagingPhase1(db, file, hooks);
}

void runStagingPhase1(const db::Database& db, QIODevice& file, const StagedHooks& hooks)
{
    try {
        clearStagingRows(db);
        BlockCutter cutter(file);
        qint64 seqNo = 0;
        while (const auto record = cutter.next()) {
            addStagingRow(db, ++seqNo, iso2709::decodeWindows1252(*record));
            hooks.showText1(QString::number(seqNo));
            YieldToWindows();
        }
        if (!cutter.failure().isEmpty()) {
            tellFileFailure(cutter.failure());
            return;
        }
        addStagingRow(db, ++seqNo, iso2709::decodeWindows1252(cutter.rest()));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Finished"));
}

void runStagingPhase2(const db::Database& db, const StagedHooks& hooks)
{
    try {
        numberUnnumberedRows(db);
        ImportContext context = readImportContext(db);
        StagedRowBlocks blocks(db, context, hooks.showText1);
        StagingRows rows(db);
        int failed = 0;
        int failedBeforeBlock = 0;
        blocks.forgetBlock = [&] { failed = failedBeforeBlock; };
        blocks.work = [&](qint64 seqNo, bool alone) {
            std::optional<StagingRow> row = rows.row(seqNo);
            if (!row)
                return;
            if (checkRow(*row, failed, hooks)) {
                // A record that cannot be read leaves its row as it was.
                const auto deleteRow = [&rows, seqNo](const QString&) { rows.remove(seqNo); };
                if (alone)
                    blocks.importAlone(stagedBytes(row->marcString), deleteRow);
                else
                    blocks.importRecord(stagedBytes(row->marcString), deleteRow);
            } else {
                ++failed;
                rows.saveFailed(*row);
            }
        };
        for (const qint64 seqNo : stagingRowNumbers(db, false)) {
            if (!blocks.blockOpen())
                failedBeforeBlock = failed;
            blocks.run(seqNo);
        }
        blocks.commit();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(kFinishedImport);
}

void runCompleteRowsImport(const db::Database& db, const StagedHooks& hooks)
{
    try {
        numberUnnumberedRows(db);
        ImportContext context = readImportContext(db);
        StagedRowBlocks blocks(db, context, hooks.showText1);
        StagingRows rows(db);
        blocks.work = [&](qint64 seqNo, bool alone) {
            const std::optional<StagingRow> row = rows.row(seqNo);
            if (!row)
                return;
            const auto markRow = [&rows, seqNo](const QString& brn) { rows.markImported(seqNo, brn); };
            if (alone)
                blocks.importAlone(stagedBytes(row->marcString), markRow);
            else
                blocks.importRecord(stagedBytes(row->marcString), markRow);
        };
        for (const qint64 seqNo : stagingRowNumbers(db, true))
            blocks.run(seqNo);
        blocks.commit();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(kFinishedImport);
}

} // namespace folivar::tools

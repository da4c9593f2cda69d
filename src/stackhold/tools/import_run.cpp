#include "import_run.h"

#include "exchange_file_check.h"
#include "stackhold/tools/iso2709/iso2709_reader.h"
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

QString takeNextBrn(const db::Database& db)
{
    return PadNumber(QString::number(db::takeNextNumber(db, db::Counter::NextBRN)));
}

ImportedRecordWriter::ImportedRecordWriter(const db::Database& db)
    : pubsInsert_(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES"), QStringLiteral("(?, ?)"), 100),
      catInsert_(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES"),
                 QStringLiteral("(?, ?, ?, ?, '0', ?)"), 100)
{
}

void ImportedRecordWriter::add(const QString& brn, const QVariant& pubType, const QList<ImportedRow>& rows)
{
    pubs_.append({brn, pubType});
    for (const ImportedRow& row : rows)
        cat_.append({brn, row.marc, row.item, row.seg, row.value});
}

void ImportedRecordWriter::flush()
{
    pubsInsert_.insert(pubs_);
    catInsert_.insert(cat_);
    discard();
}

void ImportedRecordWriter::discard()
{
    pubs_.clear();
    cat_.clear();
}

void ImportedRecordWriter::write(const QString& brn, const QVariant& pubType, const QList<ImportedRow>& rows)
{
    add(brn, pubType, rows);
    flush();
}

void insertImportedRecord(const db::Database& db, const QString& brn, const QVariant& pubType,
                          const QList<ImportedRow>& rows)
{
    ImportedRecordWriter(db).write(brn, pubType, rows);
}

void tellMessages(const ImportedRecord& record)
{
    for (const QString& message : record.messages)
        dialogs::msgBox(message);
}

namespace {

// The records of a run, written in blocks of one transaction each, many
// records a statement: a record's number is shown once its rows are
// written. A record needs no savepoint of its own: when one fails, the block
// is rolled back and its records are imported again one by one, each in a
// transaction of its own as a run without blocks does, so that the records
// before the failing one stay and its number stays used. The numbers shown
// before the failure are not shown a second time.
class BlockedImport {
public:
    BlockedImport(const db::Database& db, const MarcCodeMap& codes, const QVariant& pubType,
                  const std::function<void(const QString& brn)>& showBrn)
        : db_(db), codes_(codes), pubType_(pubType), showBrn_(showBrn), writer_(db), numbers_(db, db::Counter::NextBRN),
          block_(db)
    {
    }

    // Imports one record into the open block, opening one when none is. A
    // record with messages ends the block before they are shown and is then
    // written alone. Throws DbError when a record fails on its own.
    void import(const QByteArray& record)
    {
        const ImportedRecord mapped = mapRecord(record, codes_);
        if (!mapped.messages.isEmpty()) {
            commit();
            importAlone(mapped, true);
            return;
        }
        try {
            addToBlock(record, mapped);
        } catch (const db::DbError&) {
            if (!block_.isOpen())
                throw;
            replayBlock();
        }
    }

    bool full() const { return block_.full(); }

    // Ends the open block; a record failing in its last rows is told as
    // import() tells it.
    void commit()
    {
        if (!block_.isOpen())
            return;
        try {
            writeWaiting();
            numbers_.store();
        } catch (const db::DbError&) {
            replayBlock();
            return;
        }
        block_.commit();
        blockRecords_.clear();
    }

private:
    static constexpr qsizetype kRecordsAStatement = 50;

    void addToBlock(const QByteArray& record, const ImportedRecord& mapped)
    {
        block_.open();
        blockRecords_.append(record);
        const QString brn = PadNumber(QString::number(numbers_.take()));
        writer_.add(brn, pubType_, mapped.rows);
        unshown_.append(brn);
        block_.added();
        if (writer_.waiting() >= kRecordsAStatement)
            writeWaiting();
    }

    void writeWaiting()
    {
        writer_.flush();
        for (const QString& brn : std::exchange(unshown_, {}))
            showBrn_(brn);
    }

    void replayBlock()
    {
        block_.rollback();
        writer_.discard();
        numbers_.forget();
        const qsizetype shown = blockRecords_.size() - unshown_.size();
        unshown_.clear();
        const QList<QByteArray> records = std::exchange(blockRecords_, {});
        for (qsizetype i = 0; i < records.size(); ++i)
            importAlone(mapRecord(records[i], codes_), i >= shown);
    }

    void importAlone(const ImportedRecord& mapped, bool show)
    {
        const QString brn = takeNextBrn(db_);
        if (show)
            showBrn_(brn);
        tellMessages(mapped);
        db::Transaction own(db_);
        writer_.write(brn, pubType_, mapped.rows);
        own.commit();
    }

    const db::Database& db_;
    const MarcCodeMap& codes_;
    const QVariant& pubType_;
    const std::function<void(const QString& brn)>& showBrn_;
    ImportedRecordWriter writer_;
    db::NumberRun numbers_;
    db::WriteBlock block_;
    QList<QByteArray> blockRecords_;  // the block's records, for a replay
    QStringList unshown_;             // the numbers of the records waiting to be written
};

} // namespace

QString ImportUSBRN(const db::Database& db, QByteArrayView record, const MarcCodeMap& codes,
                    const QVariant& pubType, const std::function<void(const QString& brn)>& showBrn)
{
    const QString brn = takeNextBrn(db);
    showBrn(brn);
    const ImportedRecord mapped = mapRecord(record, codes);
    tellMessages(mapped);

    db::Transaction tx(db);
    insertImportedRecord(db, brn, pubType, mapped.rows);
    tx.commit();
    return brn;
}

void runMarcImport(const db::Database& db, const ImportHooks& hooks)
{
    const QString path = dialogs::chooseFile(dialogs::FileChoice{});
    if (path.isEmpty()) {
        dialogs::msgBox(QStringLiteral("No file was chosen"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs::msgBox(file.errorString());
        return;
    }
    const QString fault = checkExchangeFile(file);
    if (!fault.isEmpty()) {
        dialogs::msgBox(fault + QStringLiteral(".\r\nNothing was imported."));
        return;
    }
    if (!file.seek(0)) {
        dialogs::msgBox(file.errorString());
        return;
    }

    try {
        const MarcCodeMap codes(ReadMARCCodes(db));
        const QVariant pubType = db::scalar(db, QStringLiteral("SELECT DefaultPubType FROM GLOBAL"));
        BlockedImport blocks(db, codes, pubType, hooks.showBrn);
        iso2709::RecordReader reader(file);
        while (const auto record = reader.next()) {
            blocks.import(*record);
            if (!blocks.full())
                continue;
            blocks.commit();
            YieldToWindows();
            if (hooks.stopRequested())
                return;
        }
        blocks.commit();
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Finished"));
}

} // namespace folivar::tools

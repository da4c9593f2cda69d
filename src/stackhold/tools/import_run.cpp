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
    : pubs_(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, ?)")),
      cat_(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES"),
           QStringLiteral("(?, ?, ?, ?, '0', ?)"), 100)
{
}

void ImportedRecordWriter::write(const QString& brn, const QVariant& pubType, const QList<ImportedRow>& rows)
{
    pubs_.run({brn, pubType});
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const ImportedRow& row : rows)
        values.append({brn, row.marc, row.item, row.seg, row.value});
    cat_.insert(values);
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

// The records of a run, written in blocks of one transaction each. A record
// needs no savepoint of its own: when one fails, the block is rolled back
// and its records are imported again one by one, each in a transaction of
// its own as a run without blocks does, so that the records before the
// failing one stay and its number stays used. Their BRNs and messages are
// not shown a second time.
class BlockedImport {
public:
    BlockedImport(const db::Database& db, const MarcCodeMap& codes, const QVariant& pubType)
        : db_(db), codes_(codes), pubType_(pubType), writer_(db), block_(db)
    {
    }

    // Imports one record into the open block, opening one when none is. A
    // record with messages ends the block before they are shown and is then
    // written alone. Throws DbError when the record fails on its own.
    void import(const QByteArray& record, const std::function<void(const QString& brn)>& showBrn)
    {
        try {
            importIntoBlock(record, showBrn);
        } catch (const db::DbError&) {
            if (!block_.isOpen())
                throw;
            block_.rollback();
            for (const QByteArray& earlier : std::exchange(written_, {}))
                importAlone(earlier);
            importAlone(record);
        }
    }

    bool full() const { return block_.full(); }

    void commit()
    {
        block_.commit();
        written_.clear();
    }

private:
    void importIntoBlock(const QByteArray& record, const std::function<void(const QString& brn)>& showBrn)
    {
        block_.open();
        const QString brn = PadNumber(QString::number(db::takeNextNumberInTransaction(db_, db::Counter::NextBRN)));
        showBrn(brn);
        const ImportedRecord mapped = mapRecord(record, codes_);
        if (mapped.messages.isEmpty()) {
            writer_.write(brn, pubType_, mapped.rows);
            written_.append(record);
            block_.added();
            return;
        }
        commit();
        tellMessages(mapped);
        db::Transaction own(db_);
        writer_.write(brn, pubType_, mapped.rows);
        own.commit();
    }

    void importAlone(const QByteArray& record)
    {
        const QString brn = takeNextBrn(db_);
        const ImportedRecord mapped = mapRecord(record, codes_);
        db::Transaction own(db_);
        writer_.write(brn, pubType_, mapped.rows);
        own.commit();
    }

    const db::Database& db_;
    const MarcCodeMap& codes_;
    const QVariant& pubType_;
    ImportedRecordWriter writer_;
    db::WriteBlock block_;
    QList<QByteArray> written_;  // the block's records, for a replay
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
        dialogs::msgBox(fault);
        return;
    }
    if (!file.seek(0)) {
        dialogs::msgBox(file.errorString());
        return;
    }

    try {
        const MarcCodeMap codes(ReadMARCCodes(db));
        const QVariant pubType = db::scalar(db, QStringLiteral("SELECT DefaultPubType FROM GLOBAL"));
        BlockedImport blocks(db, codes, pubType);
        iso2709::RecordReader reader(file);
        while (const auto record = reader.next()) {
            blocks.import(*record, hooks.showBrn);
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

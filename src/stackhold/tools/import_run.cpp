#include "import_run.h"

#include "exchange_file_check.h"
#include "stackhold/tools/iso2709/iso2709_reader.h"
#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/marc_tables.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QFile>

namespace folivar::tools {

QString takeNextBrn(const db::Database& db)
{
    return PadNumber(QString::number(db::takeNextNumber(db, db::Counter::NextBRN)));
}

void insertImportedRecord(const db::Database& db, const QString& brn, const QVariant& pubType,
                          const QList<ImportedRow>& rows)
{
    db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, ?)"), {brn, pubType});
    db::Statement insert(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) "
                                            "VALUES (?, ?, ?, ?, '0', ?)"));
    for (const ImportedRow& row : rows)
        insert.run({brn, row.marc, row.item, row.seg, row.value});
}

void tellMessages(const ImportedRecord& record)
{
    for (const QString& message : record.messages)
        dialogs::msgBox(message);
}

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
        iso2709::RecordReader reader(file);
        while (const auto record = reader.next()) {
            ImportUSBRN(db, *record, codes, pubType, hooks.showBrn);
            YieldToWindows();
            if (hooks.stopRequested())
                return;
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Finished"));
}

} // namespace folivar::tools

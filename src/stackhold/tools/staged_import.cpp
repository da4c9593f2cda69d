/*
 * Imports one staged record by taking a number, mapping the bytes in memory and writing all its
 * rows in one transaction, and shows the staged tools' file failures.
 */
#include "staged_import.h"

#include "import_run.h"
#include "staged_record.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

namespace folivar::tools {

void tellFileFailure(const QString& why)
{
    if (why.isEmpty())
        dialogs::msgBox(QStringLiteral("No file was chosen"));
    else
        dialogs::msgBox(why, dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

std::optional<QString> ImportSABRN(const db::Database& db, QByteArrayView staged, MarcCodeMap& codes,
                                   const QVariant& pubType, const std::function<void(const QString& brn)>& showBrn,
                                   const std::function<void(const QString& brn)>& alsoWrite)
{
    const QString brn = takeNextBrn(db);
    showBrn(brn);
    const std::optional<StagedRecord> mapped = mapStagedRecord(staged, codes);
    if (!mapped)
        return std::nullopt;
    // Shown before the transaction opens, so that it does not stay open while a box waits for an
    // answer.
    tellMessages(mapped->record);

    db::Transaction tx(db);
    const QString addCode =
        db.dialect().insertIgnoring(QStringLiteral("INTO MARC (MARC, Item, Description) VALUES (?, ?, ?)"));
    for (const TagCode& code : mapped->newCodes)
        db::execute(db, addCode, {code.tag, code.code, QStringLiteral("???")});
    insertImportedRecord(db, brn, pubType, mapped->record.rows);
    if (alsoWrite)
        alsoWrite(brn);
    tx.commit();
    // The map learns the codes only after the commit. Added earlier, they would survive a
    // rollback, and later records would not add rows the table still lacks.
    for (const TagCode& code : mapped->newCodes)
        codes.addOwnRow(code);
    return brn;
}

} // namespace folivar::tools

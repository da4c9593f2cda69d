/*
 * Duplicates a catalogue record under another number in one transaction, the PUBS row first and
 * then its CAT rows. The number comes from takeCopyNumber, is handed to accept, and the outcome is
 * read from g().gCurrentBRN: the new number after a commit, empty after a failure or a cancel.
 */
#include "copy_record.h"

#include "dialog_failure.h"

#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar::fastcat {

QString takeCopyNumber(const db::Database& db)
{
    return PadNumber(QString::number(db::takeNextNumber(db, db::Counter::NextBRN)));
}

CopyRecordForm::CopyRecordForm(db::Database db) : db_(std::move(db)) {}

bool CopyRecordForm::accept(const QString& sourceBRN, const QString& newBRN)
{
    const QString source = PadNumber(sourceBRN);
    const QString target = PadNumber(newBRN);
    // Cleared before the first statement, so that the early returns below leave no earlier number
    // behind.
    g().gCurrentBRN.clear();
    try {
        db::Transaction tx(db_);
        // CatDate and Operator are not in the column list, so the copy does not inherit them from
        // the source.
        const int records = db::execute(db_,
                                        QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, ISBDPrefix) "
                                                       "SELECT ?, PubType, ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"),
                                        {target, source});
        // No row inserted means that the source has no PUBS row; the transaction is left
        // uncommitted.
        if (records == 0)
            return false;
        db::execute(db_,
                    QStringLiteral("INSERT INTO CAT (BRN, MARC, Seg, Item, ItemLevel, CATValue, KeyValue) "
                                   "SELECT ?, MARC, Seg, Item, ItemLevel, CATValue, KeyValue FROM CAT WHERE BRN = ?"),
                    {target, source});
        tx.commit();
    } catch (const db::DbError& e) {
        if (e.errorClass() == db::ErrorClass::DuplicateKey)
            tellNumberInUse(QStringLiteral("BRN %1 is already in use: nothing was copied.").arg(target), e.text());
        else
            tellDialogFailure(QStringLiteral("There was an error copying a BRN ..."), e.text(),
                              QStringLiteral("This may have caused a database integrity error"));
        return false;
    }
    g().gCurrentBRN = target;
    return true;
}

void CopyRecordForm::cancel()
{
    g().gCurrentBRN.clear();
}

} // namespace folivar::fastcat

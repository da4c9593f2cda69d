/*
 * Proposes an accession number and adds a STOCK row for the record that g().gCurrentBRN names.
 * Opening only reads the counter; accept advances it, and only if the number used is the one it
 * then proposes. The number written is left in g().gCreatedAccNo.
 */
#include "new_accession.h"

#include "dialog_failure.h"

#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar::fastcat {

namespace {

const QString failureHeading = QStringLiteral("There was an error creating a new stock record");

} // namespace

QString proposedAccession(const QDate& date, qint64 counter)
{
    // Only five counter digits are kept: in 2003, 123 gives "03/00123" and 123456 gives
    // "03/23456".
    return QStringLiteral("%1/").arg(date.year() % 100, 2, 10, QLatin1Char('0')) +
           PadNumber(QString::number(counter)).right(5);
}

NewAccessionForm::NewAccessionForm(db::Database db) : db_(std::move(db)) {}

void NewAccessionForm::open()
{
    try {
        const QVariant counter = db::scalar(db_, QStringLiteral("SELECT NextAccNo FROM GLOBAL"));
        // Thrown so that a missing counter is told by the same handler as a failing query.
        if (!counter.isValid() || counter.isNull())
            throw db::DbError(db::ErrorClass::Other, QStringLiteral("The counter NextAccNo has no value."));
        proposed_ = proposedAccession(clock().today(), counter.toLongLong());
    } catch (const db::DbError& e) {
        tellDialogFailure(failureHeading, e.text());
    }
}

bool NewAccessionForm::accept(const QString& accNo, const QString& barcode)
{
    const QString brn = PadNumber(g().gCurrentBRN);
    try {
        db::Transaction tx(db_);
        if (db::scalar(db_, QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN = ?"), {brn}).toInt() == 0) {
            tellDialogFailure(failureHeading, QStringLiteral("This BRN does not exist"));
            return false;
        }
        // Qt binds a null QString as SQL NULL, so a null barcode is replaced by an empty text.
        db::execute(db_, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status) VALUES (?, ?, ?, '0')"),
                    {accNo, brn, barcode.isNull() ? QStringLiteral("") : barcode});
        // The counter is taken under the lock first and given back when the
        // number it proposes now is not the one used.
        db::Transaction counterTx(db_);
        // The inner transaction covers the counter alone. If it now proposes "03/00123" and that
        // was used, the step is kept; if "03/A1" was typed, the counter is rolled back while the
        // STOCK row stays for the outer commit.
        if (proposedAccession(clock().today(), db::takeNextNumber(db_, db::Counter::NextAccNo)) == accNo)
            counterTx.commit();
        else
            counterTx.rollback();
        tx.commit();
    } catch (const db::DbError& e) {
        tellDialogFailure(failureHeading, e.text(), QStringLiteral("Check to see if the Accession No. is not already in use"));
        return false;
    }
    g().gCreatedAccNo = accNo;
    return true;
}

void NewAccessionForm::cancel()
{
    g().gCreatedAccNo.clear();
}

} // namespace folivar::fastcat

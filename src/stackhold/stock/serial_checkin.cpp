/*
 * Keeps the subscription dates of serial titles and records their issues as copies. A title needs
 * the SERIALS row that ensureSerialRow creates before checkInIssue can work: it reads the due date
 * and the frequencies from that row, has nextDueDate work out the date that follows, and writes a
 * STOCK row and the moved dates together. The statement from serialCopiesStatement then lists
 * those copies.
 */
#include "serial_checkin.h"

#include "platform/db/counters.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"

namespace folivar::stock {

bool ensureSerialRow(const db::Database& db, const QString& brn, const QDate& today)
{
    if (db::scalar(db, QStringLiteral("SELECT 1 FROM SERIALS WHERE BRN = ?"), {brn}).isValid())
        return false;
    // One date serves both the next issue and the renewal. addMonths stays inside a shorter month,
    // so a start on 31 January 2025 gives 28 February 2025.
    const QDate monthOn = today.addMonths(1);
    db::execute(db,
                QStringLiteral("INSERT INTO SERIALS (BRN, Commenced, NextIssue, FreqYY, FreqMM, FreqWW, FreqDD,"
                               " RenewalDate) VALUES (?, ?, ?, 0, 1, 0, 0, ?)"),
                {brn, today, monthOn, monthOn});
    return true;
}

QString serialCopiesStatement()
{
    return QStringLiteral("SELECT * FROM STOCK WHERE BRN = ? ORDER BY IssueDate DESC NULLS LAST, AccNo");
}

// The steps run from years down to days, and the order matters: 30 January 2024 with 1 month and 2
// days goes to 29 February, then to 2 March, while days first would give 1 March. An invalid due
// date stays invalid through the steps.
QDate nextDueDate(const QDate& due, const QVariant& years, const QVariant& months, const QVariant& weeks,
                  const QVariant& days, const StepFailed& stepFailed)
{
    struct Step {
        const QVariant& value;
        const char* name;
        QDate (*apply)(const QDate&, int);
    };
    const Step steps[] = {
        {years, "FreqYY", [](const QDate& d, int n) { return d.addYears(n); }},
        {months, "FreqMM", [](const QDate& d, int n) { return d.addMonths(n); }},
        {weeks, "FreqWW", [](const QDate& d, int n) { return d.addDays(qint64(n) * 7); }},
        {days, "FreqDD", [](const QDate& d, int n) { return d.addDays(n); }},
    };
    QDate date = due;
    for (const Step& step : steps) {
        bool whole = false;
        const int n = step.value.isNull() ? 0 : step.value.toString().trimmed().toInt(&whole);
        // NULL, blank text and 1.5 all end here; 0 is a whole number and moves nothing, without a
        // message.
        if (!whole) {
            stepFailed(QStringLiteral("The frequency %1 has no whole number; the next due date is not moved by it.")
                           .arg(QLatin1String(step.name)));
            continue;
        }
        date = step.apply(date, n);
    }
    return date;
}

CheckInResult checkInIssue(const db::Database& db, const QString& brn, CheckIn kind, const StepFailed& stepFailed)
{
    CheckInResult result;
    try {
        result.accNo = QString::number(db::takeNextNumber(db, db::Counter::NextAccNo));
        const auto serial = db::rows(db,
                                     QStringLiteral("SELECT NextIssue, FreqYY, FreqMM, FreqWW, FreqDD FROM SERIALS"
                                                    " WHERE BRN = ?"),
                                     {brn});
        if (serial.empty()) {
            result.error = QStringLiteral("The title %1 has no subscription record.").arg(brn);
            return result;
        }
        const QSqlRecord& row = serial.front();
        const QDate due = db::readDate(row.value(0));
        const QDate next = nextDueDate(due, row.value(1), row.value(2), row.value(3), row.value(4), stepFailed);
        const bool received = kind == CheckIn::Received;

        db::Transaction transaction(db);
        // The accession number doubles as the barcode. A skipped issue gets a copy too, with
        // IssueStatus 0 and Status 9 where a received one has 1 and 0; an invalid due date is
        // stored as NULL.
        db::execute(db,
                    QStringLiteral("INSERT INTO STOCK (BRN, AccNo, BarCode, Shelf, IssueDate, IssueStatus, Status)"
                                   " VALUES (?, ?, ?, 'PERIODICALS', ?, ?, ?)"),
                    {brn, result.accNo, result.accNo, due.isValid() ? QVariant(due) : QVariant(),
                     received ? 1 : 0, received ? QStringLiteral("0") : QStringLiteral("9")});
        db::execute(db, QStringLiteral("UPDATE SERIALS SET LastIssue = ?, NextIssue = ? WHERE BRN = ?"),
                    {due.isValid() ? QVariant(due) : QVariant(), next.isValid() ? QVariant(next) : QVariant(), brn});
        transaction.commit();
    } catch (const db::DbError& error) {
        result.error = error.text();
    }
    return result;
}

} // namespace folivar::stock

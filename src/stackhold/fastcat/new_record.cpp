/*
 * Creates a catalogue record from the template of its publication type. Opening takes a number and
 * lists the types; accept then writes the PUBS row and the CAT rows that PUBMARCS prescribes for
 * the chosen type, in one transaction. The result is left in g().gCurrentBRN, which is empty after
 * a failure or a cancel.
 */
#include "new_record.h"

#include "dialog_failure.h"

#include "platform/clock/clock.h"
#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

#include <QTime>

namespace folivar::fastcat {

NewRecordForm::NewRecordForm(db::Database db) : db_(std::move(db)) {}

bool NewRecordForm::open()
{
    try {
        // Taken before the types are read, so the number is used up even if the list then turns
        // out empty.
        proposed_ = PadNumber(QString::number(db::takeNextNumber(db_, db::Counter::NextBRN)));
        // Entries are appended, so a form is to be opened once. Each pairs the bare code with a
        // "code:description" text.
        for (const QSqlRecord& row : db::rows(db_, QStringLiteral("SELECT PubType, Description FROM TYPEPUBS ORDER BY PubType")))
            types_.append({TrimNull(row.value(0)), TrimNull(row.value(0)) + QLatin1Char(':') + TrimNull(row.value(1))});
        if (types_.isEmpty())
            throw db::DbError(db::ErrorClass::Other, QStringLiteral("There are no publication types."));
    } catch (const db::DbError& e) {
        g().gCurrentBRN.clear();
        tellDialogFailure(QStringLiteral("An error occurred trying to create a new catalogue item"), e.text());
        return false;
    }
    return true;
}

bool NewRecordForm::accept(const QString& typedNumber, const QString& typeCode)
{
    const QString number = PadNumber(typedNumber);
    QDateTime catalogued = clock().now();
    // Drops seconds and milliseconds: 14:35:42 is stored as 14:35:00.
    catalogued.setTime(QTime(catalogued.time().hour(), catalogued.time().minute()));
    g().gCurrentBRN.clear();
    try {
        db::Transaction tx(db_);
        // The description starts as the placeholder '{new}', and at most five characters of the
        // user name are kept.
        db::execute(db_,
                    QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, ISBDPrefix, CatDate, Operator) "
                                   "VALUES (?, ?, '{new}', ' ', ?, ?)"),
                    {number, typeCode, catalogued, g().gUserName.left(5)});
        // Inserts one CAT row for each PUBMARCS row of the type; a type without any gives a record
        // with no CAT rows, which is still committed.
        db::execute(db_,
                    // A default of blanks is no value: the row starts empty.
                    QStringLiteral("INSERT INTO CAT (BRN, MARC, Seg, Item, ItemLevel, CATValue, KeyValue) "
                                   "SELECT ?, MARC, '0', Item, '0', "
                                   "CASE WHEN trim(DefaultValue) = '' THEN '' ELSE DefaultValue END, ' ' "
                                   "FROM PUBMARCS WHERE PubType = ?"),
                    {number, typeCode});
        tx.commit();
    } catch (const db::DbError& e) {
        tellDialogFailure(QStringLiteral("There was an error creating a new BRN ..."), e.text(),
                          QStringLiteral("Check to see if the BRN is not already in use"));
        return false;
    }
    // Set after the commit, so a number found here stands for a record that was written.
    g().gCurrentBRN = number;
    return true;
}

void NewRecordForm::cancel()
{
    g().gCurrentBRN.clear();
}

} // namespace folivar::fastcat

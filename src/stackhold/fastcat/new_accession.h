#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace folivar::fastcat {

// The accession number proposed on a date for a counter: the year's last two
// digits, "/" and the counter's last five digits ("03/00123").
QString proposedAccession(const QDate& date, qint64 counter);

// What the new-accession dialog does: it proposes a number from the year and
// NextAccNo without taking it and, on OK, inserts the copy of g().gCurrentBRN
// and advances the counter only when the number is the one the counter
// proposes at that moment, both in one transaction. The result goes to
// g().gCreatedAccNo.
class NewAccessionForm {
public:
    explicit NewAccessionForm(db::Database db);

    // Forms the proposal from today and the counter; a failure is told and
    // leaves the proposal empty.
    void open();
    const QString& proposedNumber() const { return proposed_; }

    // Inserts the copy (status "0", every other column its default) of the
    // record g().gCurrentBRN names once padded. True and g().gCreatedAccNo
    // the number when it was written; otherwise the failure (a record that
    // does not exist among them) is told, nothing is written and
    // g().gCreatedAccNo keeps its value.
    bool accept(const QString& accNo, const QString& barcode);
    void cancel();

private:
    db::Database db_;
    QString proposed_;
};

} // namespace folivar::fastcat

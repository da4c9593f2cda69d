#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace folivar::opac {

// One line of the visitor's list: a copy of a picked record.
struct OpacLine {
    QString isbd;  // the record's description with its leading article
    QString accNo;
    QString shelf;   // "MAIN:823 SEU" when the library has more than one location
    QString status;  // "On loan - Due: " and the due date, else the status's description
};

// The copies of a record as the list shows them, in the order the database
// gives them; a copy whose status has no STOCKSTATUS row is not listed. A
// copy with an open loan (no DateReturned) shows its due date in place of
// its stock status.
QList<OpacLine> CopiesOfRecord(const db::Database& db, const QString& brn);

} // namespace folivar::opac

#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::fastcat {

// Takes nextbrn for a copy of a record and gives the number padded to 8
// characters; the number is used up whatever follows. Throws db::DbError.
QString takeCopyNumber(const db::Database& db);

// What the copy-record dialog does: on OK it copies the source record's PUBS
// core (type and description) and all its CAT rows to the new number, all or
// nothing. The result goes to g().gCurrentBRN.
class CopyRecordForm {
public:
    explicit CopyRecordForm(db::Database db);

    // Copies sourceBRN to newBRN (both padded to 8 characters). True and
    // g().gCurrentBRN the new number when the copy was written. A source
    // without a record copies nothing and fails silently; a failing write is
    // told and undone. Either way g().gCurrentBRN is then "".
    bool accept(const QString& sourceBRN, const QString& newBRN);
    void cancel();

private:
    db::Database db_;
};

} // namespace folivar::fastcat

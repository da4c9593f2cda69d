#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace folivar::fastcat {

// A publication type as the new-record dialog lists it.
struct PublicationChoice {
    QString code;
    QString text;  // the code, ":" and the description
};

// What the new-record dialog does: it takes the next record number when it
// opens and, on OK, writes the record's PUBS row and one CAT row for each
// subfield of its type's template, all or nothing. The result goes to
// g().gCurrentBRN.
class NewRecordForm {
public:
    explicit NewRecordForm(db::Database db);

    // Takes nextbrn (used up from then on) and reads the publication types.
    // False, after telling the failure and emptying g().gCurrentBRN, when the
    // dialog must close at once (also when there are no types).
    bool open();
    const QString& proposedNumber() const { return proposed_; }
    const QList<PublicationChoice>& types() const { return types_; }

    // Creates the record under the typed number (padded to 8 characters) and
    // the type code. True and g().gCurrentBRN the number when both writes
    // succeeded; otherwise the failure is told, nothing is written and
    // g().gCurrentBRN is "".
    bool accept(const QString& typedNumber, const QString& typeCode);
    void cancel();

private:
    db::Database db_;
    QString proposed_;
    QList<PublicationChoice> types_;
};

} // namespace folivar::fastcat

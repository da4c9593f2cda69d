#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::fastcat {

// What the new-authority dialog does: it takes the next authority number when
// it opens and, on OK, writes the AUTHORITIES row of type g().gCurrentARNType.
// The result goes to g().gCreatedARN.
class NewAuthorityForm {
public:
    explicit NewAuthorityForm(db::Database db);

    // Takes NextARN (used up from then on). A failure is told and leaves the
    // proposal empty; the dialog opens all the same.
    void open();
    const QString& proposedNumber() const { return proposed_; }

    // Creates the authority under the typed number (padded to 8 characters)
    // with the heading ("{}" when empty). True and g().gCreatedARN the number
    // when it was written; otherwise the failure is told and g().gCreatedARN
    // is "".
    bool accept(const QString& typedNumber, const QString& heading);
    void cancel();

private:
    db::Database db_;
    QString proposed_;
};

} // namespace folivar::fastcat

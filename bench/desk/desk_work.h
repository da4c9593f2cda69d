#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace folivar::bench {

// What the timed desk works on, chosen in a generated library and made
// ready there: loan rules for every member and publication type (a lending
// fee, so a late return posts a fine and a fee), a few busy members with 20
// open loans and 200 postings each, and distinct copies for each operation.
struct DeskWork {
    QStringList busyMembers;    // member entry
    QStringList borrowers;      // who the issued copies go to
    QStringList freeCopies;     // item scan and issue
    QStringList overdueCopies;  // return (a fine and a lending fee)
    QStringList renewedCopies;  // renewal
};

// Prepares `operations` of each kind; throws when the library holds too few
// copies for them.
DeskWork PrepareDeskWork(const db::Database& db, int operations);

} // namespace folivar::bench

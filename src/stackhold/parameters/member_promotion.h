#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace folivar::parameters {

// Gives every member the type that the Promote of the member's present type
// names, in one statement: each member moves at most once, decided on the
// type it had before, so a chain A -> B -> C moves A's members to B and B's
// to C. Only a Promote that names an existing member type moves anyone: a
// member moved to a type without a row would have no loan privileges left.
// Members without a type, or of a type without a row, stay as they are.
// Throws DbError; a failure moves no one.
struct Promotion {
    int keptBack = 0;       // members whose type's Promote names no member type
    QStringList keptTypes;  // those members' types, in order
};
Promotion PromoteMembers(const db::Database& db);

// What the window says when the promotion is done: "Complete", and how many
// members kept their type and why.
QString promotionReport(const Promotion& done);

} // namespace folivar::parameters

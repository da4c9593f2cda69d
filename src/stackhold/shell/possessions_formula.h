#pragma once

#include <QDate>
#include <QString>

namespace folivar::shell {

// The member groups the member-letters window lists: one row per member type
// and category that has members, with the type's description and the number
// of members; a type without a TYPEMEMBERS row gives no group.
QString memberGroupsStatement();

// One group as the window's grid holds it.
struct MemberGroup {
    QString memberType;
    QString category;  // empty for members without a category
};

// The two reports of a group: the overdue letters and the list of overdue
// loans, each for the group's members with loans due on or before a date and
// not returned.
enum class PossessionReport { Letters, Overdue };

struct PossessionLaunch {
    QString templatePath;
    QString formula;
};

// The template and selection formula of a group's report. The letters leave
// the category out when the group has none; the overdue list always names
// it. The member type and category are quoted as formula texts.
PossessionLaunch possessionReport(PossessionReport report, const MemberGroup& group, const QDate& due);

} // namespace folivar::shell

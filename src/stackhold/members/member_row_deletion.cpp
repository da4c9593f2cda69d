/*
 * Checks for open loans, asks the user and then deletes a single member row, giving true only when
 * the delete ran without an error.
 */
#include "member_row_deletion.h"

#include "member_engine.h"

#include "shared/database_error_box.h"
#include "shared/program_values.h"

#include "platform/dialogs/dialogs.h"

namespace folivar::members {

bool deleteMemberRowAsked(const QString& memberNo)
{
    // A failed loan check counts as a refusal, so nothing is deleted while the answer is unknown.
    // The check comes before the question, which is asked only when deletion is possible.
    try {
        if (HasOpenLoans(g().gDB, memberNo)) {
            dialogs::msgBox(QStringLiteral("Stock still out for this member"), dialogs::Buttons::Ok,
                            dialogs::Icon::Information);
            return false;
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return false;
    }
    if (dialogs::msgBox(QStringLiteral("Are you sure you want to delete the current record"), dialogs::Buttons::YesNo,
                        dialogs::Icon::Question, dialogs::Answer::No)
        != dialogs::Answer::Yes)
        return false;
    try {
        deleteMemberRow(g().gDB, memberNo);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return false;
    }
    return true;
}

} // namespace folivar::members

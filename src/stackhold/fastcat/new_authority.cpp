/*
 * Reserves an authority number and writes one AUTHORITIES row under it or under another typed
 * number. The type comes from g().gCurrentARNType, which must be set before accept, and the number
 * created goes back through g().gCreatedARN.
 */
#include "new_authority.h"

#include "dialog_failure.h"

#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/db/text_form.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"

namespace folivar::fastcat {

NewAuthorityForm::NewAuthorityForm(db::Database db) : db_(std::move(db)) {}

void NewAuthorityForm::open()
{
    try {
        // The counter moves on here, so a cancelled dialog or another typed number leaves a gap in
        // the numbering.
        proposed_ = PadNumber(QString::number(db::takeNextNumber(db_, db::Counter::NextARN)));
    } catch (const db::DbError& e) {
        tellDialogFailure(QStringLiteral("An error occurred trying to create a new authority record"), e.text());
    }
}

bool NewAuthorityForm::accept(const QString& typedNumber, const QString& heading)
{
    const QString arn = PadNumber(typedNumber);
    // Emptied before the insert, so a refused number cannot leave the result of an earlier dialog
    // in place.
    g().gCreatedARN.clear();
    try {
        db::execute(db_, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)"),
                    {g().gCurrentARNType, arn, heading.isEmpty() ? QStringLiteral("{}") : db::composedText(heading)});
    } catch (const db::DbError& e) {
        // A number already held gets its own message with the number and type; other errors show
        // the general advice.
        if (e.errorClass() == db::ErrorClass::DuplicateKey)
            tellNumberInUse(QStringLiteral("ARN %1 is already in use for %2: no authority was created.").arg(arn, g().gCurrentARNType),
                            e.text());
        else
            tellDialogFailure(QStringLiteral("There was an error creating a new authority record"), e.text(),
                              QStringLiteral("Check to see if the ARN is not already in use"));
        return false;
    }
    g().gCreatedARN = arn;
    return true;
}

void NewAuthorityForm::cancel()
{
    g().gCreatedARN.clear();
}

} // namespace folivar::fastcat

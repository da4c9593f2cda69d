/*
 * Makes authority numbers unique across types within a range. The run fetches one key at a time;
 * the authority walked keeps its number, and those of other types sharing it move to fresh counter
 * values in one transaction. Between authorities the run hands control to betweenSteps, where
 * cancel can clear the running flag. The loop reads that flag only between steps, so an authority
 * already begun is finished or fails as a whole.
 */
#include "authority_renumbering.h"

#include "platform/db/counters.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/derived_data.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>

namespace folivar::authorities {

std::optional<AuthorityKey> nextAuthorityInRange(const db::Database& db, const QString& from, const QString& to,
                                                 const std::optional<AuthorityKey>& after)
{
    const QString select = QStringLiteral("SELECT ARNType, ARN FROM AUTHORITIES WHERE ARN >= ? AND ARN <= ? ");
    const QString order = QStringLiteral(" ORDER BY ARN, ARNType LIMIT 1");
    // After the first step the search starts at the last number walked, so
    // that each step reads a few index entries rather than every one walked.
    const QString lowest = after && after->arn > from ? after->arn : from;
    // Numbers compare as text, so both ends need the same padding. After 00000005 of type PERS
    // comes 00000005 of type SUBJ if there is one, otherwise the lowest type of the next number.
    const auto found = after ? db::rows(db, select + QStringLiteral("AND (ARN > ? OR (ARN = ? AND ARNType > ?))") + order,
                                        {lowest, to, after->arn, after->arn, after->arnType})
                             : db::rows(db, select + order, {from, to});
    if (found.empty())
        return std::nullopt;
    return AuthorityKey{found.front().value(0).toString(), found.front().value(1).toString()};
}

namespace {

// The next counter value that no authority of any type holds.
QString freshNumber(const db::Database& db)
{
    // The counter may yield numbers already in use, so values are drawn until one is free. The
    // test ignores the type, because a number held by another type would be shared again.
    for (;;) {
        const QString number = PadNumber(QString::number(db::takeNextNumber(db, db::Counter::NextARN)));
        if (!db::scalar(db, QStringLiteral("SELECT 1 FROM AUTHORITIES WHERE ARN = ?"), {number}).isValid())
            return number;
    }
}

void renumber(const db::Database& db, const AuthorityKey& from, const QString& to)
{
    // One list serves every statement, so each must place its marks in the order new number, type,
    // old number. That is why the CAT update tests KeyValue last.
    const QVariantList values{to, from.arnType, from.arn};
    db::execute(db,
                QStringLiteral("UPDATE CAT SET KeyValue = ? WHERE EXISTS (SELECT 1 FROM MARC WHERE MARC.MARC = CAT.MARC "
                               "AND MARC.Item = CAT.Item AND MARC.ARNType = ?) AND KeyValue = ?"),
                values);
    db::execute(db, QStringLiteral("UPDATE AUTHORITIES SET ARN = ? WHERE ARNType = ? AND ARN = ?"), values);
    db::execute(db, QStringLiteral("UPDATE AUTHORITYMARC SET ARN = ? WHERE ARNType = ? AND ARN = ?"), values);
    db::execute(db, QStringLiteral("UPDATE THESAURUS SET ARN = ? WHERE ARNType = ? AND ARN = ?"), values);
    // Relations that name the authority as partner belong to other owners and would otherwise
    // point to the old number.
    db::execute(db, QStringLiteral("UPDATE THESAURUS SET ARN2 = ? WHERE ARNType = ? AND ARN2 = ?"), values);
    db::execute(db, QStringLiteral("UPDATE INTERESTS SET ARN = ? WHERE ARNType = ? AND ARN = ?"), values);
}

} // namespace

void walkAuthority(const db::Database& db, const AuthorityKey& kept)
{
    db::Transaction tx(db);
    // Each pass renumbers the lowest other type, which removes it from the next query, so the loop
    // ends when the kept authority is alone. With CORP kept, PERS moves first and then SUBJ.
    for (;;) {
        const auto sharer = db::scalar(db, QStringLiteral("SELECT ARNType FROM AUTHORITIES WHERE ARN = ? AND ARNType <> ? "
                                                          "ORDER BY ARNType LIMIT 1"),
                                       {kept.arn, kept.arnType});
        if (!sharer.isValid())
            break;
        renumber(db, {sharer.toString(), kept.arn}, freshNumber(db));
    }
    UpdateARNValue(db, kept.arnType, kept.arn);
    tx.commit();
}

RenumberRun::RenumberRun(const db::Database& db) : db_(db)
{
    betweenSteps = YieldToWindows;
}

void RenumberRun::run()
{
    startNumber = PadNumber(startNumber);
    endNumber = PadNumber(endNumber);
    running = true;
    if (showBoxes)
        showBoxes();
    std::optional<AuthorityKey> last;
    try {
        auto next = nextAuthorityInRange(db_, startNumber, endNumber, last);
        while (next && running) {
            try {
                walkAuthority(db_, *next);
            } catch (const db::DbError& e) {
                // Set to the authority that failed, so starting again resumes with it.
                startNumber = next->arn;
                tellDatabaseError(e);
                return;
            }
            last = next;
            progress = next->arnType + QLatin1Char('/') + next->arn;
            if (showBoxes)
                showBoxes();
            // Fetched before control is handed over: if the run is stopped there, next is already
            // the first authority not walked, and the range can restart from it.
            next = nextAuthorityInRange(db_, startNumber, endNumber, last);
            if (betweenSteps)
                betweenSteps();
        }
        if (running) {
            dialogs::msgBox(QStringLiteral("Completed"));
            return;
        }
        // With nothing left to walk, the range shrinks to its last number.
        startNumber = next ? next->arn : endNumber;
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Processing stopped"), dialogs::Buttons::Ok, dialogs::Icon::Information);
}

bool RenumberRun::cancel()
{
    if (!running)
        return true;
    // The first call only asks the run to stop; with the flag cleared, a further call lets the
    // window close.
    running = false;
    return false;
}

} // namespace folivar::authorities

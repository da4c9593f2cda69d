#include "record_rebuild.h"

#include "brn_range.h"

#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/derived_data.h"
#include "shared/isbd.h"
#include "shared/status_label.h"

namespace folivar::tools {

namespace {

void showStep(const QString& brn, const QString& step)
{
    ShowBusy(brn + step);
    RepaintWindows();
}

} // namespace

void UpdateBRN(const db::Database& db, const QString& brn)
{
    const bool server = db.engine() == db::Engine::PostgreSQL;
    db::Transaction transaction(db);
    showStep(brn, QStringLiteral(": Updating ISBD.."));
    if (!server)
        db::execute(db, QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND CATValue = ''"), {brn});
    UpdateRecordDescription(db, brn);
    showStep(brn, QStringLiteral(": Updating search indices .."));
    RebuildSearchIndex(db, brn);
    showStep(brn, QStringLiteral(": Updating Stock details.."));
    if (server) {
        QSqlQuery unused = db::callProcedure(db, QStringLiteral("updateCATfromStock"), {brn});
    }
    showStep(brn, QStringLiteral(": Updating ARN details.."));
    RefreshCATKeyValues(db, brn);
    transaction.commit();
    ShowReady();
}

RebuildOutcome runRecordRebuild(const db::Database& db, const QString& first, const QString& last,
                                const RebuildHooks& hooks)
{
    RebuildOutcome outcome;
    QStringList brns;
    try {
        brns = recordsInRange(db, first, last);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return outcome;
    }
    for (qsizetype i = 0; i < brns.size(); ++i) {
        const QString& brn = brns[i];
        hooks.showCurrent(brn);
        try {
            UpdateBRN(db, brn);
        } catch (const db::DbError& e) {
            ShowReady();
            outcome.resumeAt = brn;
            dialogs::msgBox(QStringLiteral("Update BRNs stopped at BRN ") + brn + QStringLiteral("\r\n") + e.text(),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical);
            return outcome;
        }
        YieldToWindows();
        if (!hooks.running()) {
            outcome.stopped = true;
            outcome.resumeAt = i + 1 < brns.size() ? brns[i + 1] : QString();
            dialogs::msgBox(QStringLiteral("Processing Stopped"), dialogs::Buttons::Ok, dialogs::Icon::Information);
            return outcome;
        }
    }
    dialogs::msgBox(QStringLiteral("Completed"));
    return outcome;
}

} // namespace folivar::tools

#include "record_rebuild.h"

#include "brn_range.h"

#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "platform/db/write_block.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/derived_data.h"
#include "shared/isbd.h"
#include "shared/status_label.h"

#include <optional>
#include <utility>

namespace folivar::tools {

namespace {

void showStep(const QString& brn, const QString& step, bool repaint)
{
    ShowBusy(brn + step);
    if (repaint)
        RepaintWindows();
}

// The server's procedures for a record's steps, in their order.
const QStringList serverSteps{QStringLiteral("updatecatvalues"), QStringLiteral("isbd"), QStringLiteral("updatesearchindex"),
                              QStringLiteral("updatecatfromstock")};

// Records a run sends the server in one statement.
constexpr qsizetype kServerRecordsAtOnce = 100;

// The steps of one record's rebuild, with their statements (the server's
// procedure calls in server mode) prepared once for a whole run; the caller
// holds the transaction.
class RecordRebuilder {
public:
    explicit RecordRebuilder(const db::Database& db) : db_(db)
    {
        if (db.engine() == db::Engine::PostgreSQL) {
            keyValueCalls_.emplace(db, serverSteps[0], 1);
            isbd_.emplace(db, serverSteps[1], 1);
            searchIndex_.emplace(db, serverSteps[2], 1);
            stock_.emplace(db, serverSteps[3], 1);
            return;
        }
        dropEmpty_.emplace(db, dropEmptyValuesSql());
        description_.emplace(db);
        index_.emplace(db);
        keyValues_.emplace(db);
    }

    // Names each step in the status label; `repaint` lets the windows
    // repaint there (a record rebuilt alone).
    // The linked values come first, so that the description and the index
    // are built from the authorities' current headings.
    void rebuild(const QString& brn, bool repaint)
    {
        const bool server = isbd_.has_value();
        showStep(brn, QStringLiteral(": Updating ARN details.."), repaint);
        if (server)
            keyValueCalls_->run({brn});
        else
            keyValues_->refresh(brn);
        showStep(brn, QStringLiteral(": Updating ISBD.."), repaint);
        if (server) {
            isbd_->run({brn});
        } else {
            dropEmpty_->run({brn});
            description_->write(brn);
        }
        showStep(brn, QStringLiteral(": Updating search indices .."), repaint);
        if (server)
            searchIndex_->run({brn});
        else
            index_->rebuild(brn);
        showStep(brn, QStringLiteral(": Updating Stock details.."), repaint);
        if (server)
            stock_->run({brn});
    }

    // How many records a run hands rebuildRun at once.
    qsizetype recordsAtOnce() const { return isbd_ ? kServerRecordsAtOnce : 1; }

    // A run's records, each rebuilt as rebuild does; the server takes every
    // step of them in one statement, each record's steps in order, and the
    // label then names the last step of the last record.
    void rebuildRun(const QStringList& brns)
    {
        if (!isbd_) {
            for (const QString& brn : brns)
                rebuild(brn, false);
            return;
        }
        db::callProceduresForEach(db_, serverSteps, brns);
        showStep(brns.last(), QStringLiteral(": Updating Stock details.."), false);
    }

private:
    db::Database db_;
    // Server mode: the server's procedures.
    std::optional<db::ProcedureStatement> keyValueCalls_;
    std::optional<db::ProcedureStatement> isbd_;
    std::optional<db::ProcedureStatement> searchIndex_;
    std::optional<db::ProcedureStatement> stock_;
    // File mode.
    std::optional<db::Statement> dropEmpty_;
    std::optional<DescriptionWriter> description_;
    std::optional<SearchIndexWriter> index_;
    std::optional<KeyValueRefresher> keyValues_;
};

RebuildOutcome stoppedAt(const QString& brn, const db::DbError& e)
{
    ShowReady();
    dialogs::msgBox(QStringLiteral("Update BRNs stopped at BRN ") + brn + QStringLiteral("\r\n") + e.text(),
                    dialogs::Buttons::Ok, dialogs::Icon::Critical);
    RebuildOutcome outcome;
    outcome.resumeAt = brn;
    return outcome;
}

} // namespace

void UpdateBRN(const db::Database& db, const QString& brn)
{
    db::Transaction transaction(db);
    RecordRebuilder(db).rebuild(brn, true);
    transaction.commit();
    ShowReady();
}

RebuildOutcome runRecordRebuild(const db::Database& db, const QString& first, const QString& last,
                                const RebuildHooks& hooks)
{
    RebuildOutcome outcome;
    QStringList brns;
    std::optional<RecordRebuilder> rebuilder;
    try {
        brns = recordsInRange(db, first, last);
        rebuilder.emplace(db);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return outcome;
    }
    // The records are rebuilt in blocks of one transaction each. When a
    // record fails, its block is rolled back and rebuilt again one record at
    // a time as UpdateBRN does, so that the records before it stay rebuilt.
    db::WriteBlock block(db);
    QStringList inBlock;
    for (qsizetype i = 0; i < brns.size();) {
        // The records rebuilt next, ending with the one after which Cancel
        // was heard.
        QStringList next;
        bool cancelled = false;
        while (i < brns.size() && next.size() < rebuilder->recordsAtOnce() && !cancelled) {
            hooks.showCurrent(brns[i]);
            next.append(brns[i++]);
            cancelled = i < brns.size() && !hooks.running();
        }
        try {
            block.open();
            rebuilder->rebuildRun(next);
            inBlock.append(next);
            block.added(next.size());
        } catch (const db::DbError&) {
            block.rollback();
            inBlock.append(next);
            for (const QString& again : std::exchange(inBlock, {})) {
                try {
                    UpdateBRN(db, again);
                } catch (const db::DbError& e) {
                    return stoppedAt(again, e);
                }
            }
        }
        if (!block.full() && i < brns.size() && !cancelled)
            continue;
        try {
            block.commit();
        } catch (const db::DbError& e) {
            return stoppedAt(inBlock.value(0, next.value(0)), e);
        }
        inBlock.clear();
        // The label shows the last step of the last record rebuilt while the
        // windows have their turn; "Ready" once the run has ended.
        YieldToWindows();
        if (!hooks.running()) {
            ShowReady();
            outcome.stopped = true;
            outcome.resumeAt = i < brns.size() ? brns[i] : QString();
            dialogs::msgBox(QStringLiteral("Processing Stopped"), dialogs::Buttons::Ok, dialogs::Icon::Information);
            return outcome;
        }
    }
    ShowReady();
    dialogs::msgBox(QStringLiteral("Completed"));
    return outcome;
}

} // namespace folivar::tools

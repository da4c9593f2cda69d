/*
 * Writes a range of catalogue records to one exchange file and tells the user how the run went.
 * The code table and the list of BRNs are read before the file is opened; the loop then fetches
 * records in blocks, turns each into bytes and writes them to a QSaveFile, whose commit() alone
 * puts the new file in place. A stop through the hooks still commits what was written, while a
 * database error in the loop discards it.
 */
#include "export_run.h"

#include "brn_range.h"
#include "export_brn.h"

#include "stackhold/tools/iso2709/iso2709_writer.h"
#include "platform/db/system_path.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/marc_tables.h"
#include "shared/status_label.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <QSqlQuery>

namespace folivar::tools {

namespace {

constexpr qint64 kPauseEveryMs = 50;
// Records are read a block at a time: three statements for the block.
constexpr qsizetype kRecordsReadAtOnce = 100;

void tellCannotWrite(const QString& why)
{
    dialogs::msgBox(QStringLiteral("Cannot write USMARC.TXT\r\n") + why, dialogs::Buttons::Ok,
                    dialogs::Icon::Critical);
}

} // namespace

ExportOutcome runMarcExport(const db::Database& db, const QString& workingFolder, const QString& first,
                            const QString& last, const ExportHooks& hooks)
{
    ExportOutcome outcome;
    QStringList brns;
    std::optional<MarcCodeMap> codes;
    try {
        codes.emplace(ReadMARCCodes(db));
        brns = recordsInRange(db, first, last);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return outcome;
    }

    QSaveFile file(db::resolveSystemPath(workingFolder, ExchangeFileName));
    if (!file.open(QIODevice::WriteOnly)) {
        tellCannotWrite(file.errorString());
        return outcome;
    }

    QElapsedTimer sinceYield;
    sinceYield.start();
    // Handed to ExportBRN so that one long record does not freeze the window; it yields only once
    // 50 ms have passed since the last yield, the loop's own included.
    const Pause pause = [&sinceYield] {
        if (sinceYield.elapsed() >= kPauseEveryMs) {
            YieldToWindows();
            sinceYield.restart();
        }
    };

    QStringList tooLong;
    QHash<QString, CatalogueRecord> block;  // the records of the block that holds brns[i]
    for (qsizetype i = 0; i < brns.size(); ++i) {
        const QString& brn = brns[i];
        hooks.showCurrent(brn);
        std::optional<QByteArray> record;
        try {
            // Refills at i = 0, 100, 200 and so on, so the block covers brns[i] in each pass.
            if (i % kRecordsReadAtOnce == 0)
                block = readCatalogueRecords(db, brns.mid(i, kRecordsReadAtOnce));
            record = ExportBRN(block.value(brn.toUpper()), *codes, pause);
        } catch (const db::DbError& e) {
            file.cancelWriting();
            dialogs::msgBox(QStringLiteral("Cannot export BRN ") + brn + QStringLiteral("\r\n") + e.text(),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical);
            return outcome;
        }
        // A short write leaves the loop without a message: after a write error commit() below
        // fails, and that is where it is told.
        if (!record)
            tooLong.append(brn);
        else if (file.write(*record) != record->size())
            break;
        YieldToWindows();
        sinceYield.restart();
        // Asked after the yield, which gives a press of Cancel its chance to be handled. The
        // current record is already dealt with: with three BRNs, a stop at i = 1 resumes at
        // brns[2], and one at i = 2 leaves resumeAt empty.
        if (!hooks.running()) {
            outcome.stopped = true;
            outcome.resumeAt = i + 1 < brns.size() ? brns[i + 1] : QString();
            break;
        }
    }

    file.write(iso2709::FileEnd);
    if (!file.commit()) {
        tellCannotWrite(file.errorString());
        return outcome;
    }
    if (!tooLong.isEmpty()) {
        dialogs::msgBox(QStringLiteral("Records too long for the exchange file were not exported: ")
                            + tooLong.join(QStringLiteral(", ")),
                        dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    }
    if (outcome.stopped)
        dialogs::msgBox(QStringLiteral("Processing Stopped"), dialogs::Buttons::Ok, dialogs::Icon::Information);
    else
        dialogs::msgBox(QStringLiteral("Completed"));
    return outcome;
}

} // namespace folivar::tools

#include "staged_phases.h"

#include "block_cutter.h"
#include "staged_record.h"
#include "staging_table.h"

#include "stackhold/tools/iso2709/windows1252.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/marc_tables.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QFile>

namespace folivar::tools {

namespace {

const QString kFinishedImport = QStringLiteral("Finished SA MARC Import");

// The number that a text's leading digits make, after leading blanks.
qint64 leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return value;
}

QByteArray stagedBytes(const QVariant& marcString)
{
    return iso2709::encodeWindows1252(marcString.toString());
}

struct ImportContext {
    MarcCodeMap codes;
    QVariant pubType;
};

ImportContext readImportContext(const db::Database& db)
{
    return {MarcCodeMap(ReadMARCCodes(db)),
            db::scalar(db, QStringLiteral("SELECT DefaultPubType FROM GLOBAL"))};
}

// Phase II's check of one row: marks the row and tells whether its
// structure passes.
bool checkRow(StagingRow& row, int failedBefore, const StagedHooks& hooks)
{
    const QString text = TrimNull(row.marcString);
    const qint64 length = text.size() - StagedPrefixLength;
    if (text.mid(25, 2) != QLatin1String("45"))
        row.err45 = true;
    if (leadingNumber(QStringView(text).mid(5, 5)) != length) {
        row.errRecLen = true;
        row.recLen = length;
        hooks.showText2(QString::number(failedBefore));
    }
    return CheckImportSABRN(iso2709::encodeWindows1252(text));
}

} // namespace

void runStagingPhase1(const db::Database& db, const QString& path, const StagedHooks& hooks)
{
    if (path.isEmpty()) {
        tellFileFailure(QString());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellFileFailure(file.errorString());
        return;
    }
    runStagingPhase1(db, file, hooks);
}

void runStagingPhase1(const db::Database& db, QIODevice& file, const StagedHooks& hooks)
{
    try {
        clearStagingRows(db);
        BlockCutter cutter(file);
        qint64 seqNo = 0;
        while (const auto record = cutter.next()) {
            addStagingRow(db, ++seqNo, iso2709::decodeWindows1252(*record));
            hooks.showText1(QString::number(seqNo));
            YieldToWindows();
        }
        if (!cutter.failure().isEmpty()) {
            tellFileFailure(cutter.failure());
            return;
        }
        addStagingRow(db, ++seqNo, iso2709::decodeWindows1252(cutter.rest()));
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("Finished"));
}

void runStagingPhase2(const db::Database& db, const StagedHooks& hooks)
{
    try {
        numberUnnumberedRows(db);
        ImportContext context = readImportContext(db);
        int failed = 0;
        for (const qint64 seqNo : stagingRowNumbers(db, false)) {
            YieldToWindows();
            std::optional<StagingRow> row = stagingRow(db, seqNo);
            if (!row)
                continue;
            if (checkRow(*row, failed, hooks)) {
                // A record that cannot be read leaves its row as it was.
                ImportSABRN(db, stagedBytes(row->marcString), context.codes, context.pubType, hooks.showText1,
                            [&db, seqNo](const QString&) { deleteStagingRow(db, seqNo); });
            } else {
                ++failed;
                saveFailedRow(db, *row);
            }
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(kFinishedImport);
}

void runCompleteRowsImport(const db::Database& db, const StagedHooks& hooks)
{
    try {
        numberUnnumberedRows(db);
        ImportContext context = readImportContext(db);
        for (const qint64 seqNo : stagingRowNumbers(db, true)) {
            YieldToWindows();
            const std::optional<StagingRow> row = stagingRow(db, seqNo);
            if (!row)
                continue;
            ImportSABRN(db, stagedBytes(row->marcString), context.codes, context.pubType, hooks.showText1,
                        [&db, seqNo](const QString& brn) { markImportedRow(db, seqNo, brn); });
        }
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return;
    }
    dialogs::msgBox(kFinishedImport);
}

} // namespace folivar::tools

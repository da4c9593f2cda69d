#include "editor_core.h"

#include "platform/clock/clock.h"
#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "shared/derived_data.h"
#include "shared/isbd.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

namespace folivar::editors {

namespace {

void step(const QString& text)
{
    ShowBusy(text);
    RepaintWindows();
}

bool serverMode(const db::Database& db)
{
    return db.engine() == db::Engine::PostgreSQL;
}

// A record's rows without a value: Null, empty or blanks only. Such a row
// would put its area's punctuation into the description with nothing after
// it. Found through the record's key.
const QString dropValuelessRowsSql =
    QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND trim(coalesce(CATValue, '')) = ''");

} // namespace

// The header fields the easy save writes: in file mode trimmed, with the
// time and operator of the change and the master record; in server mode as
// typed, with the type.
void EditorCore::writeHeaderFields(const QString& brn, const HeaderValues& header)
{
    if (serverMode(db_)) {
        db::execute(db_, QStringLiteral("UPDATE PUBS SET ReadFrom = ?, ReadTo = ?, HyperLink = ?, PubType = ? WHERE BRN = ?"),
                    {header.readFrom, header.readTo, header.hyperLink, header.pubType, brn});
        return;
    }
    db::execute(db_, QStringLiteral("UPDATE PUBS SET ReadFrom = ?, ReadTo = ?, HyperLink = ?, CatLastUpdate = ?, "
                                    "Operator = ?, MasterBRN = ? WHERE BRN = ?"),
                {TrimNull(header.readFrom), TrimNull(header.readTo), TrimNull(header.hyperLink), clock().now(),
                 g().gUserName.left(5), header.masterBRN, brn});
}

void EditorCore::saveSteps(const QString& brn, const HeaderValues* header)
{
    const bool server = serverMode(db_);
    step(brn + QStringLiteral(": Updating ISBD.."));
    if (kind_.dropsEmptyValues)
        db::tryExecute(db_, dropValuelessRowsSql, {brn});
    UpdateRecordDescription(db_, brn);
    if (header)
        writeHeaderFields(brn, *header);
    step(brn + QStringLiteral(": Updating search indices .."));
    RebuildSearchIndex(db_, brn);
    step(brn + QStringLiteral(": Updating Stock details.."));
    if (server && kind_.callsStockProcedure)
        db::callProcedure(db_, QStringLiteral("updateCATfromStock"), {brn});
    step(brn + QStringLiteral(": Updating ARN details.."));
    if (server)
        RefreshCATKeyValues(db_, brn);
    if (kind_.showsLoadingStep)
        step(brn + QStringLiteral(": Loading .."));
}

void EditorCore::save(const QString& brn, const HeaderValues* header)
{
    if (kind_.savesOnlyStoredRecords
        && (brn.isEmpty() || !db::scalar(db_, QStringLiteral("SELECT 1 FROM PUBS WHERE BRN = ?"), {brn}).isValid()))
        return;
    {
        db::Transaction transaction(db_);
        if (brn == headerBRN_)
            storeHeader();
        saveSteps(brn, kind_.writesHeaderOnSave ? header : nullptr);
        transaction.commit();
    }
    ShowReady();
    RepaintWindows();
}

void EditorCore::saveRecord(const QString& brn)
{
    if (brn == shownBRN_)
        storePendingRow();
    save(brn, brn == headerBRN_ ? &header_ : nullptr);
}

void EditorCore::saveLoadedRecords()
{
    for (const QString& brn : loaded_)
        save(brn, brn == headerBRN_ ? &header_ : nullptr);
}

bool EditorCore::saveTelling(const QString& brn)
{
    try {
        saveRecord(brn);
    } catch (const db::DbError& e) {
        tell(e);
        return false;
    }
    return true;
}

} // namespace folivar::editors

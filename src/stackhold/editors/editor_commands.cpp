/*
 * Creates, copies and deletes records, hands one to the stock window and saves when the editor
 * closes. Record numbers pass to and from the dialogs and the stock window through
 * g().gCurrentBRN, where an empty value after a dialog ends the command. A new or copied record
 * first has its rows read as a test, then goes into number_ and through enterNumber for the full
 * load. The flags in kind_ decide what is saved beforehand and how failures are told.
 */
#include "editor_core.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"
#include "shared/record_line.h"
#include "stackhold/fastcat/copy_record.h"
#include "stackhold/fastcat/record_dialogs.h"

namespace folivar::editors {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

void EditorCore::newRecord()
{
    // With an empty number box the save is skipped unless the kind saves before every command. A
    // failed save stops here, before the dialog opens.
    if ((kind_.savesBeforeCommands || !number_.isEmpty()) && !saveTelling(number_))
        return;
    dialogs_.catalogNewBRN();
    const QString brn = g().gCurrentBRN;
    if (brn.isEmpty())
        return;
    if (!loadCatRows(brn)) {
        dialogs::msgBox(QStringLiteral("There was an error creating new cataloguing information"), Buttons::Ok,
                        Icon::Critical);
        view_.focusNumber();
        return;
    }
    // number_ must be set before enterNumber, which loads whatever number_ holds.
    number_ = brn;
    view_.showNumber(number_);
    showRecordPanels();
    view_.focusNumber();
    enterNumber();
}

void EditorCore::copyRecord()
{
    const QString source = number_;
    if (kind_.savesBeforeCommands && !saveTelling(source))
        return;
    // The source's header as the window shows it: the first save of the copy
    // takes it over.
    const HeaderValues sourceHeader = header_;
    try {
        const QString proposed = fastcat::takeCopyNumber(db_);
        dialogs_.catalogCopyBRN(source, proposed);
        const QString brn = g().gCurrentBRN;
        if (brn.isEmpty())
            return;
        if (!loadCatRows(brn)) {
            dialogs::msgBox(QStringLiteral("There was an error copying cataloguing information"), Buttons::Ok,
                            Icon::Critical);
            return;
        }
        // This save comes before enterNumber because the load there reads the header back from
        // PUBS: the source's values have to be stored under the copy's BRN by then. Kinds that do
        // not write the header on a save pass null.
        save(brn, kind_.writesHeaderOnSave ? &sourceHeader : nullptr);
        number_ = brn;
        view_.showNumber(number_);
        showRecordPanels();
        view_.focusNumber();
        enterNumber();
    } catch (const db::DbError& e) {
        if (kind_.tellsCopyFailures)
            dialogs::msgBox(e.text());
        else
            tell(e);
        return;
    }
    // If the look-up of the copy failed, headerBRN_ still names the source, and setting the master
    // then would make the source its own master. The new master is held in header_ until the next
    // header write.
    if (kind_.setsCopyMaster && headerBRN_ == number_) {
        header_.masterBRN = source;
        view_.showRecord(description_, header_);
    }
}

// Works on the number box's record, copied to brn at the start. The checks run before the second
// question, so nothing is deleted until the record is known to exist, to have no STOCK rows, and
// both questions were answered with Ok.
void EditorCore::deleteRecord()
{
    const QString brn = number_;
    try {
        if (dialogs::msgBox(QStringLiteral("Are you sure you wish to delete this BRN?\r") + recordLine(db_, brn),
                            Buttons::OkCancel, Icon::Question, Answer::Cancel)
            != Answer::Ok)
            return;
        if (!db::scalar(db_, QStringLiteral("SELECT 1 FROM PUBS WHERE BRN = ?"), {brn}).isValid()) {
            dialogs::msgBox(QStringLiteral("This BRN/Accession Number does not exist."), Buttons::Ok, Icon::Information);
            return;
        }
        if (db::scalar(db_, QStringLiteral("SELECT 1 FROM STOCK WHERE BRN = ?"), {brn}).isValid()) {
            dialogs::msgBox(QStringLiteral("Stock still exists for this BRN"), Buttons::Ok, Icon::Exclamation);
            return;
        }
    } catch (const db::DbError& e) {
        tell(e);
        return;
    }
    dialogs::msgBox(QStringLiteral("No Stock has been found"), Buttons::Ok, Icon::Information);
    if (dialogs::msgBox(QStringLiteral("Are you sure?"), Buttons::OkCancel, Icon::Question, Answer::Cancel) != Answer::Ok)
        return;
    try {
        db::Transaction transaction(db_);
        // PUBS goes last, after the rows in the other tables that carry its BRN. The commit
        // follows the fourth delete, so a failure on CAT, for example, never reaches it.
        for (const char* table : {"ISSUES", "SEARCHINDEX", "CAT", "PUBS"})
            db::execute(db_, QStringLiteral("DELETE FROM %1 WHERE BRN = ?").arg(QLatin1String(table)), {brn});
        transaction.commit();
    } catch (const db::DbError& e) {
        tell(e);
        return;
    }
    // With headerBRN_ empty, headerStatement returns no SQL, so a later load does not try to write
    // the boxes back to the deleted record. A header read for another record is kept.
    if (headerBRN_ == brn) {
        header_ = {};
        headerBRN_.clear();
    }
    description_.clear();
    panelsShown_ = false;
    view_.showPanels(false);
    view_.showRecord(description_, header_);
    dialogs::msgBox(QStringLiteral("BRN %1 has been deleted").arg(brn), Buttons::Ok, Icon::Information);
    if (kind_.emptiesNumberOnDelete) {
        number_.clear();
        view_.showNumber(number_);
    }
}

void EditorCore::openStock(int row, int col)
{
    if (kind_.savesBeforeCommands && !saveTelling(number_))
        return;
    // The hand-off takes no record argument, so the global must be set before the call. The cell
    // is noted after the call returns; a failed save leaves the earlier saved cell as it was.
    g().gCurrentBRN = number_;
    openStock_(kind_.enablesDistribute);
    savedRow_ = row;
    savedCol_ = col;
}

// The global is emptied first, even when the save then fails and the window stays open. Depending
// on the kind, either the number box's record or the whole list of loaded records is saved.
bool EditorCore::exit()
{
    g().gCurrentBRN.clear();
    if (!kind_.savesAllOnExit)
        return saveTelling(number_);
    try {
        saveLoadedRecords();
    } catch (const db::DbError& e) {
        tell(e);
        return false;
    }
    return true;
}

} // namespace folivar::editors

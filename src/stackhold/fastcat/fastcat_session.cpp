/*
 * Runs the commands of the cataloguing window over the values in screen_. Most commands first save
 * the loaded record through saveLoaded and stop if that fails, so typed changes are not replaced
 * by another record. Loading goes from findRecordNumber through fillFields to the screen, and the
 * first slot of history_ then names the record that the next save writes to. The record dialogs
 * hand their result back through g().gCurrentBRN, which takeDialogResult reads right after the
 * dialog returns.
 */
#include "fastcat_session.h"

#include "copy_record.h"
#include "record_loading.h"
#include "record_saving.h"
#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

namespace folivar::fastcat {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;
using dialogs::msgBox;

namespace {

const db::Database& database() { return g().gDB; }

void tellError(const QString& heading, const db::DbError& e)
{
    msgBox(heading + QStringLiteral("\r\n") + e.text(), Buttons::Ok, Icon::Critical);
}

} // namespace

FastCatSession::FastCatSession(cSearchEngine& engine, RecordDialogs& dialogs, std::function<void()> openStock)
    : engine_(engine), dialogs_(dialogs), openStock_(std::move(openStock))
{
}

QString FastCatSession::open()
{
    // A table with more than one entry counts as loaded, so opening the window again skips the
    // load.
    if (gMarcCodeTable().size() <= 1) {
        ShowBusy(QStringLiteral("Loading MARC parameters.."));
        RepaintWindows();
        LoadMARCTables();
    }
    QString readingAges;
    // A failed query is told but does not stop the opening: the description is then returned empty
    // and the type on the screen stays as it was.
    try {
        const auto global = db::rows(database(), QStringLiteral("SELECT ReadingAgeDescription, DefaultPubType FROM GLOBAL"));
        if (!global.empty()) {
            readingAges = TrimNull(global.front().value(0));
            screen_.pubType = TrimNull(global.front().value(1));
        }
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error accessing the database "), e);
    }
    engine_.seNewSearch = true;
    return readingAges;
}

bool FastCatSession::saveLoaded()
{
    // Any result but Failed lets the calling command go on, so having nothing to save does not
    // block it.
    return saveRecord(database(), loadedBRN(), screen_) != SaveResult::Failed;
}

// Reads a record and puts it on the screen without marking it as loaded: history_ is left to the
// caller. The screen is touched after the read has succeeded, so a missing record or a failing
// read leaves the fields alone.
bool FastCatSession::fillFields(const QString& brn)
{
    try {
        const auto record = readRecord(database(), brn);
        if (!record) {
            msgBox(QStringLiteral("BRN ") + brn + QStringLiteral(" could not be loaded."), Buttons::Ok, Icon::Exclamation);
            return false;
        }
        showRecord(*record, screen_);
        storedBRN_ = record->storedBRN;
        return true;
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error loading a BRN"), e);
        msgBox(QStringLiteral("BRN ") + brn + QStringLiteral(" could not be loaded."), Buttons::Ok, Icon::Exclamation);
        return false;
    }
}

bool FastCatSession::loadRecord(const QString& typed)
{
    std::optional<QString> brn;
    try {
        // The typed text may be a BRN or an accession number; g().gSearchBRNFirst is passed on to
        // the search that resolves it.
        brn = findRecordNumber(database(), typed, g().gSearchBRNFirst);
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error loading a BRN"), e);
        return false;
    }
    if (!brn) {
        msgBox(QStringLiteral("This BRN/Accession Number does not exist."), Buttons::Ok, Icon::Information);
        return false;
    }
    if (!fillFields(*brn))
        return false;
    // Set after the fields are filled, never before: otherwise a failed load would leave the old
    // fields to be saved under the new number.
    history_.front() = *brn;
    screen_.loadedOnce = true;
    return true;
}

void FastCatSession::enter()
{
    SetStatus(QStringLiteral("Loading BRN.."), StatusRed);
    RepaintWindows();
    if (saveLoaded()) {
        const QString typed = screen_.key;
        if (loadRecord(typed)) {
            // The key box changes from what was typed, perhaps an accession number, to the BRN as
            // PUBS holds it.
            screen_.key = storedBRN_;
            screen_.bodyShown = true;
        }
    }
    ShowReady();
    // A failed load does not hide the body, so with an earlier record still shown the caret goes
    // to the ISBN box even then.
    screen_.caret = screen_.bodyShown ? FastCatScreen::Caret::IsbnBox : FastCatScreen::Caret::KeyBox;
}

void FastCatSession::next()
{
    if (!saveLoaded())
        return;
    // The loaded BRN is kept although the key box is emptied, so the next command saves that
    // record once more.
    screen_.key.clear();
    screen_.bodyShown = false;
    screen_.caret = FastCatScreen::Caret::KeyBox;
}

void FastCatSession::update()
{
    if (screen_.key.isEmpty())
        return;
    SetStatus(QStringLiteral("Updating BRN..."), StatusRed);
    RepaintWindows();
    // The record is read back by the key box, not by the loaded BRN: if another number was typed
    // there, that record is loaded after the save.
    if (saveLoaded())
        loadRecord(screen_.key);
    ShowReady();
}

void FastCatSession::find()
{
    if (!saveLoaded())
        return;
    engine_.seBRN = true;
    engine_.seARN = false;
    // A field number above 8, such as 9, falls back to 1 and asks for a new search; 8 or less is
    // kept along with the search as it stands.
    if (engine_.seField > 8) {
        engine_.seField = 1;
        engine_.seNewSearch = true;
    }
    engine_.seUseNewSearchButton = true;
    // Leaving the search without a key keeps the record on screen, which has already been saved.
    if (!engine_.seSearch(database()) || engine_.seKey.isEmpty())
        return;
    const QString key = engine_.seKey;
    if (!loadRecord(key)) {
        msgBox(QStringLiteral("BRN ") + key + QStringLiteral(" could not be loaded"));
        return;
    }
    screen_.key = key;
    screen_.bodyShown = true;
    screen_.caret = FastCatScreen::Caret::IsbnBox;
}

QString FastCatSession::takeDialogResult()
{
    // An empty number means that the dialog was cancelled or failed; the loaded record then stays
    // loaded.
    const QString brn = g().gCurrentBRN;
    // The record shown so far is not saved again from the new one's fields.
    if (!brn.isEmpty())
        history_.front().clear();
    return brn;
}

void FastCatSession::newRecord()
{
    if (!saveLoaded())
        return;
    dialogs_.catalogNewBRN();
    const QString brn = takeDialogResult();
    if (brn.isEmpty())
        return;
    // The loaded BRN is already empty here, so after a failure the fields still on screen are not
    // saved under any number.
    if (!fillFields(brn)) {
        msgBox(QStringLiteral("There was an error creating new cataloguing information"), Buttons::Ok, Icon::Critical);
        screen_.bodyShown = true;
        screen_.caret = FastCatScreen::Caret::KeyBox;
        return;
    }
    screen_.key = brn;
    screen_.bodyShown = true;
    // Runs the normal load on the new number. Its save step has nothing to write, as
    // takeDialogResult forgot the earlier record, and its load makes the new one the loaded
    // record.
    enter();
}

void FastCatSession::copy()
{
    const QString source = screen_.key;
    // The copy is made from database rows, not from the fields, so an edit that is still only on
    // screen has to be saved first.
    if (!saveLoaded())
        return;
    QString number;
    try {
        number = takeCopyNumber(database());
    } catch (const db::DbError& e) {
        msgBox(e.text());
        return;
    }
    dialogs_.catalogCopyBRN(source, number);
    const QString brn = takeDialogResult();
    if (brn.isEmpty())
        return;
    if (!fillFields(brn)) {
        msgBox(QStringLiteral("There was an error copying cataloguing information"), Buttons::Ok, Icon::Critical);
        return;
    }
    // The BRN is passed explicitly because the loaded one is empty at this point, and saveLoaded
    // would write nothing.
    saveRecord(database(), brn, screen_);
    screen_.key = brn;
    screen_.bodyShown = true;
    enter();
}

void FastCatSession::deleteRecord()
{
    // The record the key box names, read as Enter reads it: not necessarily
    // the one on screen.
    QString brn;
    QString description;
    try {
        const std::optional<QString> found = findRecordNumber(database(), screen_.key, g().gSearchBRNFirst);
        // A number that resolves to nothing and one without a PUBS row both give an empty list,
        // and so the same message.
        const auto record = found ? db::rows(database(), QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {*found})
                                  : std::vector<QSqlRecord>{};
        if (record.empty()) {
            msgBox(QStringLiteral("This BRN/Accession Number does not exist."), Buttons::Ok, Icon::Information);
            return;
        }
        brn = *found;
        description = ISBDText(record.front().value(0), record.front().value(1)).trimmed();
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error deleting BRN ") + screen_.key, e);
        return;
    }
    if (msgBox(QStringLiteral("Are you sure you wish to delete this BRN?\r\n") + brn + QStringLiteral(": ") + description,
               Buttons::OkCancel, Icon::Question, Answer::Cancel)
        != Answer::Ok)
        return;
    try {
        // Deleting is refused while even one STOCK row names the BRN; the count comes before the
        // second question.
        if (db::scalar(database(), QStringLiteral("SELECT count(*) FROM STOCK WHERE BRN = ?"), {brn}).toInt()) {
            msgBox(QStringLiteral("Stock still exists for this BRN"), Buttons::Ok, Icon::Exclamation);
            return;
        }
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error deleting BRN ") + brn, e);
        return;
    }
    msgBox(QStringLiteral("No Stock has been found"), Buttons::Ok, Icon::Information);
    if (msgBox(QStringLiteral("Are you sure?"), Buttons::OkCancel, Icon::Question, Answer::Cancel) != Answer::Ok)
        return;
    try {
        // The four deletes stand or fall together: an error in a later table also undoes the rows
        // removed from the earlier ones.
        db::Transaction tx(database());
        for (const char* table : {"ISSUES", "SEARCHINDEX", "CAT", "PUBS"})
            db::execute(database(), QStringLiteral("DELETE FROM %1 WHERE BRN = ?").arg(QLatin1String(table)), {brn});
        tx.commit();
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error deleting BRN ") + brn, e);
        return;
    }
    // Without this the next command would save the fields under the deleted number. When the
    // deleted record is not the loaded one, the loaded one stays due for saving.
    if (loadedBRN() == brn)
        history_.front().clear();
    screen_.bodyShown = false;
    screen_.isbd.clear();
    RepaintWindows();
    msgBox(QStringLiteral("BRN ") + brn + QStringLiteral(" has been deleted"), Buttons::Ok, Icon::Information);
    screen_.key.clear();
}

void FastCatSession::stock()
{
    if (!saveLoaded())
        return;
    // The callback takes no arguments, so the record is passed through this global, which must be
    // set before the call.
    g().gCurrentBRN = screen_.key;
    openStock_();
}

void FastCatSession::close()
{
    g().gCurrentBRN.clear();
    saveLoaded();
}

std::vector<LookupEntry> FastCatSession::lookUp(int box, const QString& text)
{
    try {
        return lookUpAuthorities(database(), lookupType(box), text);
    } catch (const db::DbError& e) {
        tellError(QStringLiteral("There was an error accessing the database "), e);
        return {};
    }
}

} // namespace folivar::fastcat

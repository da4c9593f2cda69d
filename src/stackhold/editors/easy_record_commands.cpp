/*
 * Changes the record shown in the window: picks its master record, removes rows without a value,
 * adds the subfields of its type's template, or leaves it. The two commands that change rows write
 * straight to the CAT table, so they store the grid's pending row first and end in
 * saveAndShowAgain, which saves the record and reads it back into the window. Both work on
 * headerBRN_, the record the header was read for, since number_ may already hold newly typed text.
 */
#include "editor_core.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "shared/status_label.h"

#include <QSqlRecord>

namespace folivar::editors {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

bool EditorCore::searchCatalogue()
{
    engine_.seBRN = true;
    engine_.seARN = false;
    // Field numbers up to 8 are searched as they stand. A 9, for example, becomes 1 and is marked
    // as a new search.
    if (engine_.seField > 8) {
        engine_.seField = 1;
        engine_.seNewSearch = true;
    }
    return runSearch(engine_.seField);
}

void EditorCore::findMaster()
{
    view_.setBusyPointer(true);
    const bool ran = searchCatalogue();
    view_.setBusyPointer(false);
    const QString key = engine_.seKey;
    if (!ran || key.isEmpty())
        return;
    // Both numbers are compared because the number box may have been edited since the header was
    // read. The pick changes header_ in memory; PUBS takes it when the header is next written.
    if (key == number_ || key == headerBRN_) {
        dialogs::msgBox(QStringLiteral("You have selected the same Master BRN as itself"), Buttons::Ok, Icon::Exclamation);
        return;
    }
    header_.masterBRN = key;
    view_.showRecord(description_, header_);
}

void EditorCore::removeBlankLines()
{
    const QString brn = headerBRN_;
    if (brn.isEmpty())
        return;
    // The answer decides only about the deletion: after No the record is still saved and shown
    // again.
    const bool remove =
        dialogs::msgBox(QStringLiteral("Remove Blank Lines ?"), Buttons::YesNo, Icon::Question, Answer::No, dialogs::NoTitle)
        == Answer::Yes;
    try {
        // The pending row must reach CAT before the DELETE, or a value just typed into a blank row
        // would still count as blank there and the row would be removed.
        storePendingRow();
        if (remove)
            db::execute(db_, QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND (CATValue = '' OR CATValue IS NULL)"), {brn});
    } catch (const db::DbError& e) {
        tell(e);
        return;
    }
    saveAndShowAgain(brn);
}

void EditorCore::reloadTemplate()
{
    const QString brn = headerBRN_;
    if (brn.isEmpty())
        return;
    ShowBusy(brn + QStringLiteral(": Reloading .."));
    RepaintWindows();
    try {
        storePendingRow();
        // The type as the combo shows it, so that a type just picked counts.
        storeHeader();
        const QVariant type = db::scalar(db_, QStringLiteral("SELECT PubType FROM PUBS WHERE BRN = ?"), {brn});
        // The commit comes after the last insert, so the template's rows are meant to arrive
        // together. The pending row and the header were stored before the transaction began and
        // are not part of it.
        db::Transaction transaction(db_);
        for (const QSqlRecord& row : db::rows(db_, QStringLiteral("SELECT MARC, Item FROM PUBMARCS WHERE PubType = ? "
                                                                  "ORDER BY MARC, Item"),
                                              {type})) {
            const QString tag = row.value(0).toString();
            const QString item = row.value(1).toString();
            ShowBusy(tag);
            RepaintWindows();
            // A subfield the record has at occurrence "0" keeps its row.
            db::execute(db_, QStringLiteral("INSERT INTO CAT (BRN, MARC, Indicators, Seg, Item, ItemLevel, CATValue, KeyValue) "
                                            "SELECT ?, ?, '  ', '0', ?, '0', '', '' WHERE NOT EXISTS "
                                            "(SELECT 1 FROM CAT WHERE BRN = ? AND MARC = ? AND Seg = '0' AND Item = ?)"),
                        {brn, tag, item, brn, tag, item});
        }
        transaction.commit();
    } catch (const db::DbError& e) {
        tell(e);
        ShowReady();
        return;
    }
    saveAndShowAgain(brn);
}

void EditorCore::leaveRecord()
{
    if (!saveTelling(number_))
        return;
    next();
    panelsShown_ = false;
    view_.showPanels(false);
}

// Loads only after a successful save, so a failed save leaves the edited record in the window.
// number_ changes once the load has succeeded, and the busy label is reset on either outcome.
void EditorCore::saveAndShowAgain(const QString& brn)
{
    if (saveTelling(brn) && loadRecord(brn)) {
        number_ = brn;
        view_.showNumber(number_);
    }
    ShowReady();
    RepaintWindows();
}

} // namespace folivar::editors

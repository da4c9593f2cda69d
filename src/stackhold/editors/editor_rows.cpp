/*
 * Rules for the row shown in the editor grid: what a new row starts with, whether a row may be
 * stored or deleted, and how its link to an authority is shown and followed. Grid actions enter
 * through checkRow, whose false answer holds the action back. The differences between the two
 * editors come from kind_, and cell values are read from and written to grid_. A blank KeyValue
 * means that the row has no link, and that decides the path in storing, deleting and showing the
 * icon.
 */
#include "editor_core.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "marc_code.h"
#include "shared/program_values.h"
#include "stackhold/fastcat/record_dialogs.h"

namespace folivar::editors {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

namespace {

// Null, empty and all-space values count alike, so the single space preset in KeyValue reads as no
// link.
bool blank(const QVariant& value)
{
    return value.toString().trimmed().isEmpty();
}

} // namespace

bool EditorCore::checkRow(GridAction action, int row)
{
    switch (action) {
    case GridAction::BeginNewRow:
        // BRN ties the new row to the shown record. The other presets are non-null fillers: a
        // space still fails a required check and still counts as unlinked.
        if (kind_.presetsNewRows) {
            grid_.setValue(row, QStringLiteral("BRN"), shownBRN_);
            grid_.setValue(row, QString::fromLatin1(ValueField), QStringLiteral(" "));
            grid_.setValue(row, QStringLiteral("Seg"), QStringLiteral("0"));
            grid_.setValue(row, QStringLiteral("ItemLevel"), QStringLiteral("0"));
            grid_.setValue(row, QStringLiteral("KeyValue"), QStringLiteral(" "));
        }
        return true;
    case GridAction::StoreRow:
        return checkStore(row);
    case GridAction::DeleteRow:
        return checkDelete(row);
    case GridAction::Close:
        return true;
    }
    return true;
}

// Which two fields are required depends on kind_. The first blank one ends the check, so the user
// gets one message at a time.
bool EditorCore::passesRequiredChecks(int row)
{
    if (blank(grid_.value(row, kind_.tagCheckField))) {
        dialogs::msgBox(QStringLiteral("Enter a MARC Code"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    if (blank(grid_.value(row, kind_.itemCheckField))) {
        dialogs::msgBox(QStringLiteral("Enter an Item"), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    return true;
}

// Stored unchecked, a blank tag or subfield code would leave the subfield in
// no field of the record. Only where the checked fields are the row's own
// tag and code (the classic grid; the easy one checks its description and
// value) does a cell edit get the checks.
bool EditorCore::checkCell(int row, const QString& field)
{
    const bool rowKey = field == QLatin1String("MARC") || field == QLatin1String("Item");
    const bool checked = field == kind_.tagCheckField || field == kind_.itemCheckField;
    return !(rowKey && checked) || passesRequiredChecks(row);
}

// Tells first whether the required fields are filled, then offers to create an authority for an
// unlinked row whose code entry names a type. Rows already linked, or whose code has no type, pass
// without a question.
bool EditorCore::checkStore(int row)
{
    const auto field = [&](const QString& name) { return grid_.value(row, name); };
    if (!passesRequiredChecks(row))
        return false;
    if (!blank(field(QStringLiteral("KeyValue"))))
        return true;
    const MarcCodeEntry* entry = codeEntry(field(QStringLiteral("MARC")).toString(), field(QStringLiteral("Item")).toString());
    if (!entry || typeOf(*entry).isEmpty())
        return true;
    // Declining discards the row's edits as well as refusing the store.
    if (dialogs::msgBox(QStringLiteral("Add a new ARN"), Buttons::YesNo, Icon::Question) != Answer::Yes) {
        grid_.cancelRow(row);
        return false;
    }
    // The type must be set before the dialog opens, and gCreatedARN is read only after it returns.
    // If that is empty, the row is still stored, with an empty KeyValue.
    g().gCurrentARNType = typeOf(*entry);
    dialogs_.newARN(field(QString::fromLatin1(ValueField)).toString());
    const QString created = g().gCreatedARN;
    grid_.setValue(row, QStringLiteral("KeyValue"), created.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(created));
    return true;
}

// Asks up to two questions. True lets the grid delete its one row; false means that the user
// cancelled, the delete failed, or the whole occurrence was already deleted here.
bool EditorCore::checkDelete(int row)
{
    QStringList placed;
    // Only values that are empty but not null get the placeholder. Of "", "abc" and null, just the
    // first becomes "x", and placed remembers it so that Cancel can put the empty text back.
    for (const QString& name : kind_.deletePlaceholders) {
        const QVariant value = grid_.value(row, name);
        if (!value.isNull() && value.toString().isEmpty()) {
            grid_.setValue(row, name, QStringLiteral("x"));
            placed << name;
        }
    }
    if (dialogs::msgBox(QStringLiteral("Delete?"), Buttons::OkCancel, Icon::Question, Answer::Cancel) != Answer::Ok) {
        for (const QString& name : placed)
            grid_.setValue(row, name, QStringLiteral(""));
        return false;
    }
    if (blank(grid_.value(row, QStringLiteral("KeyValue"))))
        return true;
    if (dialogs::msgBox(QStringLiteral("Delete all related ARN MARC codes"), Buttons::YesNo, Icon::Question, Answer::No)
        != Answer::Yes)
        return true;
    // The whole occurrence of the tag, by the row as it is stored.
    try {
        db::Transaction transaction(db_);
        // Stored values are used because the cells may hold unsaved edits: a row stored as 700 and
        // retyped as 710 still deletes the 700 rows of its Seg.
        db::execute(db_, QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND MARC = ? AND Seg = ?"),
                    {grid_.storedValue(row, QStringLiteral("BRN")), grid_.storedValue(row, QStringLiteral("MARC")),
                     grid_.storedValue(row, QStringLiteral("Seg"))});
        transaction.commit();
    } catch (const db::DbError& e) {
        tell(e);
        return false;
    }
    // The rows are gone from the table, so the edits are dropped before the grid is read again,
    // and false keeps the grid from deleting the row a second time.
    grid_.cancelRow(row);
    grid_.requery();
    return false;
}

// Runs for data rows only; on other rows the view keeps what it last showed.
void EditorCore::cellMoved()
{
    const int row = grid_.currentRow();
    if (row < 0 || row >= grid_.dataRowCount())
        return;
    // The defaults mean no link commands, caption kept and icon hidden, so a row without a code
    // entry switches off what the previous row showed.
    RowLinks links;
    const MarcCodeEntry* entry = codeEntry(grid_.value(row, QStringLiteral("MARC")).toString(),
                                           grid_.value(row, QStringLiteral("Item")).toString());
    if (entry) {
        if (kind_.captionsValueColumn)
            links.valueCaption = entry->Description;
        links.linkable = entry->Lookup;
        if (entry->Lookup && !blank(grid_.value(row, QStringLiteral("KeyValue"))))
            links.iconRow = row;
    }
    view_.showRowLinks(links);
}

// Looks up the linked heading by type and ARN together and shows it.
void EditorCore::linkIconClicked()
{
    const int row = grid_.currentRow();
    if (row < 0 || row >= grid_.dataRowCount())
        return;
    const QString arn = grid_.value(row, QStringLiteral("KeyValue")).toString();
    if (arn == QLatin1String(" "))
        return;
    const MarcCodeEntry* entry = codeEntry(grid_.value(row, QStringLiteral("MARC")).toString(),
                                           grid_.value(row, QStringLiteral("Item")).toString());
    if (!entry)
        return;
    view_.setBusyPointer(true);
    try {
        const QVariant heading = db::scalar(db_, QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARNType = ? AND ARN = ?"),
                                            {typeOf(*entry), arn});
        // An invalid result means that no authority matched, which empties the link in the grid
        // cell.
        if (heading.isValid()) {
            dialogs::msgBox(heading.toString());
        } else {
            dialogs::msgBox(QStringLiteral("Cannot link ARN Type %1 and ARN %2").arg(typeOf(*entry), arn));
            grid_.setValue(row, QStringLiteral("KeyValue"), QStringLiteral(""));
        }
    } catch (const db::DbError& e) {
        tell(e);
    }
    // Reached after a caught DbError too, so the hourglass does not stay on.
    view_.setBusyPointer(false);
}

} // namespace folivar::editors

/*
 * Holds the editor's record state and moves a record from a typed number into the window.
 * enterNumber saves the record shown if the kind asks for it, then loadRecord resolves the number,
 * writes the old header back, reads the new one and fills the grid. header_ and headerBRN_
 * describe the PUBS row, while shownBRN_ names the record whose CAT rows are in the grid; the two
 * can differ when a load stops halfway. The order matters because each step overwrites state the
 * previous one still needed.
 */
#include "editor_core.h"

#include "cat_rows.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"
#include "shared/program_values.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QSqlRecord>

namespace folivar::editors {

using dialogs::Buttons;
using dialogs::Icon;

EditorCore::EditorCore(const EditorKind& kind, const db::Database& db, EditorView& view, cSearchEngine& engine,
                       fastcat::RecordDialogs& dialogs, StockHandOff openStock)
    : kind_(kind), db_(db), view_(view), engine_(engine), dialogs_(dialogs), openStock_(std::move(openStock)), grid_(db)
{
    setUpCatGrid(grid_, kind_);
    // Both callbacks capture this, so the core has to stay at one address for as long as the grid
    // may call them.
    grid_.setHook([this](GridAction action, int row) { return checkRow(action, row); });
    grid_.setCellCheck([this](int row, const QString& field) { return checkCell(row, field); });
    const CatRowsStatement none = noCatRows(kind_);
    grid_.setStatement(none.sql, none.values);
}

void EditorCore::tell(const db::DbError& e) const
{
    tellDatabaseError(e);
}

// With gSearchBRNFirst set, a number that is one record's BRN and another's accession number finds
// the former; without it, the latter. Barcodes come last, for kinds that try them. Only the BRN
// comparison pads the typed text; accession numbers and barcodes are matched exactly as typed.
std::optional<QString> EditorCore::lookUp(const QString& typed)
{
    const auto byBRN = [&] {
        return db::scalar(db_, QStringLiteral("SELECT BRN FROM PUBS WHERE BRN = ?"), {PadNumber(typed)});
    };
    const auto byAccNo = [&] {
        return db::scalar(db_, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = ?"), {typed});
    };
    QVariant found = g().gSearchBRNFirst ? byBRN() : byAccNo();
    if (!found.isValid())
        found = g().gSearchBRNFirst ? byAccNo() : byBRN();
    if (!found.isValid() && kind_.triesBarcodes)
        found = db::scalar(db_, QStringLiteral("SELECT BRN FROM STOCK WHERE BarCode = ?"), {typed});
    if (!found.isValid())
        return std::nullopt;
    return PadNumber(found.toString());
}

void EditorCore::readHeader(const QString& brn)
{
    const auto rows = db::rows(db_, QStringLiteral("SELECT ISBD, PubType, MasterBRN, HyperLink, ReadFrom, ReadTo "
                                                   "FROM PUBS WHERE BRN = ?"),
                               {brn});
    // A missing PUBS row is no error: the load goes on with an empty header, and the empty
    // headerBRN_ keeps later write-backs from running.
    if (rows.empty()) {
        header_ = {};
        headerBRN_.clear();
        description_.clear();
    } else {
        const QSqlRecord& row = rows.front();
        description_ = row.value(0).toString();
        header_ = {row.value(1).toString(), row.value(2).toString(), row.value(3).toString(), row.value(4).toString(),
                   row.value(5).toString()};
        headerBRN_ = brn;
    }
    view_.showRecord(description_, header_);
}

// Column names from the kind are paired with values by position, so headerFields must follow the
// order of the array below and hold one to five names. With two names the values are pubType,
// masterBRN and then headerBRN_ for the WHERE clause.
std::pair<QString, QVariantList> EditorCore::headerStatement() const
{
    if (headerBRN_.isEmpty())
        return {};
    const QString fields[] = {header_.pubType, header_.masterBRN, header_.hyperLink, header_.readFrom, header_.readTo};
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < kind_.headerFields.size(); ++i) {
        sets << kind_.headerFields[i] + QStringLiteral(" = ?");
        values << fields[i];
    }
    values << headerBRN_;
    return {QStringLiteral("UPDATE PUBS SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE BRN = ?"), values};
}

void EditorCore::storeHeader()
{
    const auto [sql, values] = headerStatement();
    if (sql.isEmpty())
        return;
    // A kind that writes its header on save gets a failure as an exception, so the caller can tell
    // it and stop; the other kind carries on.
    if (kind_.writesHeaderOnSave)
        db::execute(db_, sql, values);
    else
        db::tryExecute(db_, sql, values);
}

// Leaves number_, history_ and loaded_ alone; enterNumber empties the number box itself after a
// failed load.
void EditorCore::clearRecord()
{
    header_ = {};
    headerBRN_.clear();
    description_.clear();
    shownBRN_.clear();
    const CatRowsStatement none = noCatRows(kind_);
    grid_.setStatement(none.sql, none.values);
    try {
        grid_.select();
    } catch (const db::DbError&) {
        // A statement without rows; nothing to show either way.
    }
    view_.showRecord(description_, header_);
}

bool EditorCore::loadRecord(const QString& typed)
{
    std::optional<QString> brn;
    try {
        brn = lookUp(typed);
    } catch (const db::DbError& e) {
        tell(e);
        return false;
    }
    // Up to here nothing in the window has changed, so an unknown number leaves the current record
    // and its edits in place.
    if (!brn) {
        dialogs::msgBox(QStringLiteral("This BRN/Accession Number does not exist."), Buttons::Ok, Icon::Information);
        return false;
    }
    try {
        // Has to run before readHeader, which replaces header_ and headerBRN_: edits in the boxes
        // would otherwise be lost.
        storeHeader();
        readHeader(*brn);
    } catch (const db::DbError& e) {
        tell(e);
        return false;
    }
    // The header already belongs to the new record at this point, which is why clearing the window
    // resets the header along with the rows.
    if (!loadCatRows(*brn)) {
        dialogs::msgBox(QStringLiteral("BRN %1 could not be loaded.").arg(*brn), Buttons::Ok, Icon::Exclamation);
        if (kind_.emptiesOnFailedLoad)
            clearRecord();
        return false;
    }
    // history_ starts with one empty element, so index 0 exists from the start. After loading A, B
    // and A again, a kind without nodes has A, A, B, A here and a kind with nodes has an empty
    // element, A, B, A; loaded_ is A, B for both.
    if (kind_.showsLoadedNodes)
        view_.showLoadedNode(*brn);
    else
        history_[0] = *brn;
    if (!loaded_.contains(*brn))
        loaded_ << *brn;
    history_ << *brn;
    view_.enableRecordCommands();
    view_.setCurrentCell(-1, kind_.loadedColumn);
    return true;
}

// The current row can be -1 or lie at or past dataRowCount(), so the range is checked before
// isChanged is asked. An unchanged row is not written.
void EditorCore::storePendingRow()
{
    const int row = grid_.currentRow();
    if (row >= 0 && row < grid_.dataRowCount() && grid_.isChanged(row))
        grid_.storeRow(row);
}

bool EditorCore::loadCatRows(const QString& brn, const QString& tagPattern)
{
    // Must come before the new statement is set, while the current row still belongs to the old
    // record.
    storePendingRow();
    const CatRowsStatement statement = catRowsStatement(kind_, brn, tagPattern);
    try {
        grid_.setStatement(statement.sql, statement.values);
        grid_.select();
        // Set only after the select succeeded, so a failed select leaves the previous BRN here.
        shownBRN_ = brn;
        if (kind_.tellsOpenLoans
            && db::scalar(db_, QStringLiteral("SELECT 1 FROM ISSUES WHERE BRN = ? AND DateReturned IS NULL"), {brn}).isValid())
            dialogs::msgBox(QStringLiteral("Stock has been issued for this BRN"));
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error loading a BRN\r\n") + e.text(), Buttons::Ok, Icon::Critical);
        return false;
    }
    return true;
}

void EditorCore::refreshGrid()
{
    // The row is noted before requery so that it can be made current again afterwards.
    const int row = grid_.currentRow();
    grid_.requery();
    view_.setCurrentCell(row, kind_.loadedColumn);
    view_.focusGrid();
}

void EditorCore::showRecordPanels()
{
    panelsShown_ = true;
    view_.showPanels(true);
}

void EditorCore::enterNumber()
{
    view_.setBusyPointer(true);
    ShowBusy(QStringLiteral("Loading BRN.."));
    RepaintWindows();
    // Before the first load history_[0] is empty and there is nothing to save. The save must
    // precede loadRecord, which puts the new BRN into that element.
    if (kind_.savesShownBeforeLoad && !history_[0].isEmpty() && !saveTelling(history_[0])) {
        view_.setBusyPointer(false);
        return;
    }
    if (loadRecord(number_)) {
        // Replaces what was typed by the BRN found: after an accession number or barcode the box
        // shows the record's BRN. shownBRN_ steps in when PUBS had no row and headerBRN_ is
        // therefore empty.
        number_ = headerBRN_.isEmpty() ? shownBRN_ : headerBRN_;
        view_.showNumber(number_);
        showRecordPanels();
        view_.setCurrentCell(kind_.selectsFirstRowOnEnter ? 0 : -1, QString::fromLatin1(ValueField));
        view_.focusGrid();
    } else if (kind_.emptiesOnFailedLoad) {
        number_.clear();
        view_.showNumber(number_);
    }
    ShowReady();
    RepaintWindows();
    view_.setBusyPointer(false);
}

} // namespace folivar::editors

#pragma once

#include "editor_kind.h"
#include "editor_view.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "shared/editable_grid_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace folivar {
class cSearchEngine;
namespace fastcat {
class RecordDialogs;
}
} // namespace folivar

namespace folivar::editors {

// Opens the stock window on the record in g().gCurrentBRN (the window
// supplies it); true asks it to enable its "&Distribute" button.
using StockHandOff = std::function<void(bool enableDistribute)>;

// The GUI-free core of one MARC editor window: the window's record state,
// its grid rows (Data1), loading, finding, saving and the record commands.
// One core per window; its kind holds every difference of the two editors.
// Messages go through the dialog layer, the busy label through the status
// label, and what the window shows through its EditorView.
class EditorCore {
public:
    EditorCore(const EditorKind& kind, const db::Database& db, EditorView& view, cSearchEngine& engine,
               fastcat::RecordDialogs& dialogs, StockHandOff openStock);

    const EditorKind& kind() const { return kind_; }
    // The record's rows (grid columns are addressed by field name).
    EditableGridModel& grid() { return grid_; }

    // ---- window state
    // The number box as the user typed it; the window reports every change.
    const QString& number() const { return number_; }
    void setNumber(const QString& text) { number_ = text; }
    // Every successful load appends its BRN; element 0 is the easy editor's
    // record shown (empty in the classic editor).
    const QStringList& history() const { return history_; }
    // The records loaded into the window, each once, in first-load order
    // (the classic tree's "Loaded BRNS").
    const QStringList& loadedRecords() const { return loaded_; }
    // The record whose rows the grid shows; empty before the first load.
    const QString& shownBRN() const { return shownBRN_; }
    // The header boxes' values and the record they were read for (empty when
    // the window holds none). The window reports each edit.
    const HeaderValues& header() const { return header_; }
    const QString& headerBRN() const { return headerBRN_; }
    void setHeader(const HeaderValues& values) { header_ = values; }
    // The grid cell kept while another window is in front; -1 for none.
    int savedRow() const { return savedRow_; }
    int savedCol() const { return savedCol_; }
    bool panelsShown() const { return panelsShown_; }

    // ---- loading and finding
    // Turns a typed number into a record: by BRN, accession number and (easy
    // editor) barcode in the workstation's order. False, the window as it
    // was, when nothing was found or a look-up failed.
    bool loadRecord(const QString& typed);
    // Reads the rows of a record into the grid; tagPattern limits the tags
    // ("2??"). False after "There was an error loading a BRN".
    bool loadCatRows(const QString& brn, const QString& tagPattern = {});
    bool isLoaded(const QString& brn) const { return history_.contains(brn); }
    // Reads the rows again, keeping the current row.
    void refreshGrid();
    // Enter in the number box.
    void enterNumber();
    // One search of the engine on the field; true when it ran to its end.
    bool runSearch(qint16 field);
    // "&Find".
    void find();

    // ---- the classic window's own controls
    // A click on a node of the tree (by its key, see classic_tree.h): a
    // loaded record is saved and shown whole, an area or tag shows only its
    // rows of the number box's record, "MARC Areas" all of them; then the
    // header shows the number box's record and the first row's value is
    // current.
    void nodeClicked(const QString& key);
    // A click on the type combo: the PUBS row takes the type at once; a
    // refusal passes unnoticed.
    void typePicked(const QString& pubType);
    // The window closes: the PUBS row takes the header boxes; a refusal is
    // told by the engine's text alone.
    void storeHeaderOnClose();
    // "N&ext": the number box is emptied and takes the cursor; the record
    // stays in the grid, unsaved.
    void next();

    // ---- saving (throw db::DbError; the save is undone)
    // Rebuilds the record's description and index (and in server mode its
    // linked values); the easy editor also writes its header fields.
    void saveRecord(const QString& brn);
    // The classic Exit: each loaded record cleaned of empty unlinked rows and
    // saved, in first-load order; a failure stops the run.
    void saveLoadedRecords();

    // ---- record commands
    void newRecord();
    void copyRecord();
    void deleteRecord();
    // "&Stock": row and column are the grid's current cell, kept for the return.
    void openStock(int row, int col);
    // "E&xit" (and the easy editor's unload): what the window saves before it
    // closes; false, the window to stay, when that failed.
    bool exit();

    // ---- the easy editor's record fields
    // The master record's search: the picked record becomes the master of
    // the record shown; the record itself is refused.
    void findMaster();
    // "&Update" on the record shown: asks "Remove Blank Lines ?" and on Yes
    // removes its rows without a value, linked ones too; then saves the
    // record and shows it again. Nothing while no record is shown.
    void removeBlankLines();
    // "&Reload" on the record shown: adds its type's template subfields at
    // occurrence "0" where the record lacks them (the type as the window
    // shows it); then saves the record and shows it again.
    void reloadTemplate();
    // The easy editor's "N&ext": saves the record in the number box, then
    // empties the box, gives it the cursor and hides the grid. A failed save
    // keeps the record shown.
    void leaveRecord();

    // ---- the notes box and repeated fields
    // The most characters the notes box writes back.
    static constexpr int NotesLength = 250;
    // The text the notes box opens with on the current row; none when there
    // is nothing to edit.
    std::optional<QString> openNotes();
    // The easy editor's gauge for the box's text as it will be stored (a line
    // break as CR LF): 0 to 100, full at 250.
    static int notesGauge(const QString& text);
    // Writes the box's text back into the current row's value when it was
    // changed (a typed line break counts as CR LF); more than 250 characters
    // are told and cut.
    void closeNotes(const QString& text);
    // "&Insert": copies the current row's field occurrence, without values,
    // to the lowest occurrence number above it that the tag does not use.
    void repeatField();

    // ---- the grid's row rules and events
    // The check the grid runs before it begins, stores or deletes a row
    // (installed as the grid's hook); false cancels the action.
    bool checkRow(GridAction action, int row);
    // The check of a cell edit on a stored row before it is stored (installed
    // as the grid's cell check): a tag or subfield code blanked in the
    // classic grid gets the save's first two checks and is not stored.
    bool checkCell(int row, const QString& field);
    // The current cell moved: tells the window the row's links.
    void cellMoved();
    // A double click on the link icon: the linked authority's heading, or
    // the broken link told and emptied.
    void linkIconClicked();

    // ---- authorities
    // "&Link" (col: the grid's current column, kept for the return): on a
    // linked row refreshes the record's linked values; on an unlinked row of
    // a subfield with an authority type offers to create the authority from
    // the field occurrence and links the occurrence to it.
    void linkField(int col);
    // "X&Ref" (col: the grid's current column, kept for the return): on a
    // linked row hands the authority to the thesaurus window; otherwise
    // searches the authorities of the row's type and replaces the field
    // occurrence by the picked authority's subfields.
    void crossReference(int col);
    // Opens the thesaurus window on g().gCurrentARNType and g().gLinkedARN
    // (the window supplies it).
    void setThesaurusHandOff(std::function<void()> openThesaurus) { openThesaurus_ = std::move(openThesaurus); }

private:
    void createAuthority(const QString& type, const QString& tag, const QString& seg);
    void returnToRow(const QString& tag, const QString& item);
    void replaceOccurrence(const QString& type, const QString& tag, const QString& seg);
    bool checkStore(int row);
    // "Enter a MARC Code" and "Enter an Item": the two checks a row must pass
    // before anything else is asked of it.
    bool passesRequiredChecks(int row);

    // A search of the catalogue, on the whole catalogue or a tag block.
    bool searchCatalogue();
    void saveAndShowAgain(const QString& brn);
    bool checkDelete(int row);
    void save(const QString& brn, const HeaderValues* header);
    void saveSteps(const QString& brn, const HeaderValues* header);
    void writeHeaderFields(const QString& brn, const HeaderValues& header);
    // The Data2 write-back: the header boxes into the record they were read
    // for (the classic editor's type: a refusal passes unnoticed).
    void storeHeader();
    // The write-back statement and its values; an empty statement when the
    // window holds no record.
    std::pair<QString, QVariantList> headerStatement() const;
    // Stores the grid's current row when it holds a change not yet stored.
    void storePendingRow();
    // Saves and tells a failure; false when it failed.
    bool saveTelling(const QString& brn);
    std::optional<QString> lookUp(const QString& typed);
    void readHeader(const QString& brn);
    void clearRecord();
    void showRecordPanels();
    void tell(const db::DbError& e) const;

    const EditorKind& kind_;
    db::Database db_;
    EditorView& view_;
    cSearchEngine& engine_;
    fastcat::RecordDialogs& dialogs_;
    StockHandOff openStock_;
    std::function<void()> openThesaurus_;
    EditableGridModel grid_;

    QString number_;
    QStringList history_{QString()};
    QStringList loaded_;
    QString shownBRN_;
    HeaderValues header_;
    QString headerBRN_;
    QString description_;
    std::optional<QString> notesOpened_;
    int savedRow_ = -1;
    int savedCol_ = -1;
    bool panelsShown_ = false;
};

} // namespace folivar::editors

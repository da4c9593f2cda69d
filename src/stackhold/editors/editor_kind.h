#pragma once

#include <QString>
#include <QStringList>

namespace folivar::editors {

// Everything in which the classic editor and the easy editor differ; the
// editor core runs each step once and asks its kind where they part.
struct EditorKind {
    enum class Name { Classic, Easy };
    Name name;

    // Loading
    bool triesBarcodes;            // a typed number is also tried as a copy's barcode
    bool joinsDescriptions;        // the grid shows MARC.Description (and hides rows without a MARC row)
    bool tellsOpenLoans;           // "Stock has been issued for this BRN" after the rows are read
    bool savesShownBeforeLoad;     // Enter in the number box saves the record shown first
    bool emptiesOnFailedLoad;      // a failed load empties the number box and (rows) the window
    bool selectsFirstRowOnEnter;   // Enter puts the first row current
    bool refusesLoadedPick;        // Find refuses a record loaded before in the window
    bool focusesNumberWithoutPick; // Find without a pick, no record shown: focus to the number box
    bool showsLoadedNodes;         // loaded records get a node under "Loaded BRNS"
    QString loadedColumn;          // the grid field current after a load
    // Saving
    bool savesOnlyStoredRecords;   // an empty number or one without a PUBS row saves nothing
    bool dropsEmptyValues;         // rows without a value (empty, blanks or Null) go with every save
    bool callsStockProcedure;      // server mode: updateCATfromStock
    bool showsLoadingStep;         // ": Loading .." before "Ready"
    QStringList headerFields;      // the PUBS fields the window shows and writes back
    bool writesHeaderOnSave;       // the save writes the header fields (per mode)
    // Commands
    bool savesBeforeCommands;      // New (always), Copy and Stock save the record shown first
    bool setsCopyMaster;           // the copy shows its source as its master record
    bool tellsCopyFailures;        // Copy tells the engine's text of any failure after the numbering
    bool emptiesNumberOnDelete;
    bool enablesDistribute;        // Stock enables the stock window's "&Distribute"
    bool savesAllOnExit;           // Exit saves every loaded record, not only the one shown
    // Field commands
    bool fieldsNeedNumber;         // "Notes" and "&Insert" do nothing while the number box is empty
    bool notesTrimmed;             // the notes box opens with the value trimmed
    bool emptyNotesIsNull;         // an emptied notes box stores Null (else "")
    bool storesNotesAtOnce;        // the notes box's text is stored when it closes (else when the row is left)
    bool repeatFollowsSubfield;    // after "&Insert" the copy of the current subfield is current (else the row below)
    // Row rules
    QString tagCheckField;         // blank: "Enter a MARC Code" (MARC; easy: Description)
    QString itemCheckField;        // blank: "Enter an Item" (Item; easy: CATValue)
    QStringList deletePlaceholders; // cells that hold "" get "x" while a delete is asked
    bool presetsNewRows;           // a row added on the grid's last line gets its defaults
    bool captionsValueColumn;      // the value column's caption follows the current subfield
    // Authorities
    bool linksTypedSubfieldsOnly;  // "&Link" copies the type's non-empty subfields and links the type's rows (else every row)
    bool namesLinkFailure;         // "Cannot add new authority : " with the engine's text (else the sentence alone)
    bool alwaysNewAuthoritySearch; // "X&Ref" always opens the request window
    bool returnsAfterCrossReference; // "X&Ref" puts the grid back on the row it started from

    static const EditorKind& classic();
    static const EditorKind& easy();
};

// The grid field of the record's subfield values, current after Enter and Find.
inline constexpr char ValueField[] = "CATValue";

} // namespace folivar::editors

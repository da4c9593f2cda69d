/*
 * Holds the two fixed sets of choices that steer the shared editor code. Each set is built on the
 * first call and handed out as a constant reference that stays valid for the rest of the program,
 * so editors of one kind share it. The initializers must stand in the order in which EditorKind
 * declares its fields, and a field left out here becomes false or empty without an error.
 */
#include "editor_kind.h"

namespace folivar::editors {

// With these choices a changed note is stored as soon as its box closes, untrimmed, and an emptied
// one becomes "" instead of Null. After a repeat the cursor goes one row down, and linking takes
// in every row with the same BRN, tag and Seg.
const EditorKind& EditorKind::classic()
{
    static const EditorKind kind{
        .name = Name::Classic,
        .triesBarcodes = false,
        .joinsDescriptions = false,
        .tellsOpenLoans = false,
        .savesShownBeforeLoad = false,
        .emptiesOnFailedLoad = false,
        .selectsFirstRowOnEnter = false,
        .refusesLoadedPick = true,
        .focusesNumberWithoutPick = false,
        .showsLoadedNodes = true,
        .loadedColumn = QStringLiteral("MARC"),
        .savesOnlyStoredRecords = false,
        .dropsEmptyValues = true,
        .callsStockProcedure = true,
        .showsLoadingStep = false,
        .headerFields = {QStringLiteral("PubType")},
        .writesHeaderOnSave = false,
        .savesBeforeCommands = false,
        .setsCopyMaster = false,
        .tellsCopyFailures = false,
        .emptiesNumberOnDelete = false,
        .enablesDistribute = false,
        .savesAllOnExit = true,
        .fieldsNeedNumber = false,
        .notesTrimmed = false,
        .emptyNotesIsNull = false,
        .storesNotesAtOnce = true,
        .repeatFollowsSubfield = false,
        .tagCheckField = QStringLiteral("MARC"),
        .itemCheckField = QStringLiteral("Item"),
        .deletePlaceholders = {QStringLiteral("Indicators"), QStringLiteral("CATValue"), QStringLiteral("KeyValue")},
        .presetsNewRows = true,
        .captionsValueColumn = true,
        .linksTypedSubfieldsOnly = false,
        .namesLinkFailure = false,
        .alwaysNewAuthoritySearch = false,
        .returnsAfterCrossReference = false,
    };
    return kind;
}

// With these choices a changed note stays a pending edit of its row, except that an emptied one
// becomes Null and is stored at once. repeatFollowsSubfield has a second effect: after linking,
// the row is looked up by MARC, Item and Seg before the saved row number is used.
const EditorKind& EditorKind::easy()
{
    static const EditorKind kind{
        .name = Name::Easy,
        .triesBarcodes = true,
        .joinsDescriptions = true,
        .tellsOpenLoans = true,
        .savesShownBeforeLoad = true,
        .emptiesOnFailedLoad = true,
        .selectsFirstRowOnEnter = true,
        .refusesLoadedPick = false,
        .focusesNumberWithoutPick = true,
        .showsLoadedNodes = false,
        .loadedColumn = QStringLiteral("Description"),
        .savesOnlyStoredRecords = true,
        .dropsEmptyValues = false,
        .callsStockProcedure = false,
        .showsLoadingStep = true,
        .headerFields = {QStringLiteral("PubType"), QStringLiteral("MasterBRN"), QStringLiteral("HyperLink"),
                         QStringLiteral("ReadFrom"), QStringLiteral("ReadTo")},
        .writesHeaderOnSave = true,
        .savesBeforeCommands = true,
        .setsCopyMaster = true,
        .tellsCopyFailures = true,
        .emptiesNumberOnDelete = true,
        .enablesDistribute = true,
        .savesAllOnExit = false,
        .fieldsNeedNumber = true,
        .notesTrimmed = true,
        .emptyNotesIsNull = true,
        .storesNotesAtOnce = false,
        .repeatFollowsSubfield = true,
        .tagCheckField = QStringLiteral("Description"),
        .itemCheckField = QStringLiteral("CATValue"),
        .deletePlaceholders = {QStringLiteral("CATValue"), QStringLiteral("Seg"), QStringLiteral("KeyValue")},
        .presetsNewRows = false,
        .captionsValueColumn = false,
        .linksTypedSubfieldsOnly = true,
        .namesLinkFailure = true,
        .alwaysNewAuthoritySearch = true,
        .returnsAfterCrossReference = true,
    };
    return kind;
}

} // namespace folivar::editors

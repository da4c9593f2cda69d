#pragma once

#include "publication_icons.h"
#include "result_tree.h"

#include "platform/db/database.h"
#include "shared/text_measure.h"

#include <QSqlRecord>

namespace folivar::search {

// What the expansion of a node reads besides the node.
struct ExpansionContext {
    db::Database db;          // the program's database
    db::Database server;      // server mode: the connection of the search procedures
    bool serverMode = false;
    bool sortByShelf = false; // gSortByShelf
    bool showNotes = false;   // GLOBAL.OPACShowNotes
    const TextMeasure* surface = nullptr;
    const PublicationIcons* icons = nullptr;
};

// Adds the details of a node below it, by the first letter of its key: a
// record ("B") its web link, master record, copies with their availability,
// notes and linked authorities under their types; a master record ("C") the
// records that name it; an authority ("A") its works and related terms.
// Children already in the tree are left as they are, so a second expansion
// adds only what is new. A step that cannot read the database shows the
// engine's text and adds nothing; the next step runs. The node is selected
// again at the end.
void ExpandNode(ResultTree& tree, ResultNode* node, const ExpansionContext& context);

// Adds one record below `under` from a catalogue row (BRN, ISBD, ISBDPrefix,
// PubType, Hyperlink, Locn, Collection, Shelf), keyed "B", the BRN and the
// key of `under`; nothing when that key is taken.
void ShowBRN(ResultTree& tree, const QSqlRecord& row, ResultNode* under, const ExpansionContext& context);

// A due date as the copy lines show it: the short date, followed by the time
// of day when the stored value has one.
QString DueDateText(const QVariant& due);

} // namespace folivar::search

#pragma once

#include "publication_icons.h"
#include "result_tree.h"
#include "search_hits.h"

#include "shared/text_measure.h"

#include <QString>

namespace folivar::search {

// What the loading of a result list reads besides its rows.
struct ResultLoading {
    qint16 field = 0;          // the rows' kind: record, authority or member rows
    bool counter = false;      // number the lines (gCounter)
    bool sortByShelf = false;  // the shelf part first (gSortByShelf)
    bool serverMode = false;   // the prompt's text of server mode
    const TextMeasure* surface = nullptr;  // what the lines are fitted to
    const PublicationIcons* icons = nullptr;
};

struct LoadedResults {
    int rows = 0;          // lines added to the tree
    bool failed = false;   // a row could not be shown (the user was told)
};

// Turns the rows of `hits` from its position on into the first level of the
// tree: a record line per record row ("B" and the BRN), an authority line per
// authority row under its type's node ("T" and the type, open), a member line
// per member row ("M" and the number). After every hundredth row, when
// more follow, the user is told how many lines are loaded and asked whether
// to go on; No keeps the lines loaded so far. A row that cannot be
// shown is reported and left out, and the loading goes on. `lastPicture` is
// the picture of the last record row, which a row without a publication type
// takes too; it is kept from one list to the next.
LoadedResults LoadResultRows(ResultTree& tree, SearchHits& hits, const ResultLoading& loading, int& lastPicture);

// The question asked at every hundredth row.
QString TooManyPrompt(bool serverMode, int hitCount, int loadedSoFar);

// "Search Results - N references found".
QString ResultsCaption(int rows);

} // namespace folivar::search

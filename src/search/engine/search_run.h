#pragma once

#include "search_hits.h"

#include "platform/db/database.h"

#include <QString>

namespace folivar::search {

// One request of the search engine.
struct SearchParameters {
    QString term;      // the text as typed
    qint16 field = 0;  // field code
    qint16 binary = 0; // 0 any term, 1 all terms
    qint16 match = 0;  // 0 whole term, 1 start, 2 any part
    QString location;  // "" for every location
    QString pubType;   // "" for every publication type
};

struct SearchRun {
    // False when the request held no term that can match, or names no field
    // that can be searched: then no query ran.
    bool ran = false;
    // The number of terms the search used.
    int tokenCount = 0;
    SearchHits hits;
};

// The most characters of a request's text the engine reads; the search
// windows take 50. What lies beyond is left out, so that no text, however
// long or however many its terms, makes a query the database refuses.
constexpr int kMaxSearchText = 200;

// Cuts the request's text into terms and runs its query: the programs' own
// SQL in file mode (`db` on SQLite), the server's procedures and queries in
// server mode (on `serverConnection`, the search connection of a PostgreSQL
// database). Throws db::DbError when the database refuses the query.
SearchRun RunSearch(const db::Database& db, const db::Database& serverConnection, const SearchParameters& request);

} // namespace folivar::search

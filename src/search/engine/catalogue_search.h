#pragma once

#include "search_hits.h"
#include "search_terms.h"

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace folivar::search {

// A search of the word index: the records whose index rows in the field's
// tags match the terms, every term (allTerms) or any one, of the publication
// type and with a copy at the location when these are given. The rows carry
// BRN, ISBD, ISBDPrefix, HyperLink, PubType, SHELF, LOCN and COLLECTION (the
// record's lowest-numbered copy, at the location when one is given), one per
// record, by description.
struct CatalogueRequest {
    qint16 field = 0;
    bool allTerms = false;
    MatchKind match = MatchKind::WholeTerm;
    QStringList terms;  // cut as the index cuts, at least one
    QString location;   // "" for every location
    QString pubType;    // "" for every type
};

// File mode: the programs' own query on SQLite; rows come a page at a time.
SearchHits SearchCatalogueFile(const db::Database& db, const CatalogueRequest& request);

// Server mode: the server's SearchCAT with the first six terms.
SearchHits SearchCatalogueServer(const db::Database& db, const CatalogueRequest& request);

} // namespace folivar::search

#pragma once

#include "search_hits.h"
#include "search_terms.h"

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace folivar::search {

// A search of the authorities' subfields. For any-part matching every term
// (allTerms) or any one must stand in some subfield of the authority; the
// whole and start matches take the typed text whole against each subfield.
// Rows: ARNType, ARN, ARNValue (the heading) and XRef (a blank), one per
// authority, by heading. Texts compare composed and without regard to the
// case of any letter.
struct AuthorityRequest {
    qint16 field = 9;
    bool allTerms = false;
    MatchKind match = MatchKind::AnyPart;
    QString text;       // the typed text, trimmed
    QStringList terms;  // its terms for any-part matching
};

// File mode, on SQLite.
SearchHits SearchAuthoritiesFile(const db::Database& db, const AuthorityRequest& request);

// Server mode: the server's SearchARN with the match kind, the typed text
// and the first six terms; it finds what the file-mode search finds.
SearchHits SearchAuthoritiesServer(const db::Database& db, const AuthorityRequest& request);

} // namespace folivar::search

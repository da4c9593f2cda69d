#pragma once

#include "search_hits.h"
#include "search_terms.h"

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace folivar::search {

// A search of the ISBN (010) or Dewey number (676) subfields: the records
// with a subfield matching every term (allTerms) or any one, of the
// publication type when one is given. One row per record, by record number,
// with the columns of a catalogue row. ISBNs are compared without their
// hyphens and blanks; letters a-z without regard to case.
struct NumberRequest {
    enum class Kind { Isbn, Dewey } kind = Kind::Isbn;
    bool allTerms = false;
    MatchKind match = MatchKind::WholeTerm;
    QStringList terms;
    QString pubType;  // "" for every type
};

// Either engine: the same selection in each one's own SQL.
SearchHits SearchNumbers(const db::Database& db, const NumberRequest& request);

} // namespace folivar::search

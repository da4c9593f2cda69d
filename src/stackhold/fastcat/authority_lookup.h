#pragma once

#include "platform/db/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace folivar::fastcat {

// One entry of a look-up box: the authority's subfields joined by ", " in
// subfield order, and its ARN.
struct LookupEntry {
    QString text;
    QString arn;
};

// The authorities of a type whose heading begins with the typed text
// ("*" and "?" are wildcards; "%" and "_" match themselves), without regard
// to the letters a-z's case, ordered by heading as the search orders
// headings, then by ARN. One query for the whole list; throws DbError.
std::vector<LookupEntry> lookUpAuthorities(const db::Database& db, const QString& arnType, const QString& typed);

// The authority of a type whose heading equals the text, a-z folded; the
// lowest ARN when several do.
std::optional<QString> authorityWithHeading(const db::Database& db, const QString& arnType, const QString& heading);

} // namespace folivar::fastcat

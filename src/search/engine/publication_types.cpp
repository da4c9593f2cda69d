/*
 * Reads the publication types in code order, passing both columns through TrimNull; an empty table
 * gives an empty list, and database errors reach the caller.
 */
#include "publication_types.h"

#include "platform/db/sql.h"
#include "shared/text_helpers.h"

namespace folivar::search {

std::vector<PublicationType> ReadPublicationTypes(const db::Database& db)
{
    std::vector<PublicationType> types;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT PubType, Description FROM TYPEPUBS ORDER BY PubType")))
        types.push_back({TrimNull(row.value(0)), TrimNull(row.value(1))});
    return types;
}

} // namespace folivar::search

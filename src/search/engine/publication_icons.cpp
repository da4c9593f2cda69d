/*
 * Loads the table of pictures once, then answers lookups from memory; codes are trimmed and
 * capitalised on both sides, so "bk " finds "BK".
 */
#include "publication_icons.h"

#include "record_pictures.h"
#include "search_terms.h"

#include "platform/db/sql.h"

namespace folivar::search {

PublicationIcons::PublicationIcons(const db::Database& db)
{
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT PubType, Icon FROM TYPEPUBS"))) {
        // A null or non-numeric Icon converts to 0 and so falls back to kNoPicture.
        const int picture = row.value(1).toInt();
        byType_.insert(AsciiUpper(row.value(0).toString().trimmed()),
                       picture >= 1 && picture <= kRecordTypePictures ? picture : kNoPicture);
    }
}

int PublicationIcons::pictureOf(const QVariant& pubType) const
{
    return byType_.value(AsciiUpper(pubType.toString().trimmed()), kNoPicture);
}

} // namespace folivar::search

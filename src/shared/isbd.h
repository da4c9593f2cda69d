#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QVariant>

namespace folivar {

// The ISBD description of a record, built from its UNIMARC subfields below
// tag 400 with the punctuation of each area. Reads only; the text is whole,
// its savers cut it. A record without a title proper gives "{BRN}", a title
// proper without a value "{}".
QString BuildISBD(const db::Database& db, const QString& brn);

// A record's description as it is stored.
struct StoredDescription {
    QString isbd;    // cut to 254 characters
    QString prefix;  // the leading article, or an empty (not Null) text
};

// Splits the leading article off a description: the text is the built
// description followed by one blank; its first word is an article when, in
// capitals, it equals a whole word of the list (Null counts as empty).
StoredDescription SplitLeadingArticle(const QString& built, const QVariant& articles);

// Rebuilds PUBS.ISBD and ISBDPrefix of a record: in file mode BuildISBD and
// the article split on GLOBAL.Articles, in server mode the server's ISBD
// procedure, which does the same. Throws DbError.
void UpdateRecordDescription(const db::Database& db, const QString& brn);

// Cuts a text to its first n characters (whole characters, as the server
// counts them).
QString leftCharacters(const QString& text, int n);

} // namespace folivar

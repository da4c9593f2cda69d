#pragma once

#include "platform/db/database.h"
#include "platform/db/sql.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <vector>

namespace folivar {

// The ISBD description of a record, built from its UNIMARC subfields below
// tag 400 with the punctuation of each area. Reads only; the text is whole,
// its savers cut it. A record without a title proper gives "{BRN}", a title
// proper without a value "{}".
QString BuildISBD(const db::Database& db, const QString& brn);

// The same from subfields already read (for writers that reuse one prepared
// statement): isbdSubfieldsSql, with the BRN as its one value, gives the
// rows that readIsbdSubfields turns into the builder's subfields.
struct IsbdSubfield {
    QString tag;
    QString item;
    QString seg;
    QVariant value;
};
const QString& isbdSubfieldsSql();
std::vector<IsbdSubfield> readIsbdSubfields(QSqlQuery& rows);
QString BuildISBD(const QString& brn, std::vector<IsbdSubfield> subfields);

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

// The file-mode work of UpdateRecordDescription with its statements
// prepared once, for writers that rebuild many records.
class DescriptionWriter {
public:
    explicit DescriptionWriter(const db::Database& db);
    void write(const QString& brn);

private:
    db::Statement articles_;
    db::Statement subfields_;
    db::Statement update_;
};

// Cuts a text to its first n characters (whole characters, as the server
// counts them).
QString leftCharacters(const QString& text, int n);

} // namespace folivar

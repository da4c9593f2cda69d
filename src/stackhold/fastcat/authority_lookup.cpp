/*
 * Finds authorities of one type by heading, either by a typed pattern with wildcards or by an
 * exact heading, ignoring the case of a-z. Both searches fold the text in the program and the
 * column in SQL, then combine two conditions: a comparison on the short indexed key to narrow the
 * rows and one on the full heading to decide. The SQL expressions differ by database engine, so
 * they are built by small helpers.
 */
#include "authority_lookup.h"

#include "platform/db/sql.h"

#include <QSqlRecord>

namespace folivar::fastcat {

namespace {

// The headings' index holds the first characters of each heading, a-z in
// capitals; a search compares that key as a range.
constexpr int KeyLength = 100;

// Changes a-z only, so that é stays as it is, in line with the key that the index holds.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

bool isServer(const db::Database& db) { return db.engine() == db::Engine::PostgreSQL; }

// The folded key of a heading column, as the index holds it.
QString headingKey(const db::Database& db, const QString& column)
{
    // This must remain the same expression as the index uses, or the database cannot use that
    // index for the comparison.
    return isServer(db) ? QStringLiteral("folivar_ascii_upper(left(%1::text, %2)) COLLATE \"C\"").arg(column).arg(KeyLength)
                        : QStringLiteral("upper(substr(%1, 1, %2))").arg(column).arg(KeyLength);
}

QString foldedHeading(const db::Database& db, const QString& column)
{
    return isServer(db) ? QStringLiteral("folivar_ascii_upper(%1::text)").arg(column)
                        : QStringLiteral("upper(%1)").arg(column);
}

// The first text after every text that begins with prefix, by code.
QString prefixEnd(const QString& prefix)
{
    // Needs a non-empty prefix whose last character is below 0xFFFF, which the caller checks.
    // SMITH gives SMITI, so the range from SMITH up to but excluding SMITI holds every key
    // beginning with SMITH.
    QString end = prefix;
    end.back() = QChar(end.back().unicode() + 1);
    return end;
}

struct Pattern {
    QString like;     // the LIKE pattern with '\' as its escape, a-z in capitals
    QString literal;  // the characters before the first wildcard
};

// Turns * into % and ? into _, and escapes those SQL characters when typed. From o'b*n come the
// pattern O'B%N% and the literal O'B. The closing % makes each search a prefix search.
Pattern likePattern(const QString& typed)
{
    Pattern p;
    bool wild = false;
    for (const QChar c : asciiUpper(typed)) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            p.like += c == QLatin1Char('*') ? QLatin1Char('%') : QLatin1Char('_');
            wild = true;
            continue;
        }
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p.like += QLatin1Char('\\');
        p.like += c;
        if (!wild)
            p.literal += c;
    }
    p.like += QLatin1Char('%');
    return p;
}

} // namespace

// Returns one entry per authority, its text being the subfield values joined with commas.
std::vector<LookupEntry> lookUpAuthorities(const db::Database& db, const QString& arnType, const QString& typed)
{
    const Pattern pattern = likePattern(typed);
    QVariantList values{arnType};
    QString range;
    const QString literal = pattern.literal.left(KeyLength);
    // Text that starts with a wildcard has no literal, so the search then runs on the LIKE
    // condition alone.
    if (!literal.isEmpty() && literal.back().unicode() != 0xFFFF) {
        range = QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(headingKey(db, QStringLiteral("a.ARNValue")));
        values << literal << prefixEnd(literal);
    }
    // The values must be added in the order of the question marks: type, the two range ends if
    // present, then the pattern.
    values << pattern.like;
    const QString order = isServer(db) ? QStringLiteral("folivar_ascii_lower(a.ARNValue::text) COLLATE \"C\"")
                                       : QStringLiteral("a.ARNValue");
    const QString sql = QStringLiteral(
                            "SELECT a.ARN, m.ARNValue FROM AUTHORITIES a "
                            "LEFT JOIN AUTHORITYMARC m ON m.ARNType = a.ARNType AND m.ARN = a.ARN "
                            "WHERE a.ARNType = ?%1 AND %2 LIKE ? ESCAPE '\\' "
                            "ORDER BY %3, a.ARN, m.Item")
                            .arg(range, foldedHeading(db, QStringLiteral("a.ARNValue")), order);
    std::vector<LookupEntry> entries;
    QStringList parts;
    for (const QSqlRecord& row : db::rows(db, sql, values)) {
        const QString arn = row.value(0).toString();
        // Sorting keeps the rows of one ARN together, so a new ARN closes the entry before it; the
        // last one is closed after the loop.
        if (entries.empty() || entries.back().arn != arn) {
            if (!entries.empty())
                entries.back().text = parts.join(QStringLiteral(", "));
            entries.push_back({QString(), arn});
            parts.clear();
        }
        // The left join yields a null value for an authority without subfields, which is still
        // listed, with empty text.
        if (!row.isNull(1))
            parts << row.value(1).toString();
    }
    if (!entries.empty())
        entries.back().text = parts.join(QStringLiteral(", "));
    return entries;
}

// The first condition compares at most 100 characters; the second tells apart longer headings that
// begin alike. If several authorities share the heading, the lowest ARN is returned.
std::optional<QString> authorityWithHeading(const db::Database& db, const QString& arnType, const QString& heading)
{
    const QString folded = asciiUpper(heading);
    const QVariant arn = db::scalar(
        db,
        QStringLiteral("SELECT min(ARN) FROM AUTHORITIES WHERE ARNType = ? AND %1 = ? AND %2 = ?")
            .arg(headingKey(db, QStringLiteral("ARNValue")), foldedHeading(db, QStringLiteral("ARNValue"))),
        {arnType, folded.left(KeyLength), folded});
    // min() returns a row even when nothing matches, holding null, so null has to be tested as
    // well as a missing result.
    if (arn.isNull() || !arn.isValid())
        return std::nullopt;
    return arn.toString();
}

} // namespace folivar::fastcat

/*
 * Turns a number request into one SQL statement and runs it. Each term becomes a test in the
 * dialect of the database engine, used twice: once to narrow the subfields and once to count how
 * many terms a record meets. Text and bound values are built side by side, so every test must
 * append its values in the order of its question marks.
 */
#include "number_search.h"

#include "record_pages.h"

namespace folivar::search {

namespace {

// The test of one ISBN term, as SQL with its values: both sides without
// hyphens and blanks, letters a-z in capitals.
QString isbnTest(db::Engine engine, MatchKind match, const QString& term, QVariantList& values)
{
    // Only the column is cleaned here. The term is bound as it comes, so it must already be in
    // capitals and free of hyphens and blanks.
    const bool sqlite = engine == db::Engine::SQLite;
    const QString isbn = sqlite ? QStringLiteral("upper(replace(replace(c.CATValue, '-', ''), ' ', ''))")
                                : QStringLiteral("folivar_ascii_upper(replace(replace(c.CATValue::text, '-', ''), ' ', ''))");
    if (match == MatchKind::WholeTerm) {
        values << term;
        return isbn + QStringLiteral(" = ?");
    }
    if (match == MatchKind::StartOfTerm) {
        // The length is bound before the term: "978" gives 3 and "978", testing the first three
        // characters. It has to be counted in characters, as the SQL functions count.
        values << CharacterCount(term) << term;
        return (sqlite ? QStringLiteral("substr(%1, 1, ?) = ?") : QStringLiteral("left(%1, ?) = ?")).arg(isbn);
    }
    // A position search takes the term literally, so "%" and "_" are no wildcards as they would be
    // with LIKE.
    values << term;
    return (sqlite ? QStringLiteral("instr(%1, ?) > 0") : QStringLiteral("strpos(%1, ?) > 0")).arg(isbn);
}

// The test of one Dewey term. In SQLite CATValue compares by NOCASE, which
// folds a-z only, so its index serves the whole and start matches; on the
// server the whole match goes through the index on the value's first 200
// characters.
QString deweyTest(db::Engine engine, MatchKind match, const QString& term, QVariantList& values)
{
    if (engine == db::Engine::SQLite) {
        if (match == MatchKind::WholeTerm) {
            values << term;
            return QStringLiteral("c.CATValue = ?");
        }
        if (match == MatchKind::StartOfTerm) {
            // A prefix becomes a range from the term up to PrefixEnd, which an index can serve
            // where a function on the column could not. The bounds are in small letters because
            // NOCASE folds capitals to those.
            const QString low = AsciiLower(term);
            values << low << PrefixEnd(low);
            return QStringLiteral("(c.CATValue >= ? AND c.CATValue < ?)");
        }
        values << term;
        return QStringLiteral("instr(upper(c.CATValue), ?) > 0");
    }
    const QString folded = QStringLiteral("folivar_ascii_upper(c.CATValue::text)");
    if (match == MatchKind::WholeTerm) {
        // The first comparison narrows through the index but sees only 200 characters and folds
        // more loosely; the second decides on the full value. Hence the term is bound twice.
        values << term << term;
        return QStringLiteral("(left(c.CATValue, 200)::citext = left(?::text, 200)::citext AND %1 = ?)").arg(folded);
    }
    if (match == MatchKind::StartOfTerm) {
        values << CharacterCount(term) << term;
        return QStringLiteral("left(%1, ?) = ?").arg(folded);
    }
    values << term;
    return QStringLiteral("strpos(%1, ?) > 0").arg(folded);
}

QString termTest(const db::Database& db, const NumberRequest& request, const QString& term, QVariantList& values)
{
    return request.kind == NumberRequest::Kind::Isbn ? isbnTest(db.engine(), request.match, term, values)
                                                     : deweyTest(db.engine(), request.match, term, values);
}

} // namespace

SearchHits SearchNumbers(const db::Database& db, const NumberRequest& request)
{
    // Without terms the joined tests would be empty and the SQL invalid, so the answer is an empty
    // result with no query.
    if (request.terms.isEmpty())
        return SearchHits::of({});
    // Values follow the question marks from left to right: tag, narrowing tests, counting tests,
    // threshold, publication type. Moving a part of the SQL means moving its values too.
    QVariantList values;
    values << (request.kind == NumberRequest::Kind::Isbn ? QStringLiteral("010") : QStringLiteral("676"));
    QStringList tests;
    for (const QString& term : request.terms)
        tests << termTest(db, request, term, values);
    // Each term counts 1 if any subfield of the record matches it. With two terms and allTerms the
    // sum must reach 2, so two ISBN subfields matching one term each are enough; otherwise 1
    // suffices.
    QStringList counts;
    for (const QString& term : request.terms)
        counts << QStringLiteral("max(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(termTest(db, request, term, values));
    values << (request.allTerms ? int(request.terms.size()) : 1);
    QString sql = QStringLiteral("SELECT p.BRN, %1 FROM (SELECT c.BRN FROM CAT c WHERE c.MARC = ? AND (%2) "
                                 "GROUP BY c.BRN HAVING %3 >= ?) h JOIN PUBS p ON p.BRN = h.BRN")
                      .arg(OrderKey(db.engine(), QStringLiteral("p.BRN")), tests.join(QStringLiteral(" OR ")),
                           counts.join(QStringLiteral(" + ")));
    const bool sqlite = db.engine() == db::Engine::SQLite;
    if (!request.pubType.isEmpty()) {
        sql += sqlite ? QStringLiteral(" WHERE p.PubType = ?") : QStringLiteral(" WHERE folivar_ascii_upper(p.PubType::text) = ?");
        values << (sqlite ? request.pubType : AsciiUpper(request.pubType));
    }
    return RecordHits(db, sql, values, QString());
}

} // namespace folivar::search

#include "number_search.h"

#include "record_pages.h"

namespace folivar::search {

namespace {

// The test of one term against the subfield, as SQL with its values.
QString termTest(const db::Database& db, const NumberRequest& request, const QString& term, QVariantList& values)
{
    const bool sqlite = db.engine() == db::Engine::SQLite;
    if (request.kind == NumberRequest::Kind::Isbn) {
        const QString isbn = sqlite ? QStringLiteral("upper(replace(replace(c.CATValue, '-', ''), ' ', ''))")
                                    : QStringLiteral("folivar_ascii_upper(replace(replace(c.CATValue::text, '-', ''), ' ', ''))");
        switch (request.match) {
        case MatchKind::WholeTerm:
            values << term;
            return isbn + QStringLiteral(" = ?");
        case MatchKind::StartOfTerm:
            values << CharacterCount(term) << term;
            return (sqlite ? QStringLiteral("substr(%1, 1, ?) = ?") : QStringLiteral("left(%1, ?) = ?")).arg(isbn);
        case MatchKind::AnyPart:
            values << term;
            return (sqlite ? QStringLiteral("instr(%1, ?) > 0") : QStringLiteral("strpos(%1, ?) > 0")).arg(isbn);
        }
    }
    if (sqlite) {
        // CATValue compares by NOCASE, which folds a-z only: its index serves
        // the whole and start matches.
        switch (request.match) {
        case MatchKind::WholeTerm:
            values << term;
            return QStringLiteral("c.CATValue = ?");
        case MatchKind::StartOfTerm: {
            const QString low = AsciiLower(term);
            values << low << PrefixEnd(low);
            return QStringLiteral("(c.CATValue >= ? AND c.CATValue < ?)");
        }
        case MatchKind::AnyPart:
            values << term;
            return QStringLiteral("instr(upper(c.CATValue), ?) > 0");
        }
    }
    const QString folded = QStringLiteral("folivar_ascii_upper(c.CATValue::text)");
    switch (request.match) {
    case MatchKind::WholeTerm:
        values << term << term;
        return QStringLiteral("(left(c.CATValue, 200)::citext = left(?::text, 200)::citext AND %1 = ?)").arg(folded);
    case MatchKind::StartOfTerm:
        values << CharacterCount(term) << term;
        return QStringLiteral("left(%1, ?) = ?").arg(folded);
    case MatchKind::AnyPart:
        break;
    }
    values << term;
    return QStringLiteral("strpos(%1, ?) > 0").arg(folded);
}

} // namespace

SearchHits SearchNumbers(const db::Database& db, const NumberRequest& request)
{
    if (request.terms.isEmpty())
        return SearchHits::of({});
    QVariantList values;
    values << (request.kind == NumberRequest::Kind::Isbn ? QStringLiteral("010") : QStringLiteral("676"));
    QStringList tests;
    for (const QString& term : request.terms)
        tests << termTest(db, request, term, values);
    QStringList counts;
    for (const QString& term : request.terms)
        counts << QStringLiteral("max(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(termTest(db, request, term, values));
    values << (request.allTerms ? int(request.terms.size()) : 1);
    QString sql = QStringLiteral("SELECT p.BRN FROM (SELECT c.BRN FROM CAT c WHERE c.MARC = ? AND (%1) "
                                 "GROUP BY c.BRN HAVING %2 >= ?) h JOIN PUBS p ON p.BRN = h.BRN")
                      .arg(tests.join(QStringLiteral(" OR ")), counts.join(QStringLiteral(" + ")));
    const bool sqlite = db.engine() == db::Engine::SQLite;
    if (!request.pubType.isEmpty()) {
        sql += sqlite ? QStringLiteral(" WHERE p.PubType = ?") : QStringLiteral(" WHERE folivar_ascii_upper(p.PubType::text) = ?");
        values << (sqlite ? request.pubType : AsciiUpper(request.pubType));
    }
    sql += sqlite ? QStringLiteral(" ORDER BY p.BRN") : QStringLiteral(" ORDER BY folivar_ascii_lower(p.BRN::text) COLLATE \"C\"");
    return RecordHits(db, sql, values, QString());
}

} // namespace folivar::search

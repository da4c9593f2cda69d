/*
 * Finds the authorities that match a request, either with a query built here for SQLite or through
 * a procedure on the server. Both searches answer a request with nothing to look for with no hits,
 * before they reach the database. In the file search the query text and its list of values grow
 * side by side, and their order must agree because the placeholders are positional.
 */
#include "authority_search.h"

#include "search_fields.h"

#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "platform/db/text_form.h"

namespace folivar::search {

namespace {

// The authorities whose subfields hold the request, as a query of ARNType
// and ARN.
QString matchingAuthorities(const AuthorityRequest& request, QVariantList& values)
{
    QString sql = QStringLiteral("SELECT m.ARNType, m.ARN FROM AUTHORITYMARC m WHERE ");
    const QString type = authorityType(request.field);
    if (!type.isEmpty()) {
        sql += QStringLiteral("m.ARNType = ? AND ");
        values << type;
    }
    switch (request.match) {
    case MatchKind::WholeTerm:
        // The typed text is folded here, but the terms below are bound as they come, so they must
        // arrive already folded to match folivar_upper.
        values << db::foldedText(request.text);
        return sql + QStringLiteral("folivar_upper(m.ARNValue) = ? GROUP BY m.ARNType, m.ARN");
    case MatchKind::StartOfTerm:
        // Using instr keeps % and _ in the typed text as plain characters, which LIKE would take
        // as wildcards.
        values << db::foldedText(request.text);
        return sql + QStringLiteral("instr(folivar_upper(m.ARNValue), ?) = 1 GROUP BY m.ARNType, m.ARN");
    case MatchKind::AnyPart:
        break;
    }
    const QString test = QStringLiteral("instr(folivar_upper(m.ARNValue), ?) > 0");
    QStringList tests;
    QStringList counts;
    for (const QString& term : request.terms) {
        tests << test;
        values << term;
    }
    // WHERE keeps subfields holding at least one term; HAVING then adds one for each term found
    // anywhere in the authority. The terms are bound in two full rounds, one per clause: for A and
    // B the values run A, B, A, B, 2. With A in one subfield and B in another, the sum is 1 + 1 =
    // 2 and the authority passes; when any term will do, the limit is 1.
    for (const QString& term : request.terms) {
        counts << QStringLiteral("max(%1)").arg(test);
        values << term;
    }
    values << (request.allTerms ? int(request.terms.size()) : 1);
    return sql + QStringLiteral("(%1) GROUP BY m.ARNType, m.ARN HAVING %2 >= ?")
                     .arg(tests.join(QStringLiteral(" OR ")), counts.join(QStringLiteral(" + ")));
}

} // namespace

SearchHits SearchAuthoritiesFile(const db::Database& db, const AuthorityRequest& request)
{
    if (request.match == MatchKind::AnyPart ? request.terms.isEmpty() : request.text.isEmpty())
        return SearchHits::of({});
    QVariantList values;
    // The left join keeps a hit that has no heading row, and type and number settle the order of
    // equal headings.
    const QString sql = QStringLiteral(
                            "SELECT h.ARN, h.ARNType, a.ARNValue, ' ' AS XRef FROM (%1) h "
                            "LEFT JOIN AUTHORITIES a ON a.ARNType = h.ARNType AND a.ARN = h.ARN "
                            "ORDER BY a.ARNValue, h.ARNType, h.ARN")
                            .arg(matchingAuthorities(request, values));
    QSqlQuery& q = db::runKept(db, sql, values);
    return SearchHits(LoadedRows::readAll(q));
}

SearchHits SearchAuthoritiesServer(const db::Database& db, const AuthorityRequest& request)
{
    if (request.match == MatchKind::AnyPart ? request.terms.isEmpty() : request.text.isEmpty())
        return SearchHits::of({});
    // The match kind travels as its number, so the values of MatchKind must agree with what the
    // procedure expects.
    QVariantList arguments{request.allTerms ? 1 : 0, serverTypeArgument(request.field), int(request.match), request.text};
    arguments.append(AuthorityTermSlots(request.terms));
    QSqlQuery& q = db::callKeptProcedure(db, QStringLiteral("SearchARN"), arguments);
    return SearchHits(LoadedRows::readAll(q));
}

} // namespace folivar::search

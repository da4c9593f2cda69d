#include "catalogue_search.h"

#include "record_pages.h"
#include "search_fields.h"

#include "platform/db/procedures.h"
#include "shared/text_helpers.h"

namespace folivar::search {

namespace {

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? NullText() : QVariant(text);
}

// The index rows of one term, as a query for their record numbers.
QString termRecords(const QString& term, MatchKind match, QVariantList& values)
{
    const QString select = QStringLiteral("SELECT DISTINCT BRN FROM SEARCHINDEX WHERE ");
    switch (match) {
    case MatchKind::WholeTerm:
        values << term;
        return select + QStringLiteral("Term = ?");
    case MatchKind::StartOfTerm: {
        values << term;
        const QString end = PrefixEnd(term);
        if (end.isEmpty())
            return select + QStringLiteral("Term >= ?");
        values << end;
        return select + QStringLiteral("Term >= ? AND Term < ?");
    }
    case MatchKind::AnyPart:
        break;
    }
    const QStringList pieces = Trigrams(term);
    if (pieces.isEmpty()) {
        values << term;
        return select + QStringLiteral("Term IN (SELECT Term FROM SEARCHTERMS WHERE instr(Term, ?) > 0)");
    }
    for (const QString& piece : pieces)
        values << piece;
    values << int(pieces.size()) << term;
    return select + QStringLiteral("Term IN (SELECT Term FROM SEARCHTRIGRAMS WHERE Trigram IN (%1) "
                                   "GROUP BY Term HAVING count(*) = ? AND instr(Term, ?) > 0)")
                        .arg(QStringList(pieces.size(), QStringLiteral("?")).join(u','));
}

} // namespace

SearchHits SearchCatalogueFile(const db::Database& db, const CatalogueRequest& request)
{
    const QString block = tagBlock(request.field);
    QVariantList values;
    QStringList parts;
    for (const QString& term : request.terms) {
        QString part = termRecords(term, request.match, values);
        if (!block.isEmpty()) {
            part += QStringLiteral(" AND MARC >= ? AND MARC < ?");
            values << block << PrefixEnd(block);
        }
        parts.append(part);
    }
    QString sql = QStringLiteral("SELECT p.BRN, %1 FROM (%2) h CROSS JOIN PUBS p ON p.BRN = h.BRN WHERE 1 = 1")
                      .arg(OrderKey(db::Engine::SQLite, QStringLiteral("p.ISBD")),
                           parts.join(request.allTerms ? QStringLiteral(" INTERSECT ") : QStringLiteral(" UNION ")));
    if (!request.pubType.isEmpty()) {
        sql += QStringLiteral(" AND p.PubType = ?");
        values << request.pubType;
    }
    if (!request.location.isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM STOCK s WHERE s.BRN = p.BRN AND s.Locn = ?)");
        values << request.location;
    }
    return RecordHits(db, sql, values, request.location);
}

SearchHits SearchCatalogueServer(const db::Database& db, const CatalogueRequest& request)
{
    QVariantList arguments{textOrNull(request.pubType), textOrNull(request.location), request.allTerms ? 1 : 0,
                           serverTagPattern(request.field)};
    arguments.append(CatalogueTermSlots(request.terms, request.match));
    QSqlQuery q = db::callProcedure(db, QStringLiteral("SearchCAT"), arguments);
    return SearchHits(LoadedRows::readAll(q));
}

} // namespace folivar::search

#include "catalogue_search.h"

#include "record_pages.h"
#include "search_fields.h"

#include "platform/db/db_error.h"
#include "platform/db/procedures.h"
#include "shared/text_helpers.h"

#include <QSqlError>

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

// The server's rows: the first page as the procedure gives it (with the copy
// columns), the later pages read by record number as they are reached.
class ServerHits final : public HitPages {
public:
    ServerHits(LoadedRows firstPage, RecordPages records) : firstPage_(std::move(firstPage)), records_(std::move(records)) {}

    int count() const override { return records_.count(); }
    std::vector<QSqlRecord> fetch(int first, int count) override
    {
        std::vector<QSqlRecord> page = firstPage_.fetch(first, count);
        const int loaded = int(page.size());
        if (loaded < count)
            for (QSqlRecord& row : records_.fetch(first + loaded, count - loaded))
                page.push_back(std::move(row));
        return page;
    }

private:
    LoadedRows firstPage_;
    RecordPages records_;
};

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
    // The description and number compare as NOCASE (their declared
    // collation), a Null description first; the index of PUBS on both
    // serves the join and the order without reading the records' rows.
    QString sql = QStringLiteral("SELECT p.BRN FROM (%1) h CROSS JOIN PUBS p ON p.BRN = h.BRN WHERE 1 = 1")
                      .arg(parts.join(request.allTerms ? QStringLiteral(" INTERSECT ") : QStringLiteral(" UNION ")));
    if (!request.pubType.isEmpty()) {
        sql += QStringLiteral(" AND p.PubType = ?");
        values << request.pubType;
    }
    if (!request.location.isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM STOCK s WHERE s.BRN = p.BRN AND s.Locn = ?)");
        values << request.location;
    }
    sql += QStringLiteral(" ORDER BY p.ISBD, p.BRN");
    return OrderedRecordHits(db, sql, values, request.location);
}

SearchHits SearchCatalogueServer(const db::Database& db, const CatalogueRequest& request)
{
    QVariantList arguments{textOrNull(request.pubType), textOrNull(request.location), request.allTerms ? 1 : 0,
                           serverTagPattern(request.field)};
    arguments.append(CatalogueTermSlots(request.terms, request.match));
    QSqlQuery q = db::callProcedure(db, QStringLiteral("SearchCAT"), arguments);
    std::vector<QSqlRecord> firstPage;
    QStringList brns;
    while (q.next()) {
        if (firstPage.size() < std::size_t(SearchHits::kPageSize))
            firstPage.push_back(q.record());
        brns.append(q.value(0).toString());
    }
    if (q.lastError().isValid())
        throw db::DbError(db::ErrorClass::Other, q.lastError().text());
    return SearchHits(std::make_shared<ServerHits>(LoadedRows(std::move(firstPage)),
                                                   RecordPages(db, std::move(brns), request.location)));
}

} // namespace folivar::search

#include "catalogue_search.h"

#include "record_pages.h"
#include "search_fields.h"
#include "search_terms.h"

#include "platform/db/db_error.h"
#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "shared/text_helpers.h"

#include <QSet>
#include <QSqlError>

#include <optional>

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

// A list of texts as a PostgreSQL array value, every element quoted.
QString arrayValue(const QStringList& texts)
{
    QStringList quoted;
    quoted.reserve(texts.size());
    for (QString text : texts)
        quoted.append(u'"' + text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"');
    return u'{' + quoted.join(u',') + u'}';
}

// The records of a list of numbers in the search's order (by description,
// then number), as the server orders them. A record deleted since the
// search keeps a place at the end with its number alone, so that the hits
// keep their count.
QStringList orderedOnServer(const db::Database& db, const QStringList& brns)
{
    QStringList ordered;
    ordered.reserve(brns.size());
    QSet<QString> found;
    QSqlQuery& q = db::runKept(db, QStringLiteral("SELECT BRN FROM folivar_records_in_order(?::text[])"), {arrayValue(brns)});
    while (q.next()) {
        ordered.append(q.value(0).toString());
        found.insert(AsciiUpper(ordered.back()));
    }
    if (q.lastError().isValid())
        throw db::DbError(db::ErrorClass::Other, q.lastError().text());
    for (const QString& brn : brns)
        if (!found.contains(AsciiUpper(brn)))
            ordered.append(brn);
    return ordered;
}

// The server's rows: the first page as the procedure gives it (with the copy
// columns); the later hits, which it gives in no fixed order, are put in
// order on the server when the first of them is reached, then read a page at
// a time by record number.
class ServerHits final : public HitPages {
public:
    ServerHits(db::Database db, LoadedRows firstPage, QStringList later, QString location)
        : db_(std::move(db)), firstPage_(std::move(firstPage)), later_(std::move(later)), location_(std::move(location))
    {
    }

    int count() const override { return firstPage_.count() + int(later_.size()); }
    std::vector<QSqlRecord> fetch(int first, int count) override
    {
        std::vector<QSqlRecord> page = firstPage_.fetch(first, count);
        const int loaded = int(page.size());
        if (loaded < count && !later_.isEmpty())
            for (QSqlRecord& row : laterPages().fetch(first + loaded - firstPage_.count(), count - loaded))
                page.push_back(std::move(row));
        return page;
    }

private:
    RecordPages& laterPages()
    {
        if (!laterPages_)
            laterPages_.emplace(db_, orderedOnServer(db_, later_), location_);
        return *laterPages_;
    }

    db::Database db_;
    LoadedRows firstPage_;
    QStringList later_;
    QString location_;
    std::optional<RecordPages> laterPages_;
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
    QSqlQuery& q = db::callKeptProcedure(db, QStringLiteral("SearchCAT"), arguments);
    std::vector<QSqlRecord> firstPage;
    QStringList later;
    while (q.next()) {
        if (firstPage.size() < std::size_t(SearchHits::kPageSize))
            firstPage.push_back(q.record());
        else
            later.append(q.value(0).toString());
    }
    if (q.lastError().isValid())
        throw db::DbError(db::ErrorClass::Other, q.lastError().text());
    return SearchHits(
        std::make_shared<ServerHits>(db, LoadedRows(std::move(firstPage)), std::move(later), request.location));
}

} // namespace folivar::search

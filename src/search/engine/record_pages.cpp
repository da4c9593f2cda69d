/*
 * Serves the catalogue rows of a search result a page at a time, remembering the record numbers
 * rather than the rows. RecordHits and OrderedRecordHits run the search once, hand its numbers to
 * a RecordPages and wrap that in SearchHits; fetch then looks up one slice of the numbers with a
 * query of its own. The order of a result is therefore fixed by the number list, not by the page
 * queries. The SQL exists in a SQLite and a PostgreSQL form, which have to give the same columns
 * in the same order.
 */
#include "record_pages.h"

#include "search_terms.h"

#include "platform/db/sql.h"

#include <QHash>
#include <QSqlField>

#include <algorithm>

namespace folivar::search {

namespace {

// The catalogue rows of the records up to their WHERE: each record with its
// lowest-numbered copy, at the location bound first when `atLocation`.
QString catalogueRows(db::Engine engine, bool atLocation)
{
    // The LEFT JOIN keeps a record without a matching copy, with SHELF, LOCN and COLLECTION Null.
    // The location's placeholder stands inside the join, ahead of the WHERE, so its value has to
    // be bound before the others.
    if (engine == db::Engine::SQLite)
        return QStringLiteral(
                   "SELECT p.BRN, p.ISBD, p.ISBDPrefix, p.HyperLink, p.PubType, s.Shelf AS SHELF, s.Locn AS LOCN, "
                   "s.Collection AS COLLECTION FROM PUBS p LEFT JOIN STOCK s ON s.AccNo = "
                   "(SELECT x.AccNo FROM STOCK x WHERE x.BRN = p.BRN%1 ORDER BY x.AccNo LIMIT 1) WHERE ")
            .arg(atLocation ? QStringLiteral(" AND x.Locn = ?") : QString());
    // LATERAL lets the inner SELECT refer to p and run for each record. The C collation limits
    // case folding to ASCII letters and orders the copies by code, whatever the database's locale.
    return QStringLiteral(
               "SELECT p.BRN, p.ISBD, p.ISBDPrefix, p.HyperLink, p.PubType, c.Shelf AS SHELF, c.Locn AS LOCN, "
               "c.Collection AS COLLECTION FROM PUBS p LEFT JOIN LATERAL (SELECT s.Shelf, s.Locn, s.Collection "
               "FROM STOCK s WHERE upper(s.BRN::text COLLATE \"C\") = upper(p.BRN::text COLLATE \"C\")%1 "
               "ORDER BY lower(s.AccNo::text COLLATE \"C\") LIMIT 1) c ON true WHERE ")
        .arg(atLocation ? QStringLiteral(" AND folivar_ascii_upper(s.Locn::text) = ?") : QString());
}

} // namespace

RecordPages::RecordPages(db::Database db, QStringList brns, QString location)
    : db_(std::move(db)), brns_(std::move(brns)), location_(std::move(location))
{
}

std::vector<QSqlRecord> RecordPages::fetch(int first, int count)
{
    // mid stops at the end of the list, so the last page may be short and a start past the end
    // gives nothing. Without the early return the query would contain IN (), which PostgreSQL
    // rejects.
    const QStringList wanted = brns_.mid(first, count);
    if (wanted.isEmpty())
        return {};
    QVariantList values;
    // The PostgreSQL form compares the location in upper case, so the bound value is folded to
    // match.
    if (!location_.isEmpty())
        values.append(db_.engine() == db::Engine::SQLite ? location_ : AsciiUpper(location_));
    for (const QString& brn : wanted)
        values.append(brn);
    QHash<QString, QSqlRecord> byNumber;
    // Three numbers give "p.BRN IN (?,?,?)".
    const QString sql = catalogueRows(db_.engine(), !location_.isEmpty())
        + QStringLiteral("p.BRN IN (%1)").arg(QStringList(wanted.size(), QStringLiteral("?")).join(u','));
    // IN promises no row order, so the rows are hashed by folded number and then picked out in the
    // order of `wanted`.
    for (const QSqlRecord& row : db::keptRows(db_, sql, values))
        byNumber.insert(AsciiUpper(row.value(0).toString()), row);
    // A record deleted since the search keeps its place with its number
    // alone, so that the other hits keep theirs.
    std::vector<QSqlRecord> page;
    for (const QString& brn : wanted) {
        const auto found = byNumber.constFind(AsciiUpper(brn));
        if (found != byNumber.constEnd()) {
            page.push_back(*found);
            continue;
        }
        QSqlRecord gone;
        for (const char* column : {"BRN", "ISBD", "ISBDPrefix", "HyperLink", "PubType", "SHELF", "LOCN", "COLLECTION"})
            gone.append(QSqlField(QString::fromLatin1(column), QMetaType::fromType<QString>()));
        gone.setValue(0, brn);
        page.push_back(gone);
    }
    return page;
}

SearchHits RecordHits(const db::Database& db, const QString& sql, const QVariantList& values, const QString& location)
{
    struct Hit {
        QString brn;
        bool noKey;
        QByteArray key;
    };
    std::vector<Hit> hits;
    QSqlQuery q = db::exec(db, sql, values);
    while (q.next()) {
        const QVariant key = q.value(1);
        // A Null key and an empty one both end up as an empty byte array; noKey keeps them apart
        // for the sort.
        hits.push_back({q.value(0).toString(), key.isNull(), key.toByteArray()});
    }
    q.finish();
    // Null comes first, then the empty key, then "ab" before "b"; equal keys are settled by the
    // number without regard to case.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.noKey != b.noKey)
            return a.noKey;
        if (a.key != b.key)
            return a.key < b.key;
        return AsciiLower(a.brn) < AsciiLower(b.brn);
    });
    QStringList brns;
    brns.reserve(qsizetype(hits.size()));
    for (const Hit& hit : hits)
        brns.append(hit.brn);
    return SearchHits(std::make_shared<RecordPages>(db, std::move(brns), location));
}

SearchHits OrderedRecordHits(const db::Database& db, const QString& sql, const QVariantList& values, const QString& location)
{
    // Nothing is sorted or merged here: a number the query gives twice is listed twice.
    QStringList brns;
    QSqlQuery& q = db::runKept(db, sql, values);
    while (q.next())
        brns.append(q.value(0).toString());
    return SearchHits(std::make_shared<RecordPages>(db, std::move(brns), location));
}

QString OrderKey(db::Engine engine, const QString& column)
{
    // As bytes, the keys can be compared in RecordHits with no collation involved.
    if (engine == db::Engine::SQLite)
        return QStringLiteral("CAST(lower(%1) AS BLOB)").arg(column);
    return QStringLiteral("convert_to(folivar_ascii_lower(%1::text), 'UTF8')").arg(column);
}

QString TextOrder(db::Engine engine, const QString& column)
{
    // For a bare column SQLite sorts by the collation the column was declared with.
    if (engine == db::Engine::SQLite)
        return column;
    return QStringLiteral("folivar_ascii_lower(%1::text) COLLATE \"C\"").arg(column);
}

QString RecordRowsQuery(db::Engine engine, const QString& where)
{
    // `where` is inserted without brackets and must not be empty. arg works on the ORDER BY
    // literal alone, so a percent sign in `where` stays untouched. SQLite sorts Null first by
    // default and PostgreSQL last, hence the added NULLS FIRST.
    return catalogueRows(engine, false) + where
        + QStringLiteral(" ORDER BY %1%2, %3")
              .arg(TextOrder(engine, QStringLiteral("p.ISBD")),
                   engine == db::Engine::SQLite ? QString() : QStringLiteral(" NULLS FIRST"),
                   TextOrder(engine, QStringLiteral("p.BRN")));
}

} // namespace folivar::search

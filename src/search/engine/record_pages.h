#pragma once

#include "search_hits.h"

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace folivar::search {

// The catalogue rows of a list of records, in the list's order, a page at a
// time: BRN, ISBD, ISBDPrefix, HyperLink, PubType, and SHELF, LOCN and
// COLLECTION of the record's lowest-numbered copy (at `location` when one is
// given; empty when there is none).
class RecordPages final : public HitPages {
public:
    RecordPages(db::Database db, QStringList brns, QString location);

    int count() const override { return int(brns_.size()); }
    std::vector<QSqlRecord> fetch(int first, int count) override;

private:
    db::Database db_;
    QStringList brns_;
    QString location_;
};

// Reads the records a query selects, as their number and the key they are
// ordered by (OrderKey of their description or their number), orders them
// (Null first, the number after the key) and gives their rows a page at a
// time. Ordering here is cheaper than a sort in SQL.
SearchHits RecordHits(const db::Database& db, const QString& sql, const QVariantList& values, const QString& location);

// Gives the rows of the records a query selects, in the query's own order
// (the record number its first column), a page at a time.
SearchHits OrderedRecordHits(const db::Database& db, const QString& sql, const QVariantList& values, const QString& location);

// The order key of a text column as bytes that compare as both engines
// order text: letters A-Z lowered (SQLite's NOCASE), then by code (UTF-8).
QString OrderKey(db::Engine engine, const QString& column);

// A query of catalogue rows (BRN, ISBD, ISBDPrefix, HyperLink, PubType, SHELF,
// LOCN, COLLECTION of the lowest-numbered copy) of the records `where` selects
// (a condition on PUBS p), by description, in the engine's own SQL.
QString RecordRowsQuery(db::Engine engine, const QString& where);

// An ORDER BY term for a text column that sorts the same in both engines:
// letters a-z without regard to case, everything else by code.
QString TextOrder(db::Engine engine, const QString& column);

} // namespace folivar::search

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

// Reads the record numbers of a query that returns them in the order they
// are to be shown, and gives their rows a page at a time.
SearchHits RecordHits(const db::Database& db, const QString& sql, const QVariantList& values, const QString& location);

// A query of catalogue rows (BRN, ISBD, ISBDPrefix, HyperLink, PubType, SHELF,
// LOCN, COLLECTION of the lowest-numbered copy) of the records `where` selects
// (a condition on PUBS p), by description, in the engine's own SQL.
QString RecordRowsQuery(db::Engine engine, const QString& where);

// An ORDER BY term for a text column that sorts the same in both engines:
// letters a-z without regard to case, everything else by code.
QString TextOrder(db::Engine engine, const QString& column);

} // namespace folivar::search

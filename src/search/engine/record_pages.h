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

} // namespace folivar::search

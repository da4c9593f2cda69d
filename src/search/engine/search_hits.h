#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <memory>
#include <vector>

namespace folivar::search {

// Where the rows of a search come from, a page at a time.
class HitPages {
public:
    virtual ~HitPages() = default;
    // The number of hits.
    virtual int count() const = 0;
    // The rows first to first + count - 1 (fewer at the end). Throws
    // db::DbError when the database cannot give them.
    virtual std::vector<QSqlRecord> fetch(int first, int count) = 0;
};

// Rows read once and kept: column names once, values per row.
class LoadedRows final : public HitPages {
public:
    LoadedRows() = default;
    explicit LoadedRows(std::vector<QSqlRecord> rows);
    // Reads every row of the query, which is then at its end.
    static std::shared_ptr<LoadedRows> readAll(QSqlQuery& query);

    int count() const override { return int(values_.size()); }
    std::vector<QSqlRecord> fetch(int first, int count) override;

private:
    QSqlRecord columns_;
    std::vector<QVariantList> values_;
};

// The hits of one search, read like a result set: a position that moves
// forward from the first hit to the end, and may be moved back to the first
// hit to show the same hits again. Rows come from their pages as the
// position reaches them and are kept once read.
class SearchHits {
public:
    static constexpr int kPageSize = 100;

    SearchHits() = default;  // closed: no hits
    explicit SearchHits(std::shared_ptr<HitPages> pages);
    static SearchHits of(std::vector<QSqlRecord> rows);

    bool isOpen() const { return pages_ != nullptr; }
    int count() const;
    bool atEnd() const;
    // The row at the position. Throws db::DbError when it cannot be read.
    QSqlRecord current();
    void next();
    void moveFirst() { position_ = 0; }
    void close();

private:
    std::shared_ptr<HitPages> pages_;
    std::vector<QSqlRecord> loaded_;
    int position_ = 0;
};

} // namespace folivar::search

/*
 * Holds the hits of a search and hands them out row by row. LoadedRows keeps a whole result in
 * memory, while SearchHits moves a position over any source of pages, fetches as the position gets
 * there and keeps what it read, so going back to the first hit fetches nothing again. Failures are
 * thrown as db::DbError.
 */
#include "search_hits.h"

#include "platform/db/db_error.h"

#include <QSqlError>

#include <algorithm>

namespace folivar::search {

LoadedRows::LoadedRows(std::vector<QSqlRecord> rows)
{
    if (rows.empty())
        return;
    // The first row's columns stand for all rows; fetch reads one value for each of them, so every
    // row needs at least as many.
    columns_ = rows.front();
    values_.reserve(rows.size());
    for (const QSqlRecord& row : rows) {
        QVariantList values;
        values.reserve(row.count());
        for (int i = 0; i < row.count(); ++i)
            values.append(row.value(i));
        values_.push_back(std::move(values));
    }
}

std::shared_ptr<LoadedRows> LoadedRows::readAll(QSqlQuery& query)
{
    auto loaded = std::make_shared<LoadedRows>();
    loaded->columns_ = query.record();
    const int width = loaded->columns_.count();
    while (query.next()) {
        QVariantList values;
        values.reserve(width);
        for (int i = 0; i < width; ++i)
            values.append(query.value(i));
        loaded->values_.push_back(std::move(values));
    }
    // next() returns false at the end and on an error alike; without this test a broken read would
    // pass for a shorter result.
    if (query.lastError().isValid())
        throw db::DbError(db::ErrorClass::Other, query.lastError().text());
    return loaded;
}

std::vector<QSqlRecord> LoadedRows::fetch(int first, int count)
{
    std::vector<QSqlRecord> page;
    // With 250 rows, a page of 100 from row 200 ends at 250 and holds 50 rows; a start past the
    // end gives an empty page.
    const int end = std::min(first + count, int(values_.size()));
    for (int i = first; i < end; ++i) {
        QSqlRecord row = columns_;
        for (int c = 0; c < row.count(); ++c)
            row.setValue(c, values_[std::size_t(i)][c]);
        page.push_back(row);
    }
    return page;
}

SearchHits::SearchHits(std::shared_ptr<HitPages> pages) : pages_(std::move(pages)) {}

SearchHits SearchHits::of(std::vector<QSqlRecord> rows)
{
    return SearchHits(std::make_shared<LoadedRows>(std::move(rows)));
}

int SearchHits::count() const
{
    // A closed object counts no hits, so current() throws before it would touch the null pages_.
    return pages_ ? pages_->count() : 0;
}

bool SearchHits::atEnd() const
{
    return position_ >= count();
}

QSqlRecord SearchHits::current()
{
    if (atEnd())
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("There is no current row."));
    // Pages are added in order, so a row's place in loaded_ is its hit number. If the position was
    // moved to 250 before any read, three pages are fetched, from 0, 100 and 200.
    while (int(loaded_.size()) <= position_) {
        std::vector<QSqlRecord> page = pages_->fetch(int(loaded_.size()), kPageSize);
        // The count promised this row, but the source gave nothing; going on would ask for the
        // same page forever.
        if (page.empty())
            throw db::DbError(db::ErrorClass::Other, QStringLiteral("The row is no longer there."));
        loaded_.insert(loaded_.end(), page.begin(), page.end());
    }
    return loaded_[std::size_t(position_)];
}

void SearchHits::next()
{
    if (!atEnd())
        ++position_;
}

void SearchHits::close()
{
    pages_.reset();
    loaded_.clear();
    position_ = 0;
}

} // namespace folivar::search

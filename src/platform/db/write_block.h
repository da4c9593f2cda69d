#pragma once

#include "sql.h"

#include <QElapsedTimer>

#include <optional>

namespace folivar::db {

// A transaction that a bulk writer keeps open across many items, so that a
// commit serves many of them; the writer ends it when it is full: a
// thousand items or a quarter of a second, so that the library is never
// locked for long and the window system gets its turn between blocks.
class WriteBlock {
public:
    explicit WriteBlock(const Database& db) : db_(db) {}

    // Opens a block when none is open.
    void open()
    {
        if (transaction_)
            return;
        transaction_.emplace(db_);
        items_ = 0;
        clock_.start();
    }
    bool isOpen() const { return transaction_.has_value(); }
    void added(qsizetype items = 1) { items_ += items; }
    bool full() const { return items_ >= kMostItems || clock_.elapsed() >= kMostMilliseconds; }

    void commit()
    {
        if (transaction_)
            transaction_->commit();
        transaction_.reset();
    }
    void rollback() { transaction_.reset(); }

private:
    static constexpr int kMostItems = 1000;
    static constexpr qint64 kMostMilliseconds = 250;

    Database db_;
    std::optional<Transaction> transaction_;
    qsizetype items_ = 0;
    QElapsedTimer clock_;
};

} // namespace folivar::db

#pragma once

#include "database.h"

#include <QString>

namespace folivar::db {

// The next-number counters of the GLOBAL row.
enum class Counter { NextBRN, NextARN, NextAccNo, NextMemberNo, NextRecpNo };

QString counterColumn(Counter counter);

// What an empty (Null) counter means to its caller.
enum class EmptyCounter { Fails, CountsAsZero };

// Takes the next number of a counter: the value before the increment, which
// moves on by one. Runs in its own short transaction, or inside the caller's
// open transaction on the same connection. Two connections never get the same
// number. A missing GLOBAL row throws DbError; so does an empty counter unless
// the caller counts it as 0 (then 0 is taken and the counter moves on to 1).
qint64 takeNextNumber(const Database& db, Counter counter, EmptyCounter empty = EmptyCounter::Fails);

// Numbers of one counter taken one after another inside the caller's open
// transaction, for bulk writers that take many: the counter is read once,
// the numbers are counted here and store() writes the counter once, before
// the caller commits. The counter's row is held from the first number to the
// transaction's end, as it is once a number is taken the usual way, so no
// other connection gets the same numbers. After a rollback, forget() makes
// the next number read the counter again.
class NumberRun {
public:
    NumberRun(const Database& db, Counter counter) : db_(db), counter_(counter) {}

    // Throws DbError for a missing GLOBAL row or an empty counter; a failure
    // leaves the transaction for the caller to roll back.
    qint64 take();
    void store();
    void forget() { read_ = false; }

private:
    Database db_;
    Counter counter_;
    bool read_ = false;
    qint64 next_ = 0;
};

// The same for the document number series of one account transaction type.
qint64 takeNextDocNumber(const Database& db, const QString& trxType);

} // namespace folivar::db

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

// The same inside the caller's open transaction, without a savepoint of its
// own: a failure leaves that transaction for the caller to roll back. For
// bulk writers that take many numbers in one transaction, where a savepoint
// a number would cost more than the number.
qint64 takeNextNumberInTransaction(const Database& db, Counter counter);

// The same for the document number series of one account transaction type.
qint64 takeNextDocNumber(const Database& db, const QString& trxType);

} // namespace folivar::db

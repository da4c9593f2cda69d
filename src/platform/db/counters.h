#pragma once

#include "database.h"

#include <QString>

namespace folivar::db {

// The next-number counters of the GLOBAL row.
enum class Counter { NextBRN, NextARN, NextAccNo, NextMemberNo, NextRecpNo };

QString counterColumn(Counter counter);

// Takes the next number of a counter: the value before the increment, which
// moves on by one. Runs in its own short transaction, or inside the caller's
// open transaction on the same connection. Two connections never get the same
// number. A missing GLOBAL row or an empty counter throws DbError.
qint64 takeNextNumber(const Database& db, Counter counter);

// The same for the document number series of one account transaction type.
qint64 takeNextDocNumber(const Database& db, const QString& trxType);

} // namespace folivar::db

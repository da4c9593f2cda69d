#pragma once

#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace folivar::loanhall {

// A member's fines without a receipt: every ISSUES column, PUBS.ISBD and
// FineLeft (what stays outstanding once the amount marked paid is paid), the
// loans with a fine (negative ones too) whose FineReceiptNo is empty, oldest
// loan row first. A loan whose title has no PUBS row is not listed. One bound
// value: the member number.
QString UnpaidFinesStatement();

std::vector<QSqlRecord> UnpaidFines(const db::Database& db, const QString& memberNo);

// What the listed fines come to, and what the member pays of them (an empty
// FinePaid adds nothing).
struct FineTotals {
    Money due;
    Money paid;
};

FineTotals AddUpFines(const std::vector<std::pair<QVariant, QVariant>>& dueAndPaid);
FineTotals AddUpFines(const std::vector<QSqlRecord>& fines);

// A receipt taken for the member's marked fines.
struct FineReceipt {
    FineTotals totals;             // over every listed fine
    std::optional<qint64> number;  // none when nothing is paid: no receipt
    Money waived;                  // the unpaid remainder of the fines it closed
};

// Closes the member's marked fines (FinePaid not empty) under a new receipt.
// When they pay nothing (all listed, and marked with 0, add up to 0) nothing
// is taken or written. Otherwise the receipt number (NextRecpNo) and the
// "CASH" document number are taken first, each used up whatever follows; then
// in one transaction each marked loan gets the receipt number, the date paid
// and FineOutstanding = FineDue - FinePaid, and the member's account gets a
// "CASH" posting of minus the paid total and a "WAIV" posting of minus the
// remainder of the closed fines, both under that document number and
// described by the receipt number. Unmarked fines stay as they are. A failure
// throws db::DbError and leaves no loan marked and nothing posted.
FineReceipt TakeFineReceipt(const db::Database& db, const QString& memberNo);

} // namespace folivar::loanhall

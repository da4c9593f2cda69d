#pragma once

#include "menu_reports.h"

#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace folivar::shell {

// The library's current stock-take date: StockTakeDate of the first row of
// WORKINGDAYS; an invalid date when there is no row or no date. Throws DbError.
QDate currentStockTakeDate(const db::Database& db);

// A date as the stock entries name it to the user: "1990 Jan 01".
QString stockTakeDateText(const QDate& date);

// Brings the copies' stock-take dates up to date in one transaction: every
// copy without one gets 1 January 1990, and with `openLoansToo` every copy
// on an open loan gets `stockTake`. Throws DbError; then nothing changed.
void UpdateStockTakeDates(const db::Database& db, const QDate& stockTake, bool openLoansToo);

// The steps of a stock entry before its report: the stock-take date is read,
// the user is told that the dates will be updated and, for AskForLoans, asked
// whether copies on loan get the stock-take date; then the dates are updated.
// A missing stock-take date or a failure is told in a box, and then nothing
// is updated and the report does not run (nullopt). Otherwise the stock-take
// date the report's formula names.
std::optional<QDate> PrepareStockTakeDates(const db::Database& db, StockTakeUpdate update);

} // namespace folivar::shell

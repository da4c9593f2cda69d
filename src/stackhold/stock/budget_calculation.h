#pragma once

#include "platform/db/database.h"

#include <QDate>

namespace folivar::stock {

// The starts of the two budget periods: the previous period runs up to the
// day before the current start, the current one has no end.
struct BudgetPeriods {
    QDate previousStart;
    QDate currentStart;
};

// The starts WORKINGDAYS gives (PreviousBudget, CurrentBudget), or a year
// before today and today where it has none. Throws DbError, also when
// WORKINGDAYS has no row.
BudgetPeriods readBudgetPeriods(const db::Database& db);

// Calculates the spend of every budget: removes the empty budgets, adds a row
// for every publication type with every location and for every pair that
// copies carry, then writes each row's spend in the two periods (the prices of
// its type's copies at its location by their StockDate, exact to the cent;
// 0 when the period has no such copy). The sums are read first; the rest is
// one transaction, so a failure (thrown as DbError) leaves every row as it
// was. Tells its steps on the busy indicator.
void CalculateBudgets(const db::Database& db, const BudgetPeriods& periods);

} // namespace folivar::stock

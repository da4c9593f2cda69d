/*
 * Works out what was spent per publication type and location from the prices of the copies, and
 * stores it in BUDGETS. readBudgetPeriods proposes the period starts, and the caller passes the
 * ones to use to CalculateBudgets. That reads the sums of both periods into hashes keyed by
 * case-folded type and location, then in one transaction clears out empty rows, adds missing pairs
 * and looks up every remaining row in the hashes.
 */
#include "budget_calculation.h"

#include "platform/clock/clock.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QHash>

namespace folivar::stock {

namespace {

// Type and location as the database compares them: without regard to case.
using PairKey = QPair<QString, QString>;

PairKey pairKey(const QVariant& pubType, const QVariant& locn)
{
    return {TrimNull(pubType).toCaseFolded(), TrimNull(locn).toCaseFolded()};
}

// The spend per pair over copies dated from `from` on and, when `until` is
// valid, before it. A pair whose copies there have no price maps to Null.
QHash<PairKey, QVariant> spendByPair(const db::Database& db, const QDate& from, const QDate& until)
{
    QString sql = QStringLiteral("SELECT PUBS.PubType, STOCK.Locn, SUM(STOCK.Price) AS SumOfPrice "
                                 "FROM STOCK INNER JOIN PUBS ON STOCK.BRN = PUBS.BRN WHERE STOCK.StockDate >= ?");
    // Bound as days: a stored day with or without a time of day compares
    // from midnight on, in either engine.
    QVariantList values{from};
    if (until.isValid()) {
        sql += QStringLiteral(" AND STOCK.StockDate < ?");
        values.append(until);
    }
    sql += QStringLiteral(" GROUP BY PUBS.PubType, STOCK.Locn");
    QHash<PairKey, QVariant> spend;
    for (const QSqlRecord& row : db::rows(db, sql, values)) {
        const QVariant sum = row.value(2);
        spend.insert(pairKey(row.value(0), row.value(1)),
                     sum.isNull() ? QVariant() : QVariant::fromValue(Money::fromVariant(sum)));
    }
    return spend;
}

QVariant spendOf(const QHash<PairKey, QVariant>& spend, const PairKey& key)
{
    // A pair with no copies in the period is missing from the hash and counts as 0, while a pair
    // whose copies have no price is present and stays Null.
    return spend.value(key, QVariant::fromValue(Money::fromUnits(0)));
}

} // namespace

BudgetPeriods readBudgetPeriods(const db::Database& db)
{
    const std::vector<QSqlRecord> rows =
        db::rows(db, QStringLiteral("SELECT PreviousBudget, CurrentBudget FROM WORKINGDAYS"));
    if (rows.empty())
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The table WORKINGDAYS has no row."));
    const QDate today = clock().today();
    const QDate previous = db::readDate(rows.front().value(0));
    const QDate current = db::readDate(rows.front().value(1));
    // Each start falls back on its own, so a stored previous start is kept even when the current
    // one is missing.
    return {previous.isValid() ? previous : today.addYears(-1), current.isValid() ? current : today};
}

void CalculateBudgets(const db::Database& db, const BudgetPeriods& periods)
{
    ShowBusy(QStringLiteral("Removing Empty Budget Information"));
    RepaintWindows();
    const QHash<PairKey, QVariant> current = spendByPair(db, periods.currentStart, {});
    // The current start ends this period, so a copy dated on that very day counts in the current
    // spend and not in both.
    const QHash<PairKey, QVariant> previous = spendByPair(db, periods.previousStart, periods.currentStart);

    // Prepared before the transaction, so that it is released after the
    // transaction has ended, whichever way.
    db::Statement write(db, QStringLiteral("UPDATE BUDGETS SET CurrentExpend = ?, PreviousExpend = ? "
                                           "WHERE PubType = ? AND Locn = ?"));
    db::Transaction transaction(db);
    db::execute(db, QStringLiteral("DELETE FROM BUDGETS WHERE Previous = 0 AND Current = 0 "
                                   "AND PreviousExpend = 0 AND CurrentExpend = 0"));
    // A comparison with Null is not true in SQL, so the statement above misses rows without
    // amounts. Rows an earlier run added may have no budgets either; they go here and come back
    // below if their pair still exists.
    db::execute(db, QStringLiteral("DELETE FROM BUDGETS WHERE Previous IS NULL AND Current IS NULL"));
    ShowBusy(QStringLiteral("Calculating all Media Types and Locations"));
    RepaintWindows();
    const db::Dialect& dialect = db.dialect();
    // Five types and four locations give twenty pairs; those with a row already keep it and its
    // budgets.
    db::execute(db, dialect.insertIgnoring(QStringLiteral(
                        "INTO BUDGETS (PubType, Locn) SELECT DISTINCT TYPEPUBS.PubType, LOCATIONS.Locn "
                        "FROM TYPEPUBS, LOCATIONS WHERE TYPEPUBS.PubType IS NOT NULL AND LOCATIONS.Locn IS NOT NULL")));
    // Catches pairs that copies carry though the type or location is missing from its own table.
    db::execute(db, dialect.insertIgnoring(QStringLiteral(
                        "INTO BUDGETS (PubType, Locn) SELECT DISTINCT PUBS.PubType, STOCK.Locn "
                        "FROM PUBS INNER JOIN STOCK ON PUBS.BRN = STOCK.BRN "
                        "WHERE PUBS.PubType IS NOT NULL AND STOCK.Locn IS NOT NULL")));
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT PubType, Locn FROM BUDGETS"))) {
        const QVariant pubType = row.value(0);
        const QVariant locn = row.value(1);
        ShowBusy(QStringLiteral("Calculating Actuals : ") + TrimNull(pubType) + u'/' + TrimNull(locn));
        RepaintWindows();
        const PairKey key = pairKey(pubType, locn);
        // Current comes before previous, as in the statement. The row is addressed by its stored
        // spelling; the folded key serves the hashes alone.
        write.run({spendOf(current, key), spendOf(previous, key), pubType, locn});
    }
    transaction.commit();
}

} // namespace folivar::stock

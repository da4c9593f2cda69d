/*
 * Picks the titles to measure by a fixed stride and gives their first copies barcodes in one
 * transaction.
 */
#include "measured_titles.h"

#include "platform/db/sql.h"

namespace folivar::bench {

int measuredTitle(int run, int titles)
{
    // Run 2 of 10,000 titles gives 1 + 15838 % 10000 = 5839. The number of titles must be above
    // zero.
    return 1 + int((qint64(run) * 7919) % titles);
}

QString firstCopyOf(int title)
{
    return QStringLiteral("B/%1-0").arg(title, 7, 10, QLatin1Char('0'));
}

QString barcodeOf(int title)
{
    return QStringLiteral("X%1").arg(title);
}

void giveBarcodes(const db::Database& db, int titles)
{
    db::Transaction transaction(db);
    for (int i = 0; i < MeasuredRuns; ++i)
        db::execute(db, QStringLiteral("UPDATE STOCK SET BarCode = ? WHERE AccNo = ?"),
                    {barcodeOf(measuredTitle(i, titles)), firstCopyOf(measuredTitle(i, titles))});
    transaction.commit();
}

} // namespace folivar::bench

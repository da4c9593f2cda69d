/*
 * Prepares the stock-take dates for the stock reports that depend on them. PrepareStockTakeDates
 * leads through the steps: it reads the date, informs the user, asks about loans where needed, and
 * calls UpdateStockTakeDates for the writing. The lower functions let DbError pass, and
 * PrepareStockTakeDates turns it into a message and an empty result.
 */
#include "menu_reports_stock.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/database_error_box.h"

#include <QLocale>

namespace folivar::shell {

namespace {

// The date a copy that was never found in a stock take is given.
const QDate NeverFound(1990, 1, 1);

} // namespace

QDate currentStockTakeDate(const db::Database& db)
{
    const std::vector<QSqlRecord> rows = db::rows(db, QStringLiteral("SELECT StockTakeDate FROM WORKINGDAYS"));
    return rows.empty() ? QDate() : db::readDate(rows.front().value(0));
}

QString stockTakeDateText(const QDate& date)
{
    // The C locale keeps the month names English whatever the user's settings are.
    return QLocale::c().toString(date, QStringLiteral("yyyy MMM dd"));
}

void UpdateStockTakeDates(const db::Database& db, const QDate& stockTake, bool openLoansToo)
{
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("UPDATE STOCK SET StockTakeDate = ? WHERE StockTakeDate IS NULL"),
                {QDateTime(NeverFound, QTime(0, 0))});
    // A copy on loan that had no date got 1990 just above and now ends with the stock-take date.
    if (openLoansToo)
        db::execute(db, QStringLiteral("UPDATE STOCK SET StockTakeDate = ? "
                                       "WHERE AccNo IN (SELECT AccNo FROM ISSUES WHERE DateReturned IS NULL)"),
                    {QDateTime(stockTake, QTime(0, 0))});
    tx.commit();
}

std::optional<QDate> PrepareStockTakeDates(const db::Database& db, StockTakeUpdate update)
{
    QDate stockTake;
    try {
        stockTake = currentStockTakeDate(db);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return std::nullopt;
    }
    if (!stockTake.isValid()) {
        dialogs::msgBox(QStringLiteral("The Stocktake Date has not been set. Please set it in System Dates."), dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation);
        return std::nullopt;
    }
    dialogs::msgBox(QStringLiteral("Stock take dates will be updated"), dialogs::Buttons::Ok, dialogs::Icon::Information);
    // Always skips the question, while any other value asks it, so None should not be passed.
    // Answering No spares only the copies on loan; copies without a date are still updated.
    const bool openLoansToo = update == StockTakeUpdate::Always
        || dialogs::msgBox(QStringLiteral("Update the stock date to ") + stockTakeDateText(stockTake)
                               + QStringLiteral(" for items on issue"),
                           dialogs::Buttons::YesNo, dialogs::Icon::None, dialogs::Answer::No)
            == dialogs::Answer::Yes;
    try {
        UpdateStockTakeDates(db, stockTake, openLoansToo);
    } catch (const db::DbError& e) {
        tellDatabaseError(e);
        return std::nullopt;
    }
    return stockTake;
}

} // namespace folivar::shell

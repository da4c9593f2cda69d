/*
 * Records that copies were seen in a stock take by writing a date to their STOCK rows, for one
 * typed item or for a whole file of items. Both ways end in stampCopy, but they look items up
 * differently: the single take needs a title in PUBS and prefers a barcode match, while the file
 * run asks for neither. The single take shows nothing itself and reports through its result; the
 * file run tells its progress through the callback and its failures in message boxes.
 */
#include "stock_take.h"

#include "stock_take_items.h"

#include "platform/db/sql.h"
#include "platform/db/system_path.h"
#include "platform/dialogs/dialogs.h"
#include "shared/column_fit.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"

#include <QFile>

namespace folivar::stock {

std::optional<QDate> readStockTakeDate(const QString& text)
{
    const QDate date = parseTypedDate(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void stampCopy(const db::Database& db, const QString& accNo, const QDate& date)
{
    db::execute(db, QStringLiteral("UPDATE STOCK SET StockTakeDate = ? WHERE AccNo = ?"), {date, accNo});
}

std::optional<QString> findCopyByAnyNumber(const db::Database& db, const QString& item)
{
    // Neither kind of match goes first here, the lowest AccNo does. If an item is the barcode of
    // 2001/5 and the accession number of 2001/7 was typed as that same text, both rows match and
    // 2001/5 is returned.
    const QVariant accNo = db::scalar(
        db, QStringLiteral("SELECT AccNo FROM STOCK WHERE AccNo = ? OR BarCode = ? ORDER BY AccNo"), {item, item});
    if (!accNo.isValid())
        return std::nullopt;
    return accNo.toString();
}

SingleTake takeSingleItem(const db::Database& db, const QString& item, const QString& dateText)
{
    SingleTake take;
    const std::optional<QDate> date = readStockTakeDate(dateText);
    if (!date) {
        take.outcome = SingleTake::Outcome::BadDate;
        return take;
    }
    try {
        std::vector<QSqlRecord> found;
        // A column name cannot be bound as a parameter, so it is put into the SQL text from these
        // two literals; the item itself is bound.
        for (const char* key : {"STOCK.BarCode", "STOCK.AccNo"}) {
            found = db::rows(db,
                             QStringLiteral("SELECT STOCK.AccNo, STOCK.BarCode, PUBS.ISBD, PUBS.ISBDPrefix "
                                            "FROM STOCK INNER JOIN PUBS ON STOCK.BRN = PUBS.BRN WHERE %1 = ? "
                                            "ORDER BY STOCK.AccNo")
                                 .arg(QLatin1String(key)),
                             {item});
            if (!found.empty())
                break;
        }
        // The outcome is still NotFound, the value it starts with.
        if (found.empty())
            return take;
        const QSqlRecord& copy = found.front();
        take.description = ISBDText(copy.value(QStringLiteral("ISBD")), copy.value(QStringLiteral("ISBDPrefix")));
        // Taken is set only after this succeeds. When the stamp throws, the outcome becomes Failed
        // although the description is already filled.
        stampCopy(db, copy.value(QStringLiteral("AccNo")).toString(), *date);
        const QString barCode = TrimNull(copy.value(QStringLiteral("BarCode")));
        take.barCode = barCode.isEmpty() ? QStringLiteral("(none)") : barCode;
        take.outcome = SingleTake::Outcome::Taken;
    } catch (const db::DbError& e) {
        take.outcome = SingleTake::Outcome::Failed;
        take.error = e.text();
    }
    return take;
}

namespace {

// Also shown when the results file cannot be opened, and when a lookup or a results write fails
// before the first item is found.
const QString CannotOpen = QStringLiteral("File StockTake.TXT cannot be opened");

void badUpdate(const QString& item)
{
    dialogs::msgBox(QStringLiteral("Bad Update to Stock Item ") + item);
}

} // namespace

FileRunCounts runStockTakeFile(const db::Database& db, const QString& workingFolder, const QString& dateText,
                               const StatusLines& lines)
{
    FileRunCounts counts;
    lines(1, QStringLiteral("Opening File Stocktake.TXT"));
    lines(2, QString());
    RepaintWindows();
    QFile input(db::resolveSystemPath(workingFolder, QStringLiteral("StockTake.TXT")));
    if (!input.open(QIODevice::ReadOnly)) {
        dialogs::msgBox(CannotOpen);
        return counts;
    }
    const QStringList items = readStockTakeItems(input.readAll());
    input.close();
    lines(1, QStringLiteral("Opening File StocktakeResults.TXT"));
    RepaintWindows();
    QFile results(db::resolveSystemPath(workingFolder, QStringLiteral("StockTakeResults.TXT")));
    // Truncating drops the results of an earlier run, so the file holds the items of this run
    // alone.
    if (!results.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        dialogs::msgBox(CannotOpen);
        return counts;
    }
    // A bad date does not stop the run: items are still looked up and the missing ones written
    // out, but each one found is told as a bad update instead of being stamped.
    const std::optional<QDate> date = readStockTakeDate(dateText);
    bool anyFound = false;
    for (const QString& item : items) {
        lines(2, item);
        RepaintWindows();
        ++counts.read;
        // No accession number or barcode holds a NUL; shown as its picture.
        if (item.contains(QChar(0))) {
            // The item is counted as read, but it is neither looked up nor written to the results.
            badUpdate(QString(item).replace(QChar(0), QChar(0x2400)));
            continue;
        }
        std::optional<QString> copy;
        try {
            copy = findCopyByAnyNumber(db, item);
        } catch (const db::DbError&) {
            if (!anyFound) {
                // An early end returns the counts so far and skips the closing status lines; the
                // open results file is closed by its destructor.
                dialogs::msgBox(CannotOpen);
                return counts;
            }
            badUpdate(item);
            continue;
        }
        if (!copy) {
            ++counts.notFound;
            // The quotes keep an item with a comma in one piece: A,1 is written as "A,1" and a CR
            // LF. The item is already counted as not found, even if this write fails.
            const QByteArray line = '"' + item.toUtf8() + "\"\r\n";
            if (results.write(line) != line.size()) {
                if (!anyFound) {
                    dialogs::msgBox(CannotOpen);
                    return counts;
                }
                badUpdate(item);
            }
            continue;
        }
        // Set before the stamp, so an item whose stamp fails still counts as found, and later
        // failures no longer end the run.
        anyFound = true;
        try {
            if (date)
                stampCopy(db, *copy, *date);
            else
                badUpdate(item);
        } catch (const db::DbError&) {
            badUpdate(item);
        }
        RepaintWindows();
    }
    lines(1, QStringLiteral("Closing File Stocktake.TXT"));
    lines(2, QStringLiteral(" %1  items counted.  %2 items not found").arg(counts.read).arg(counts.notFound));
    results.close();
    return counts;
}

} // namespace folivar::stock

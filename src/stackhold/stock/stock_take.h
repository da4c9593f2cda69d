#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace folivar::stock {

// The stock-take date box's text read as a date typed (nullopt when it is no
// date).
std::optional<QDate> readStockTakeDate(const QString& text);

// Writes the stock-take date of one copy. Throws DbError.
void stampCopy(const db::Database& db, const QString& accNo, const QDate& date);

// The copy a file or handheld item names: the first by AccNo whose AccNo or
// BarCode is the item; nullopt when there is none. Throws DbError.
std::optional<QString> findCopyByAnyNumber(const db::Database& db, const QString& item);

// One item typed or scanned into the window.
struct SingleTake {
    enum class Outcome { BadDate, NotFound, Taken, Failed };
    Outcome outcome = Outcome::NotFound;
    QString barCode;      // Taken: the copy's barcode, "(none)" without one
    QString description;  // Taken: the title's ISBD text
    QString error;        // Failed: the engine's text
};

// Takes one item: with a date that is no date nothing is looked up; else the
// copy whose barcode is the item (the first by AccNo), failing that the copy
// with that accession number, among copies whose title exists, gets the date.
SingleTake takeSingleItem(const db::Database& db, const QString& item, const QString& dateText);

// The two status lines of a run: line 1 or 2 and its new text.
using StatusLines = std::function<void(int line, const QString& text)>;

struct FileRunCounts {
    int read = 0;
    int notFound = 0;
};

// Runs the stock-take file "StockTake.TXT" of the working folder, writing the
// items not found to "StockTakeResults.TXT" there, as its status lines and
// boxes tell. Until the first item is found, a failure ends the run with
// "File StockTake.TXT cannot be opened"; from then on a failed stamp or write
// tells "Bad Update to Stock Item " with the item and the run goes on. An item
// holding a NUL is told the same way wherever it stands.
FileRunCounts runStockTakeFile(const db::Database& db, const QString& workingFolder, const QString& dateText,
                               const StatusLines& lines);

} // namespace folivar::stock

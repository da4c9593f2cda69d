#pragma once

#include "platform/db/database.h"

#include <QString>

#include <functional>
#include <optional>

namespace folivar::tools {

// A copy as the barcode window shows it.
struct FoundCopy {
    QString accNo;
    QString brn;
    QString barCode;
    QString isbd;
};

// The copy with this barcode, else the one with this accession number; of
// several, the first by accession number. Copies whose record is missing are
// not found. Throws DbError.
std::optional<FoundCopy> findCopy(const db::Database& db, const QString& text);

// Gives the copy `accNo` the barcode; false when another copy holds it
// already (Stock Control's rule, compared as the look-up compares), or with
// the engine's text in *why when the database refused it. An accession
// number of no copy changes nothing and is no failure.
bool updateBarcode(const db::Database& db, const QString& accNo, const QString& barCode, QString* why = nullptr);

// Stores ShelfSortKey(Shelf) in ShelfSort for every copy whose shelf mark
// lies from `first` to `last`, in shelf order, both compared with a-z folded
// and then by character code in either engine. Each copy commits on its own;
// `showShelf` hears each mark stored and the window system gets a turn.
// Ends with "Completed " and the count with one leading blank, " records"; a
// failing copy ends the run with "Cannot update the shelf order of " and the
// mark. Returns the number of copies stored.
int runShelfOrderUpdate(const db::Database& db, const QString& first, const QString& last,
                        const std::function<void(const QString& shelf)>& showShelf);

} // namespace folivar::tools

#pragma once

#include "fastcat_screen.h"
#include "platform/db/database.h"

namespace folivar::fastcat {

// Saves the screen's header and fields into the record brn in one
// transaction: each field as its CAT row, linked fields to the authority
// they name, else the one with the typed heading, else a new one; then the
// description, the search index, the linked values and the first copy. The
// status label follows the steps. The messages a save raises ("Bad Linking",
// a barcode or accession number in use, "Stock: ") are shown once the
// transaction has ended; a failure that the save cannot go on from rolls it
// back and is told. Only a committed save updates the screen: the links it
// found or made, and the copy's barcode, shelf and collection as stored.
// NothingToSave for an empty BRN or one without a record.
enum class SaveResult { Saved, NothingToSave, Failed };
SaveResult saveRecord(const db::Database& db, const QString& brn, FastCatScreen& screen);

// A price box's number: the digits at its start, blanks ignored, "." as the
// decimal point; 0 when it begins with no number. It may be too large for
// an amount.
QString priceNumber(const QString& typed);

} // namespace folivar::fastcat

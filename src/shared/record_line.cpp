/*
 * Builds the one-line text for a catalogue record from its stored description, trimming outer
 * blanks; a record with an empty description still gives the BRN and one blank.
 */
#include "record_line.h"

#include "platform/db/sql.h"
#include "shared/text_helpers.h"

namespace folivar {

QString recordLine(const db::Database& db, const QString& brn)
{
    const auto rows = db::rows(db, QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {brn});
    if (rows.empty())
        return brn;
    return brn + QLatin1Char(' ') + ISBDText(rows.front().value(0), rows.front().value(1)).trimmed();
}

} // namespace folivar

#include "opac_copies.h"

#include "platform/db/sql.h"
#include "shared/text_helpers.h"

namespace folivar::opac {

QList<OpacLine> CopiesOfRecord(const db::Database& db, const QString& brn)
{
    const auto record = db::rows(db, QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = ?"), {brn});
    const QString isbd = record.empty() ? ISBDText(QVariant(), QVariant()) : ISBDText(record.front().value(0), record.front().value(1));
    QList<OpacLine> lines;
    for (const QSqlRecord& copy : db::rows(db,
             QStringLiteral("SELECT STOCK.AccNo, STOCK.Shelf, STOCKSTATUS.Description FROM STOCK "
                            "INNER JOIN STOCKSTATUS ON STOCKSTATUS.Status = STOCK.Status WHERE STOCK.BRN = ?"),
             {brn}))
        lines.append({isbd, TrimNull(copy.value(0)), TrimNull(copy.value(1)), TrimNull(copy.value(2))});
    return lines;
}

} // namespace folivar::opac

#pragma once

#include "platform/db/sql.h"
#include "shared/text_helpers.h"

#include <QString>
#include <QStringList>

namespace folivar::test {

inline QString brnOf(int number)
{
    return PadNumber(QString::number(number));
}

// Records as the MARC import leaves them: a title subfield and nothing
// derived (no description, no index rows).
inline void addBareRecords(const db::Database& db, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, '01')"), {brnOf(i)});
        db::execute(db,
                    QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES (?, '200', 'a', '0', '0', ?, ' ')"),
                    {brnOf(i), QStringLiteral("The heron number%1").arg(i)});
    }
}

inline QString isbdOf(const db::Database& db, const QString& brn)
{
    const QVariant value = db::scalar(db, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = ?"), {brn});
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// The records that have index rows, in BRN order.
inline QStringList indexedRecords(const db::Database& db)
{
    QStringList brns;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT DISTINCT BRN FROM SEARCHINDEX ORDER BY BRN")))
        brns.append(row.value(0).toString());
    return brns;
}

} // namespace folivar::test

/*
 * Adds authorities in bulk to a generated catalogue, then links and shared numbers for the
 * authority benchmark. AddAuthorityLoad comes first, since AddSharedNumbers reuses numbers that it
 * has written. Neither looks for rows of an earlier call, so each is meant to run once on a
 * library.
 */
#include "authority_load.h"

#include "platform/db/sql.h"

#include <QSqlRecord>

#include <cstdio>

namespace folivar::bench {

void AddAuthorityLoad(const db::Database& db, int total, int linkedRecords)
{
    const int have = db::scalar(db, QStringLiteral("SELECT count(*) FROM AUTHORITIES")).toInt();
    const int first = HeavyAuthority.toInt();
    constexpr int batch = 5000;
    // At least one authority is written even when the library has enough, because the links below
    // need the heavy one. With 21,000 present and 100,000 wanted, 79,000 are added in 16
    // transactions, numbered 09000000 to 09078999.
    for (int done = 0; done < qMax(1, total - have); done += batch) {
        db::Transaction tx(db);
        db::Statement authority(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', ?, ?)"));
        db::Statement subfield(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                                  "VALUES ('PERS', ?, ?, '0', ?)"));
        for (int i = done; i < qMin(done + batch, qMax(1, total - have)); ++i) {
            const QString arn = QStringLiteral("%1").arg(first + i, 8, 10, QLatin1Char('0'));
            const QString surname = QStringLiteral("Surname%1").arg(i);
            authority.run({arn, surname + QStringLiteral(", Given")});
            subfield.run({arn, QStringLiteral("a"), surname});
            subfield.run({arn, QStringLiteral("b"), QStringLiteral("Given")});
        }
        tx.commit();
    }
    db::Transaction tx(db);
    db::Statement link(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                          "VALUES (?, '702', ?, 'L', '0', ?, ?)"));
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT BRN FROM PUBS ORDER BY BRN LIMIT ?"), {linkedRecords})) {
        // The linked text differs from the authority's own surname, Surname0. Two rows a record
        // make 20,000 rows for 10,000 records.
        link.run({row.value(0), QStringLiteral("a"), QStringLiteral("Old surname"), HeavyAuthority});
        link.run({row.value(0), QStringLiteral("b"), QStringLiteral("Given"), HeavyAuthority});
    }
    tx.commit();
    std::fprintf(stderr, "authorities: %d, linked records: %d\n",
                 db::scalar(db, QStringLiteral("SELECT count(*) FROM AUTHORITIES")).toInt(), linkedRecords);
}

void AddSharedNumbers(const db::Database& db, int count)
{
    // A count of 1,000 takes 09000002 to 09001001. The numbers are shared only as far as the load
    // reached them, so it must hold at least count + 2 authorities.
    const int first = HeavyAuthority.toInt() + 2;
    db::Transaction tx(db);
    db::Statement authority(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('SUBJ', ?, ?)"));
    db::Statement subfield(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                              "VALUES ('SUBJ', ?, 'a', '0', ?)"));
    for (int i = 0; i < count; ++i) {
        const QString arn = QStringLiteral("%1").arg(first + i, 8, 10, QLatin1Char('0'));
        const QString subject = QStringLiteral("Shared subject %1").arg(i);
        authority.run({arn, subject});
        subfield.run({arn, subject});
    }
    tx.commit();
    std::fprintf(stderr, "numbers shared by PERS and SUBJ: %d\n", count);
}

} // namespace folivar::bench

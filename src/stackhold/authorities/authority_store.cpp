/*
 * Reads, deletes and relinks authorities in the database. The catalogue has no direct reference to
 * an authority's type: a CAT row counts as linked when its KeyValue is the number and MARC gives
 * its tag and item that type. linkedRows states this test once, so that deleting and listing agree
 * on what is linked.
 */
#include "authority_store.h"

#include "platform/db/sql.h"
#include "shared/derived_data.h"

#include <QSqlRecord>

namespace folivar::authorities {

std::optional<QVariant> readHeading(const db::Database& db, const QString& arnType, const QString& arn)
{
    const auto found = db::rows(db, QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARNType = ? AND ARN = ?"),
                                {arnType, arn});
    if (found.empty())
        return std::nullopt;
    return found.front().value(0);
}

bool authorityExists(const db::Database& db, const QString& arnType, const QString& arn)
{
    // Tests for the row and not its content, so an authority with a Null heading exists.
    return readHeading(db, arnType, arn).has_value();
}

namespace {

// The catalogue subfields linked to an authority: their KeyValue is its
// number and their tag and subfield name its type.
const QString linkedRows = QStringLiteral(
    "FROM CAT WHERE KeyValue = ? AND EXISTS (SELECT 1 FROM MARC WHERE MARC.MARC = CAT.MARC "
    "AND MARC.Item = CAT.Item AND MARC.ARNType = ?)");

} // namespace

void deleteAuthority(const db::Database& db, const QString& arnType, const QString& arn)
{
    db::Transaction tx(db);
    // linkedRows takes the number first and the type second, the reverse of the two statements
    // below.
    db::execute(db, QStringLiteral("DELETE ") + linkedRows, {arn, arnType});
    db::execute(db, QStringLiteral("DELETE FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ?"), {arnType, arn});
    db::execute(db, QStringLiteral("DELETE FROM AUTHORITIES WHERE ARNType = ? AND ARN = ?"), {arnType, arn});
    tx.commit();
}

QStringList linkedRecords(const db::Database& db, const QString& arnType, const QString& arn)
{
    QStringList brns;
    // DISTINCT is needed because one record can link the same authority in several subfields.
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT DISTINCT BRN ") + linkedRows + QStringLiteral(" ORDER BY BRN"),
                                          {arn, arnType}))
        brns.append(row.value(0).toString());
    return brns;
}

void relinkAuthority(const db::Database& db, const QString& arnType, const QString& arn)
{
    db::Transaction tx(db);
    // The list is complete before the first refresh, so changes to KeyValue cannot alter which
    // records are visited.
    for (const QString& brn : linkedRecords(db, arnType, arn))
        RefreshCATKeyValues(db, brn);
    tx.commit();
}

QList<AuthorityType> readAuthorityTypes(const db::Database& db)
{
    QList<AuthorityType> types;
    for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT ARNType, Description FROM ARNTYPES ORDER BY ARNType")))
        types.append({row.value(0).toString(), row.value(1).toString()});
    return types;
}

std::optional<qint16> searchFieldOf(const QString& arnType)
{
    static const QStringList types{QStringLiteral("PERS"), QStringLiteral("SUBJ"), QStringLiteral("TITL"),
                                   QStringLiteral("CORP"), QStringLiteral("KEYW"), QStringLiteral("SERI"),
                                   QStringLiteral("PUBL")};
    // The position in the list is the mapping: " subj" is trimmed and capitalised, found at 1 and
    // gives 11. Reordering the list would send searches to the wrong field.
    const auto at = types.indexOf(arnType.trimmed().toUpper());
    if (at < 0)
        return std::nullopt;
    return qint16(10 + at);
}

} // namespace folivar::authorities

/*
 * Stores thesaurus relations as pairs of THESAURUS rows: one from a term to its partner, and a
 * mirrored one back under the reciprocal term type. Adding and deleting run inside a transaction,
 * so both rows of a pair change together or not at all. The rebuild of a term that is left and the
 * SQL of the relation list live here too, and ThesaurusTerm calls them.
 */
#include "thesaurus_store.h"

#include "platform/db/sql.h"
#include "shared/derived_data.h"

namespace folivar::authorities {

const QList<RelationButton>& relationButtons()
{
    // Built on the first call and shared afterwards. The code is what goes into TermType; in a
    // caption an ampersand marks the shortcut letter, so the two texts may differ.
    static const QList<RelationButton> buttons{
        {QStringLiteral("RT"), QStringLiteral("RT")}, {QStringLiteral("US"), QStringLiteral("US")},
        {QStringLiteral("UF"), QStringLiteral("&UF")}, {QStringLiteral("BT"), QStringLiteral("BT")},
        {QStringLiteral("NT"), QStringLiteral("NT")}, {QStringLiteral("FT"), QStringLiteral("FT")},
        {QStringLiteral("LT"), QStringLiteral("LT")},
    };
    return buttons;
}

RelationAdded addRelation(const db::Database& db, const QString& arnType, const QString& arn, const QString& code,
                          const QString& partner)
{
    db::Transaction tx(db);
    const QVariant exists = db::scalar(
        db, QStringLiteral("SELECT count(*) FROM THESAURUS WHERE ARNType = ? AND ARN = ? AND TermType = ? AND ARN2 = ?"),
        {arnType, arn, code, partner});
    // Counting first lets a repeated relation be reported as an answer instead of an insert error.
    // Nothing has been written when this returns without a commit.
    if (exists.toInt() > 0)
        return RelationAdded::AlreadyThere;
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES (?, ?, ?, ?)"),
                {arnType, arn, code, partner});
    // Adding BT from 1 to 2 stores (1, BT, 2) and then (2, ReciprocalTermType(BT), 1). The
    // ignoring insert lets a reverse row that already exists stand without undoing the first.
    db::execute(db,
                db.dialect().insertIgnoring(QStringLiteral("INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES (?, ?, ?, ?)")),
                {arnType, partner, ReciprocalTermType(code), arn});
    tx.commit();
    return RelationAdded::Added;
}

void deleteRelation(const db::Database& db, const QString& arnType, const QString& arn, const QString& code,
                    const QString& partner)
{
    const QString one = QStringLiteral("DELETE FROM THESAURUS WHERE ARNType = ? AND ARN = ? AND TermType = ? AND ARN2 = ?");
    db::Transaction tx(db);
    db::execute(db, one, {arnType, arn, code, partner});
    db::execute(db, one, {arnType, partner, ReciprocalTermType(code), arn});
    tx.commit();
}

void deleteAllRelations(const db::Database& db, const QString& arnType, const QString& arn)
{
    db::Transaction tx(db);
    // The number is bound twice, once for rows the term owns and once for rows that name it as
    // partner.
    db::execute(db, QStringLiteral("DELETE FROM THESAURUS WHERE ARNType = ? AND (ARN = ? OR ARN2 = ?)"), {arnType, arn, arn});
    tx.commit();
}

void rebuildLeftTerm(const db::Database& db, const QString& arnType, const QString& arn)
{
    // On PostgreSQL a heading that cannot be rebuilt throws here, so the reciprocal rows are not
    // touched. Other engines skip straight to those rows.
    if (db.engine() == db::Engine::PostgreSQL && !UpdateARNValue(db, arnType, arn))
        throw db::DbError(db::ErrorClass::Other, QStringLiteral("The heading of %1 %2 could not be rebuilt.").arg(arnType, arn));
    MakeReciprocalTerms(db, arnType, arn);
}

QString relationListStatement()
{
    // The column aliases are the field names that ThesaurusTerm gives its grid and reads back when
    // it deletes a row, so both places must change together.
    return QStringLiteral(
        "SELECT THESAURUS.ARNType AS ARNType, THESAURUS.TermType AS TermType, THESAURUS.ARN2 AS ARN2, "
        "AUTHORITIES.ARNValue AS ARNValue, THESAURUS.ARN AS ARN FROM THESAURUS INNER JOIN AUTHORITIES "
        "ON AUTHORITIES.ARN = THESAURUS.ARN2 AND AUTHORITIES.ARNType = THESAURUS.ARNType "
        "WHERE THESAURUS.ARNType = ? AND THESAURUS.ARN = ? ORDER BY THESAURUS.TermType, THESAURUS.ARN2");
}

} // namespace folivar::authorities

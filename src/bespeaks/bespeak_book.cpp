/*
 * Builds the list query for the bespeaks window and runs its lookups, its insert and its purge on
 * RESERVATIONS, MEMBERS, PUBS and STOCK. Nothing is kept between calls: each function works from
 * its arguments alone, and values reach the SQL as bound parameters. A database error leaves as an
 * exception, except in reserve, which turns it into an outcome.
 */
#include "bespeak_book.h"

#include "platform/db/db_error.h"
#include "platform/db/sql.h"

namespace folivar::bespeaks {

ListStatement listStatement(BespeakList form, const QString& memberNo)
{
    const bool distinct = form == BespeakList::AllDistinct;
    const bool oneMember = form == BespeakList::MemberByTitle || form == BespeakList::MemberAsStored;
    // COALESCE makes NULL and '' count alike, so a member without first names gets an empty
    // FullName and not a surname with a loose comma.
    QString sql = QStringLiteral(
                      "SELECT %1PUBS.ISBD AS ISBD, RESERVATIONS.MemberNo AS MemberNo, RESERVATIONS.BRN AS BRN, "
                      "RESERVATIONS.DateReserved AS DateReserved, RESERVATIONS.DateReservedFrom AS DateReservedFrom, "
                      "RESERVATIONS.DateReservedTo AS DateReservedTo, MEMBERS.BarCode AS BarCode, "
                      "CASE WHEN COALESCE(MEMBERS.Surname, '') = '' OR COALESCE(MEMBERS.FirstNames, '') = '' THEN '' "
                      "ELSE MEMBERS.Surname || ', ' || MEMBERS.FirstNames END AS FullName "
                      "FROM (PUBS INNER JOIN RESERVATIONS ON PUBS.BRN = RESERVATIONS.BRN) "
                      "INNER JOIN MEMBERS ON RESERVATIONS.MemberNo = MEMBERS.MemberNo")
                      .arg(distinct ? QStringLiteral("DISTINCT ") : QString());
    QVariantList values;
    if (oneMember) {
        sql += QStringLiteral(" WHERE RESERVATIONS.MemberNo = ?");
        values << memberNo;
    }
    // ISBD is the alias from the select list, where DISTINCT needs the sort column to be.
    if (form != BespeakList::MemberAsStored)
        sql += QStringLiteral(" ORDER BY ISBD");
    return {sql, values};
}

std::optional<QString> memberName(const db::Database& db, const QString& memberNo)
{
    const auto found =
        db::rows(db, QStringLiteral("SELECT Surname, FirstNames FROM MEMBERS WHERE MemberNo = ?"), {memberNo});
    if (found.empty())
        return std::nullopt;
    const QSqlRecord& member = found.front();
    return (member.value(0).toString() + QStringLiteral(", ") + member.value(1).toString()).trimmed();
}

// A BRN is tried first, so text that is both a BRN and some copy's barcode names the BRN's record.
// Otherwise the copy in STOCK leads to its BRN, and that BRN is looked up in PUBS.
TitleLookup lookUpTitle(const db::Database& db, const QString& text)
{
    const QString pubs = QStringLiteral("SELECT BRN, ISBD FROM PUBS WHERE BRN = ?");
    auto record = db::rows(db, pubs, {text});
    if (!record.empty())
        return {TitleLookup::Outcome::Found, record.front().value(0).toString(), record.front().value(1).toString()};
    const QVariant brn = db::scalar(db, QStringLiteral("SELECT BRN FROM STOCK WHERE AccNo = ? OR BarCode = ?"), {text, text});
    if (!brn.isValid())
        return {};
    record = db::rows(db, pubs, {brn});
    // The copy exists but its record does not; the BRN is handed back so that the caller can show
    // it.
    if (record.empty())
        return {TitleLookup::Outcome::RecordMissing, brn.toString(), {}};
    return {TitleLookup::Outcome::Found, record.front().value(0).toString(), record.front().value(1).toString()};
}

ReserveOutcome reserve(const db::Database& db, const QString& memberNo, const QString& brn, const QDate& today,
                       QString* engineText)
{
    try {
        if (!db::scalar(db, QStringLiteral("SELECT 1 FROM MEMBERS WHERE MemberNo = ?"), {memberNo}).isValid())
            return ReserveOutcome::MemberNotFound;
    } catch (const db::DbError& e) {
        if (engineText)
            *engineText = e.text();
        return ReserveOutcome::Failed;
    }
    // No earlier read looks for an existing bespeak: the table's key refuses the second one, which
    // also holds when two desks insert together. Made on 1 March, a bespeak runs from 1 March to
    // 31 March.
    const db::ErrorClass result = db::tryExecute(
        db,
        QStringLiteral("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved, DateReservedFrom, DateReservedTo) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {memberNo, brn, today, today, today.addDays(BespeakDays)}, engineText);
    switch (result) {
    case db::ErrorClass::None: return ReserveOutcome::Reserved;
    case db::ErrorClass::DuplicateKey: return ReserveOutcome::AlreadyBespoken;
    default: return ReserveOutcome::Failed;
    }
}

int purgeExpired(const db::Database& db, const QDate& today)
{
    // The test is strict: a bespeak ending today stays until tomorrow, and one with a NULL end
    // date is not matched.
    return db::execute(db, QStringLiteral("DELETE FROM RESERVATIONS WHERE DateReservedTo < ?"), {today});
}

} // namespace folivar::bespeaks

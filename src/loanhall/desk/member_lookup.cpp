/*
 * Finds members and prepares what the desk shows of them: photo, balance, details and current
 * loans. LookupMember collects database errors beside whatever it could read, so one failed part
 * does not lose the others; the remaining queries let db::DbError through to the caller. The
 * member record comes from one shared query, which adds the member type's Description that
 * DetailsOf reads.
 */
#include "member_lookup.h"

#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "shared/member_helpers.h"
#include "shared/text_helpers.h"

namespace folivar::loanhall {

namespace {

std::vector<QSqlRecord> membersWhere(const db::Database& db, const QString& column, const QString& value)
{
    // The column is pasted into the statement, so it must be a fixed name from this code; only the
    // value is bound. The LEFT JOIN still finds a member whose type has no TYPEMEMBERS row.
    return db::rows(db,
                    QStringLiteral("SELECT MEMBERS.*, TYPEMEMBERS.Description FROM MEMBERS "
                                   "LEFT JOIN TYPEMEMBERS ON TYPEMEMBERS.MemberType = MEMBERS.MemberType "
                                   "WHERE MEMBERS.%1 = ? ORDER BY MEMBERS.MemberNo")
                        .arg(column),
                    {value});
}

} // namespace

QString MemberLookup::memberNo() const
{
    return member ? TrimNull(member->value(QStringLiteral("MemberNo"))) : QString();
}

MemberLookup LookupMember(const db::Database& db, const db::Database* photosDb, const QString& text)
{
    MemberLookup found;
    if (text.isEmpty())
        return found;
    // The order decides: text that is one member's MemberNo and another's BarCode finds the first.
    // A column whose read fails is noted and the next one is still tried.
    for (const char* column : {"MemberNo", "BarCode", "IDNo"}) {
        try {
            const auto rows = membersWhere(db, QString::fromLatin1(column), text);
            if (!rows.empty()) {
                found.member = rows.front();
                break;
            }
        } catch (const db::DbError& e) {
            found.errors << e.text();
        }
    }
    if (!found.member)
        return found;
    // The photo and balance go by the number of the member found, as the text typed may have been
    // a bar code or IDNo.
    const QString memberNo = found.memberNo();
    if (photosDb) {
        try {
            const QVariant picture =
                db::scalar(*photosDb, QStringLiteral("SELECT Picture FROM PHOTOS WHERE MemberNo = ?"), {memberNo});
            if (picture.isValid() && !picture.isNull())
                found.photo = picture.toByteArray();
        } catch (const db::DbError& e) {
            found.errors << e.text();
        }
    }
    try {
        found.balance = MemberBalance(db, memberNo);
    } catch (const db::DbError& e) {
        found.errors << e.text();
    }
    return found;
}

std::optional<QSqlRecord> MemberByNumber(const db::Database& db, const QString& memberNo)
{
    const auto rows = membersWhere(db, QStringLiteral("MemberNo"), memberNo);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

QString AddressOf(const QSqlRecord& member, std::initializer_list<const char*> columns)
{
    QStringList parts;
    // Empty parts are dropped before joining, so "12 High St", "" and "Leeds" give "12 High St,
    // Leeds" with no doubled comma.
    for (const char* column : columns)
        if (const QString part = TrimNull(member.value(QString::fromLatin1(column))); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

MemberDetails DetailsOf(const QSqlRecord& m)
{
    const auto v = [&m](const char* column) { return TrimNull(m.value(QString::fromLatin1(column))); };
    return {v("Surname") + QStringLiteral(", ") + v("FirstNames"),
            v("Phone"),
            v("Description"),
            v("Category"),
            v("IDNo"),
            AddressOf(m, {"Addr1", "Addr2", "Addr3"})};
}

bool ExpiresWithinMonth(const QSqlRecord& member, const QDateTime& now)
{
    const QDateTime expiry = db::readDateTime(member.value(QStringLiteral("ExpiryDate")));
    // True for a membership that has already expired too. With now at Mar 4 10:00, an expiry of
    // Apr 4 00:00 counts and one of Apr 4 10:00 does not. Without a valid expiry date the answer
    // is false.
    return expiry.isValid() && expiry < now.addMonths(1);
}

std::vector<QSqlRecord> CurrentLoans(const db::Database& db, const QString& memberNo)
{
    // Both joins are inner, so an open loan whose title lacks its PUBS or TYPEPUBS row is left out
    // of the list.
    return db::rows(db,
                    QStringLiteral("SELECT TYPEPUBS.Description, ISSUES.MemberNo, ISSUES.AccNo, ISSUES.DateIssued, "
                                   "ISSUES.DateDue, ISSUES.DateReturned, PUBS.ISBD, PUBS.ISBDPrefix "
                                   "FROM ISSUES JOIN PUBS ON PUBS.BRN = ISSUES.BRN "
                                   "JOIN TYPEPUBS ON TYPEPUBS.PubType = PUBS.PubType "
                                   "WHERE ISSUES.MemberNo = ? AND ISSUES.DateReturned IS NULL "
                                   "ORDER BY ISSUES.DateIssued, ISSUES.IssueId"),
                    {memberNo});
}

} // namespace folivar::loanhall

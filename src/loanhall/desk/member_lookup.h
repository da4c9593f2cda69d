#pragma once

#include "platform/db/database.h"
#include "platform/db/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <vector>

namespace folivar::loanhall {

// What the desk found for a typed member number, bar code or ID number.
// A failed step leaves its engine text in `errors` and the look-up goes on
// with the next step.
struct MemberLookup {
    // Every MEMBERS column and the member type's Description (empty when
    // the type has no TYPEMEMBERS row: such a member can return, not borrow).
    std::optional<QSqlRecord> member;
    // The PHOTOS picture as stored, when there is one.
    std::optional<QByteArray> photo;
    Money balance;
    QStringList errors;

    QString memberNo() const;
};

// Looks for the member by MemberNo, then BarCode, then IDNo, each exactly as
// typed; then reads the photograph (only when photosDb is given) and the
// balance. An empty text finds nothing.
MemberLookup LookupMember(const db::Database& db, const db::Database* photosDb, const QString& text);

// The member row alone, by MemberNo. Throws db::DbError.
std::optional<QSqlRecord> MemberByNumber(const db::Database& db, const QString& memberNo);

// The member's address columns named, each trimmed, the ones that hold text
// joined by ", ": "Cape Town, 7009".
QString AddressOf(const QSqlRecord& member, std::initializer_list<const char*> columns);

// The texts of the member frame's boxes; the address is the first three
// lines.
struct MemberDetails {
    QString name, phone, type, category, idNo, address;
};
MemberDetails DetailsOf(const QSqlRecord& member);

// Whether the membership ends before the same moment a month from now (an
// expired one included; an empty ExpiryDate never).
bool ExpiresWithinMonth(const QSqlRecord& member, const QDateTime& now);

// The member's open loans with their publication type and title, for the
// loans grid. Throws db::DbError.
std::vector<QSqlRecord> CurrentLoans(const db::Database& db, const QString& memberNo);

} // namespace folivar::loanhall

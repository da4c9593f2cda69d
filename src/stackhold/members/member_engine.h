#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace folivar::members {

// The member records' own rules, free of windows: numbering, look-ups,
// creation, deletion and the member tree's queries. Every statement binds
// its values; database failures reach the caller as db::DbError.

// The proposal of "&New": the stored NextMemberNo left-padded with zeros to
// 8 characters; "00000000" for an empty counter.
QString proposedMemberNo(const db::Database& db);

// Takes NextMemberNo once the "&New" prompt is answered (one short
// transaction; an empty counter counts as 0) and gives the new member's
// number: for an answer that is the proposal shown, the counter's number as
// it stands now (another workstation may have used the proposal while the
// prompt was open); any other answer as typed. The counter moves on by one
// either way.
QString takeAnsweredMemberNo(const db::Database& db, const QString& answer, const QString& proposal);

bool memberExists(const db::Database& db, const QString& memberNo);

// The number of the member whose MemberNo equals the text exactly, else of
// the first whose BarCode does; nothing when neither matches. No zeros are
// put in front of the text.
std::optional<QString> lookUpMember(const db::Database& db, const QString& text);

// Adds the member row of a new member: MemberNo and BarCode the number,
// Language "eng", StatusType "1", Balance 0, JoinDate `today` and the
// library's default member type.
void addNewMember(const db::Database& db, const QString& memberNo, const QDate& today);

// Whether the member has a loan not yet returned (whether or not its record
// still exists). Deleting a member with copies out would leave them with no
// borrower to return them from.
bool HasOpenLoans(const db::Database& db, const QString& memberNo);

// Deletes the member's loan rows and member row in one transaction. Ledger
// rows, interests, bespeaks, distribution rows and the photograph stay.
void deleteMember(const db::Database& db, const QString& memberNo);

// Deletes the member row alone, as the pop-up menu's "Delete Member" does.
void deleteMemberRow(const db::Database& db, const QString& memberNo);

// The reason of page 6 as stored: trimmed of blanks, of the line breaks at
// its end, and of blanks again.
QString cleanReason(const QString& reason);

// What leaving the reason box writes: the reason (at most 50 characters), and with a reason the user
// (at most 20 characters) and the day; with none, no user and no day.
struct DefaultStamp {
    QString reason;
    QString user;
    std::optional<QDate> date;
};
DefaultStamp stampReason(const QString& typedReason, const QString& userName, const QDate& today);

// Writes changed columns of a member row, addressed by its number.
void saveMember(const db::Database& db, const QString& memberNo, const QVariantMap& changes);

// A code list read in key order: code, and the text it shows.
struct CodeEntry {
    QString code;
    QString text;
};
QList<CodeEntry> memberTypes(const db::Database& db);

// The categories in use by members of a type, one each.
QStringList categoriesOfType(const db::Database& db, const QString& memberType);

// The members of a type and category by surname, each with its tree text:
// "Surname, FirstNames" trimmed, empty when either has no value.
QList<CodeEntry> membersOfCategory(const db::Database& db, const QString& memberType, const QString& category);

// The member's loans, returned and open, newest first, with the record's
// description and its publication type's; loans of records that are gone
// are not listed.
QString memberLoansStatement();

// The statements that read one member row and its distribution rows.
QString memberRowStatement(const QStringList& columns);
QString distributionStatement();

} // namespace folivar::members

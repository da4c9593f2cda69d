#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace folivar::bespeaks {

// How long a bespeak holds a title: from the day it is made to 30 days later.
constexpr int BespeakDays = 30;

// The four forms of the bespeaks list the window binds its grid to.
enum class BespeakList {
    AllDistinct,         // every bespeak once, by title (when the window opens)
    AllByTitle,          // every bespeak, by title
    MemberByTitle,       // one member's bespeaks, by title
    MemberAsStored,      // one member's bespeaks, in the database's order
};

// A grid statement with its bound values. Each row has ISBD, the bespeak's
// columns (MemberNo, BRN and the three dates), the member's BarCode and
// FullName ("Surname, FirstNames", empty when either is empty). A bespeak
// whose title or member has no row is not listed.
struct ListStatement {
    QString sql;
    QVariantList values;
};
ListStatement listStatement(BespeakList form, const QString& memberNo = {});

// "Surname, FirstNames" (trimmed) of the member with exactly this number.
std::optional<QString> memberName(const db::Database& db, const QString& memberNo);

// What a typed title (a BRN, or a copy's accession number or barcode) names.
struct TitleLookup {
    enum class Outcome { Found, NoSuchTitle, RecordMissing } outcome = Outcome::NoSuchTitle;
    QString brn;   // the record's number (a copy's BRN when the copy was found)
    QString isbd;  // the record's description when found
};
TitleLookup lookUpTitle(const db::Database& db, const QString& text);

enum class ReserveOutcome { Reserved, AlreadyBespoken, MemberNotFound, Failed };

// Adds the member's bespeak of the title, held from today for BespeakDays
// days. Refused for a member number without a MEMBERS row, and for a title
// the member has bespoken already. Failures other than those give Failed and
// the engine's text in *engineText; nothing is written then.
ReserveOutcome reserve(const db::Database& db, const QString& memberNo, const QString& brn, const QDate& today,
                       QString* engineText = nullptr);

// Deletes every member's bespeaks that ended before today; the number deleted.
int purgeExpired(const db::Database& db, const QDate& today);

} // namespace folivar::bespeaks

#pragma once

#include "platform/db/database.h"

#include <QImage>
#include <QSqlRecord>
#include <QStringList>

#include <optional>

namespace folivar::members {

// One member's row of PHOTOS.
struct PhotoRow {
    QString memberNo;
    QImage picture;  // null when the row holds none
    bool newPicture = false;
    bool printed = false;
};

// The MEMBERS row (MemberNo, Surname, FirstNames, TITLE, MemberType, Category,
// BarCode) whose MemberNo is `text`, else the one whose BarCode is `text`.
std::optional<QSqlRecord> findMemberByNumberOrBarCode(const db::Database& main, const QString& text);
// The MEMBERS row of a member number (the same columns).
std::optional<QSqlRecord> memberRow(const db::Database& main, const QString& memberNo);

// The member's photo row; nullopt when there is none.
std::optional<PhotoRow> photoRow(const db::Database& photos, const QString& memberNo);
// Adds an empty photo row (no picture, both flags false) for a member who has
// none; returns whether it added one.
bool addEmptyPhotoRow(const db::Database& photos, const QString& memberNo);
// Replaces the member's photo row, in one transaction, with a captured one:
// the picture as PNG bytes, NewPicture true, Printed false. A failure leaves
// the previous row.
void storePhotograph(const db::Database& photos, const QString& memberNo, const QImage& picture);
// Writes the two flags of the member's photo row.
void setPhotoFlags(const db::Database& photos, const QString& memberNo, bool newPicture, bool printed);
// The member numbers of the rows waiting for a card, by MemberNo.
QStringList waitingCards(const db::Database& photos);
// Marks the rows printed (NewPicture false, Printed true) in one transaction.
void markCardsPrinted(const db::Database& photos, const QStringList& memberNos);

} // namespace folivar::members

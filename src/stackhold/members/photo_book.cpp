/*
 * Looks members up in the main database and keeps their pictures and card flags in the PHOTOS
 * table of the photo database. A capture sets NewPicture, which puts the row on the list of
 * waitingCards; markCardsPrinted clears it again and sets Printed. The functions share no state
 * beyond the database handed in, and those that run several statements commit as their last step.
 */
#include "photo_book.h"

#include "platform/db/sql.h"

#include <QBuffer>

namespace folivar::members {

namespace {

const QString MemberColumns =
    QStringLiteral("SELECT MemberNo, Surname, FirstNames, TITLE, MemberType, Category, BarCode FROM MEMBERS ");

// Binds the value to the one placeholder; with several matches the query's ORDER BY decides which
// row comes first.
std::optional<QSqlRecord> firstRow(const db::Database& db, const QString& sql, const QString& value)
{
    std::vector<QSqlRecord> found = db::rows(db, sql, {value});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

QByteArray pngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::optional<QSqlRecord> findMemberByNumberOrBarCode(const db::Database& main, const QString& text)
{
    // The number wins: a text that is one member's number and another's bar code finds the first.
    if (std::optional<QSqlRecord> byNumber = memberRow(main, text))
        return byNumber;
    // When a bar code occurs twice, the row that sorts first by MemberNo is taken.
    return firstRow(main, MemberColumns + QStringLiteral("WHERE BarCode = ? ORDER BY MemberNo"), text);
}

std::optional<QSqlRecord> memberRow(const db::Database& main, const QString& memberNo)
{
    return firstRow(main, MemberColumns + QStringLiteral("WHERE MemberNo = ?"), memberNo);
}

std::optional<PhotoRow> photoRow(const db::Database& photos, const QString& memberNo)
{
    std::optional<QSqlRecord> row = firstRow(
        photos, QStringLiteral("SELECT MemberNo, Picture, NewPicture, Printed FROM PHOTOS WHERE MemberNo = ?"),
        memberNo);
    if (!row)
        return std::nullopt;
    PhotoRow photo;
    photo.memberNo = row->value(0).toString();
    // A NULL picture gives an empty byte array, from which fromData makes a null image.
    photo.picture = QImage::fromData(row->value(1).toByteArray());
    photo.newPicture = row->value(2).toBool();
    photo.printed = row->value(3).toBool();
    return photo;
}

bool addEmptyPhotoRow(const db::Database& photos, const QString& memberNo)
{
    db::Transaction transaction(photos);
    // Count and insert share the transaction. The early return skips the commit, with nothing
    // written by then.
    if (db::scalar(photos, QStringLiteral("SELECT COUNT(*) FROM PHOTOS WHERE MemberNo = ?"), {memberNo}).toInt() > 0)
        return false;
    db::execute(photos, QStringLiteral("INSERT INTO PHOTOS (MemberNo, NewPicture, Printed) VALUES (?, ?, ?)"),
                {memberNo, false, false});
    transaction.commit();
    return true;
}

void storePhotograph(const db::Database& photos, const QString& memberNo, const QImage& picture)
{
    db::Transaction transaction(photos);
    // Deleting first serves members with and without a row alike and leaves one row for the
    // member. The new flags put it among the waiting cards, even if an earlier picture was already
    // printed.
    db::execute(photos, QStringLiteral("DELETE FROM PHOTOS WHERE MemberNo = ?"), {memberNo});
    db::execute(photos,
                QStringLiteral("INSERT INTO PHOTOS (MemberNo, Picture, NewPicture, Printed) VALUES (?, ?, ?, ?)"),
                {memberNo, pngBytes(picture), true, false});
    transaction.commit();
}

void setPhotoFlags(const db::Database& photos, const QString& memberNo, bool newPicture, bool printed)
{
    // For a member without a photo row the UPDATE matches nothing and adds no row.
    db::execute(photos, QStringLiteral("UPDATE PHOTOS SET NewPicture = ?, Printed = ? WHERE MemberNo = ?"),
                {newPicture, printed, memberNo});
}

QStringList waitingCards(const db::Database& photos)
{
    QStringList numbers;
    for (const QSqlRecord& row :
         db::rows(photos, QStringLiteral("SELECT MemberNo FROM PHOTOS WHERE NewPicture = ? ORDER BY MemberNo"), {true}))
        numbers << row.value(0).toString();
    return numbers;
}

void markCardsPrinted(const db::Database& photos, const QStringList& memberNos)
{
    db::Transaction transaction(photos);
    for (const QString& memberNo : memberNos)
        setPhotoFlags(photos, memberNo, false, true);
    transaction.commit();
}

} // namespace folivar::members

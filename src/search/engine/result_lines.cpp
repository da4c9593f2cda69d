/*
 * Puts together the texts of tree lines and node tags from single values or the columns of a row.
 * Values are read through Column, which turns a missing column into Null, so the same functions
 * accept rows of different queries.
 */
#include "result_lines.h"

#include "shared/text_helpers.h"

namespace folivar::search {

QVariant JoinedOrNull(const QString& prefix, const QVariant& value, const QString& suffix)
{
    if (value.isNull())
        return NullText();
    return prefix + value.toString() + suffix;
}

QVariant Column(const QSqlRecord& row, const char* name)
{
    // QSqlRecord ignores case in column names, so "Shelf" also finds SHELF.
    const int at = row.indexOf(QString::fromLatin1(name));
    return at < 0 ? NullText() : row.value(at);
}

QString ShelfPart(const QSqlRecord& row)
{
    const QString colon = QStringLiteral(":");
    // With Locn "MAIN", Collection Null and Shelf "823" the result is "MAIN:823".
    return TrimNull(JoinedOrNull(QString(), Column(row, "Locn"), colon))
        + TrimNull(JoinedOrNull(QString(), Column(row, "Collection"), colon))
        + TrimNull(Column(row, "Shelf"));
}

QString RecordTag(const QString& brn, const QString& description)
{
    return QStringLiteral("(") + brn + QStringLiteral(")\r\r") + description;
}

QString AuthorityTag(const QString& type, const QString& arn, const QString& heading)
{
    return QStringLiteral("(") + type + QLatin1Char(' ') + arn + QStringLiteral(")\r\r") + heading;
}

QString MemberLine(const QSqlRecord& row)
{
    // The separators are fixed, so an empty field leaves its comma or brackets standing.
    return Column(row, "Surname").toString() + QStringLiteral(", ") + Column(row, "FirstNames").toString()
        + QStringLiteral(" (") + Column(row, "MemberNo").toString() + QStringLiteral("),  :") + QStringLiteral(", ")
        + TrimNull(Column(row, "Description")) + QStringLiteral(", ") + TrimNull(Column(row, "Category"))
        + QStringLiteral(", ") + TrimNull(Column(row, "Addr1")) + QStringLiteral(",      [ ")
        + TrimNull(Column(row, "Phone")) + QStringLiteral("]");
}

} // namespace folivar::search

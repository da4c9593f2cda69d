#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace folivar::search {

// The texts of the result tree's lines that do not depend on the surface.

// A value between a prefix and a suffix, or Null when the value is Null (the
// system's "+" on texts): TrimNull of it drops a missing value with its label.
QVariant JoinedOrNull(const QString& prefix, const QVariant& value, const QString& suffix);

// Location, collection and shelf of a catalogue row, each followed by ":"
// but the shelf, each left out with its colon when Null.
QString ShelfPart(const QSqlRecord& row);

// The tag of a record node: "(", the BRN, ")", two carriage returns and the
// record's description.
QString RecordTag(const QString& brn, const QString& description);

// The tag of an authority node: "(", type, a blank, number, ")", two
// carriage returns and the heading.
QString AuthorityTag(const QString& type, const QString& arn, const QString& heading);

// The line of a member row (MemberNo, Surname, FirstNames, Description,
// Category, Addr1, Phone).
QString MemberLine(const QSqlRecord& row);

// A column of a row, Null when the row has no such column.
QVariant Column(const QSqlRecord& row, const char* name);

} // namespace folivar::search

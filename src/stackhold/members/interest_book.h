#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace folivar::members {

// The three forms of the interests list. Each row has the INTERESTS columns
// (MemberNo, ARNType, ARN, DateAdded) and the heading's ARNValue.
enum class InterestList {
    All,          // every interest with its heading (type and number)
    Member,       // the same for one member number
    AllByNumber,  // every interest with every heading of the same number, once
};

struct InterestStatement {
    QString sql;
    QVariantList values;
};
InterestStatement interestList(InterestList form, const QString& memberNo = {});

// "Surname, FirstNames" of the member with exactly this number, the surname
// with its blanks trimmed.
std::optional<QString> memberNameFor(const db::Database& db, const QString& memberNo);

// The heading with this number and type.
struct Heading {
    QString type;
    QString value;
};
std::optional<Heading> lookUpHeading(const db::Database& db, const QString& arn, const QString& type);

enum class RegisterOutcome { Registered, AlreadyRegistered, Failed };

// Records the member's interest in the heading, dated today. Neither the
// member nor the heading needs to exist. A second interest of the member in
// the same heading gives AlreadyRegistered; any other failure gives Failed
// and the engine's text in *engineText. Nothing is written on failure.
RegisterOutcome registerInterest(const db::Database& db, const QString& memberNo, const QString& type,
                                 const QString& arn, const QDate& today, QString* engineText = nullptr);

// Deletes every interest of the member number; the number deleted.
int deleteInterests(const db::Database& db, const QString& memberNo);

// The selection formula of "Interests by Members": one member's new titles,
// or every member's when memberNo is empty, catalogued from start to end.
QString interestsReportFormula(const QString& memberNo, const QDate& start, const QDate& end);

} // namespace folivar::members

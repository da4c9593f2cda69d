#pragma once

#include "platform/db/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace folivar {

// The loan rules of one member type and publication type (a PRIVS row), each
// value empty when the row holds none.
struct LendingPrivileges {
    std::optional<int> days;         // loan days
    std::optional<int> daysGrace;    // days of grace before a fine
    std::optional<Money> fine;       // the fine for one period
    std::optional<int> daysPerFine;  // days in one fine period
};

// The issue limits of the member type (TYPEMEMBERS) and of the publication
// type (TYPEPUBS); an empty one caps nothing.
struct IssueLimits {
    std::optional<QDate> memberType;
    std::optional<QDate> pubType;
};

// The error for a rule value a calculation needs and the row lacks, naming
// its column ("Days", "DaysGrace", "Fine", "DaysPerFine").
QString missingPrivilegeError(const QString& column);

} // namespace folivar

/*
 * Gathers the lending rules for a member type and publication type. The PRIVS row and the GLOBAL
 * values pass through the same fineRules, so both sources yield the same kind of terms, and
 * fromPrivileges tells them apart. Empty columns become absent values, not zeros, so a caller can
 * tell "no rule" from a rule of 0.
 */
#include "loan_terms.h"

#include "platform/db/sql.h"
#include "shared/program_values.h"

#include <functional>

namespace folivar::loanhall {

namespace {

std::optional<int> wholeNumber(const QVariant& value)
{
    // Tested before toInt(), which would turn null and empty text into 0; for the quota that would
    // mean no loans at all instead of no limit.
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toInt();
}

std::optional<Money> amount(const QVariant& value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return Money::fromVariant(value);
}

// Takes a lookup by column name instead of a record, because GLOBAL values come through a function
// and not a row.
LendingPrivileges fineRules(const std::function<QVariant(const QString&)>& value)
{
    LendingPrivileges p;
    p.days = wholeNumber(value(QStringLiteral("Days")));
    p.daysGrace = wholeNumber(value(QStringLiteral("DaysGrace")));
    p.fine = amount(value(QStringLiteral("Fine")));
    p.daysPerFine = wholeNumber(value(QStringLiteral("DaysPerFine")));
    return p;
}

// A missing row, a null and an unreadable date all come out as no limit.
std::optional<QDate> limit(const db::Database& db, const QString& sql, const QString& key)
{
    const QDate day = db::readDate(db::scalar(db, sql, {key}));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

std::optional<LoanTerms> PrivilegesFor(const db::Database& db, const QString& memberType, const QString& pubType)
{
    if (memberType.isEmpty())
        return std::nullopt;
    const auto rows = db::rows(db,
                               QStringLiteral("SELECT PRIVS.* FROM PRIVS JOIN TYPEMEMBERS "
                                              "ON TYPEMEMBERS.MemberType = PRIVS.MemberType "
                                              "WHERE PRIVS.MemberType = ? AND PRIVS.PubType = ?"),
                               {memberType, pubType});
    if (rows.empty())
        return std::nullopt;
    const QSqlRecord& row = rows.front();
    LoanTerms terms;
    terms.privileges = fineRules([&row](const QString& c) { return row.value(c); });
    // Unlike the fine, the fee is not optional, so the difference between an empty fee and a zero
    // one is not kept.
    terms.lendingFee = Money::fromVariant(row.value(QStringLiteral("LendingFee")));
    terms.items = wholeNumber(row.value(QStringLiteral("Items")));
    terms.fromPrivileges = true;
    return terms;
}

LoanTerms GlobalFineTerms()
{
    LoanTerms terms;
    terms.privileges = fineRules([](const QString& c) { return GlobalValue(c); });
    return terms;
}

IssueLimits IssueLimitsFor(const db::Database& db, const QString& memberType, const QString& pubType)
{
    return {limit(db, QStringLiteral("SELECT NoIssueAfter FROM TYPEMEMBERS WHERE MemberType = ?"), memberType),
            limit(db, QStringLiteral("SELECT NoIssueAfter FROM TYPEPUBS WHERE PubType = ?"), pubType)};
}

} // namespace folivar::loanhall

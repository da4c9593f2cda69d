/*
 * Works out proposals for the GLOBAL counters from the numbers already in use, without writing
 * anything. Record and authority numbers come from Max in SQL. Accession and member numbers can
 * hold other text, so highestOf reads them row by row and a function passed to it decides which
 * ones count.
 */
#include "counter_proposals.h"

#include "platform/db/sql.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace folivar::parameters {

namespace {

constexpr qint64 FirstAccessionOfYear = 1000;

// Text that is no number, a negative number and one too large for 64 bits all give nothing.
std::optional<qint64> asNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok && number >= 0 ? std::optional<qint64>(number) : std::nullopt;
}

bool isDigits(QStringView text)
{
    // isDigit also accepts the digits of other scripts; the limit of 128 leaves only 0 to 9.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

std::optional<qint64> oneMoreThanMax(const db::Database& db, const QString& sql)
{
    const QVariant highest = db::scalar(db, sql);
    // Max over an empty table is null, so no proposal is made.
    if (highest.isNull())
        return std::nullopt;
    const std::optional<qint64> number = asNumber(highest.toString());
    return number ? std::optional<qint64>(*number + 1) : std::nullopt;
}

// The number an accession number counts for: the digits after the year and
// "/" of the year's numbers, or a plain number; none for any other.
std::optional<qint64> accessionNumber(const QString& accNo, const QString& yearPrefix)
{
    if (accNo.startsWith(yearPrefix)) {
        const QStringView rest = QStringView(accNo).mid(yearPrefix.size());
        qsizetype digits = 0;
        // Only the leading digits count: for 2024, "2024/12a" gives 12 and "2024/a" gives nothing.
        // "2023/50" lacks the prefix and is not all digits, so it is skipped.
        while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128)
            ++digits;
        return digits == 0 ? std::nullopt : asNumber(rest.left(digits).toString());
    }
    return isDigits(accNo) ? asNumber(accNo) : std::nullopt;
}

std::optional<qint64> highestOf(const db::Database& db, const QString& sql,
                                const std::function<std::optional<qint64>(const QString&)>& numberOf)
{
    std::optional<qint64> highest;
    QSqlQuery q = db::exec(db, sql);
    while (q.next())
        if (const std::optional<qint64> number = numberOf(q.value(0).toString()))
            highest = std::max(highest.value_or(*number), *number);
    return highest;
}

} // namespace

CounterProposals proposeCounters(const db::Database& db, int year)
{
    CounterProposals p;
    p.nextBrn = oneMoreThanMax(db, QStringLiteral("SELECT Max(BRN) FROM PUBS"));
    p.nextArn = oneMoreThanMax(db, QStringLiteral("SELECT Max(ARN) FROM AUTHORITIES"));
    const QString yearPrefix = QString::number(year) + u'/';
    const std::optional<qint64> accession = highestOf(
        db, QStringLiteral("SELECT AccNo FROM STOCK"), [&](const QString& accNo) { return accessionNumber(accNo, yearPrefix); });
    p.nextAccNo = accession ? *accession + 1 : FirstAccessionOfYear;
    // "0012" counts as 12, while "A12" is passed over.
    const std::optional<qint64> member = highestOf(db, QStringLiteral("SELECT MemberNo FROM MEMBERS"),
                                                   [](const QString& no) { return isDigits(no) ? asNumber(no) : std::nullopt; });
    if (member)
        p.nextMemberNo = *member + 1;
    return p;
}

} // namespace folivar::parameters

/*
 * Holds the statements behind members' registered interests: listing, recording and deleting them,
 * looking up the names and headings that go with them, and building the report's selection
 * formula. interestList() returns SQL with its values for the caller to run, while the functions
 * given a database run theirs at once. An interest is a member number with a heading's type and
 * number. Values from the caller are bound to placeholders or added through the formula builder.
 */
#include "interest_book.h"

#include "platform/db/db_error.h"
#include "platform/db/sql.h"
#include "platform/report/formula_builder.h"

namespace folivar::members {

InterestStatement interestList(InterestList form, const QString& memberNo)
{
    const QString columns = QStringLiteral("INTERESTS.MemberNo AS MemberNo, INTERESTS.ARNType AS ARNTYPE, "
                                           "INTERESTS.ARN AS ARN, INTERESTS.DateAdded AS DateAdded, "
                                           "AUTHORITIES.ARNValue AS ARNValue");
    // Joins on the number alone, so an interest in number 7 of one type is also listed with a
    // heading 7 of another type. DISTINCT then drops rows that come out identical.
    if (form == InterestList::AllByNumber)
        return {QStringLiteral("SELECT DISTINCT ") + columns
                    + QStringLiteral(" FROM INTERESTS INNER JOIN AUTHORITIES ON INTERESTS.ARN = AUTHORITIES.ARN "
                                     "ORDER BY MemberNo, ARNTYPE, ARN"),
                {}};
    // Joining on the type as well pairs an interest with its own heading; an interest without such
    // a heading is left out by the inner join.
    QString sql = QStringLiteral("SELECT ") + columns
                  + QStringLiteral(" FROM INTERESTS INNER JOIN AUTHORITIES ON INTERESTS.ARN = AUTHORITIES.ARN "
                                   "AND INTERESTS.ARNType = AUTHORITIES.ARNType");
    QVariantList values;
    if (form == InterestList::Member) {
        sql += QStringLiteral(" WHERE INTERESTS.MemberNo = ?");
        values << memberNo;
    }
    sql += QStringLiteral(" ORDER BY INTERESTS.MemberNo, INTERESTS.ARNType, INTERESTS.ARN");
    return {sql, values};
}

std::optional<QString> memberNameFor(const db::Database& db, const QString& memberNo)
{
    const auto found =
        db::rows(db, QStringLiteral("SELECT Surname, FirstNames FROM MEMBERS WHERE MemberNo = ?"), {memberNo});
    if (found.empty())
        return std::nullopt;
    // A Null name becomes empty text, so a member without a surname gives ", " and the first
    // names.
    return found.front().value(0).toString().trimmed() + QStringLiteral(", ") + found.front().value(1).toString();
}

std::optional<Heading> lookUpHeading(const db::Database& db, const QString& arn, const QString& type)
{
    const auto found = db::rows(db, QStringLiteral("SELECT ARNType, ARNValue FROM AUTHORITIES WHERE ARN = ? AND ARNType = ?"),
                                {arn, type});
    if (found.empty())
        return std::nullopt;
    return Heading{found.front().value(0).toString(), found.front().value(1).toString()};
}

// Makes no query for an earlier interest first: the table's key decides, and the duplicate-key
// error is turned into AlreadyRegistered. The date is stored as midnight of the given day.
RegisterOutcome registerInterest(const db::Database& db, const QString& memberNo, const QString& type,
                                 const QString& arn, const QDate& today, QString* engineText)
{
    const db::ErrorClass result = db::tryExecute(
        db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN, DateAdded) VALUES (?, ?, ?, ?)"),
        {memberNo, type, arn, QDateTime(today, QTime(0, 0))}, engineText);
    switch (result) {
    case db::ErrorClass::None: return RegisterOutcome::Registered;
    case db::ErrorClass::DuplicateKey: return RegisterOutcome::AlreadyRegistered;
    default: return RegisterOutcome::Failed;
    }
}

int deleteInterests(const db::Database& db, const QString& memberNo)
{
    return db::execute(db, QStringLiteral("DELETE FROM INTERESTS WHERE MemberNo = ?"), {memberNo});
}

QString interestsReportFormula(const QString& memberNo, const QDate& start, const QDate& end)
{
    report::FormulaBuilder formula;
    // With no member named, this condition takes the place of the member number and lets through
    // types that sort from '01' upwards as text.
    if (memberNo.isEmpty())
        formula.part(QStringLiteral("{MEMBERS.MEMBERTYPE}>='01'"));
    else
        formula.part(QStringLiteral("{MEMBERS.MEMBERNo}=")).text(memberNo);
    // Both end dates count as inside the range. The DATE( opened here is closed by the bracket
    // that begins the next part, so the parts must stay in this order.
    formula.part(QStringLiteral(" AND {PUBS.CATDate} >=DATE(")).date(start);
    formula.part(QStringLiteral(") AND {PUBS.CATDate} <=DATE(")).date(end).part(QStringLiteral(")"));
    return formula.formula();
}

} // namespace folivar::members

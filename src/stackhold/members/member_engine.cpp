/*
 * Does the database work for member records: numbering, finding, adding, changing and deleting
 * them, and listing them by type and category. Each function gets the database as a parameter and
 * keeps nothing between calls. A new number takes two steps, first a proposal to show and then the
 * taking of it once the user has answered. The last functions return only SQL text, to be run by
 * the caller with the member number as its one value.
 */
#include "member_engine.h"

#include "platform/db/counters.h"
#include "platform/db/schema_info.h"
#include "platform/db/sql.h"
#include "shared/text_helpers.h"

namespace folivar::members {

namespace {

// The longest user name and reason that stampReason keeps; the rest is cut off.
constexpr int UserWidth = 20;
constexpr int ReasonWidth = 50;

} // namespace

// Only reads the counter and reserves nothing, so two workstations can be shown the same number.
// takeAnsweredMemberNo settles which number is used.
QString proposedMemberNo(const db::Database& db)
{
    return PadNumber(TrimNull(db::scalar(db, QStringLiteral("SELECT NextMemberNo FROM GLOBAL"))));
}

// The counter moves on whatever the answer was. If 105 was proposed but another workstation has
// taken it since, an unchanged answer gets 106, padded like the proposal. A number the user typed
// instead is returned as it is, and the number taken goes unused.
QString takeAnsweredMemberNo(const db::Database& db, const QString& answer, const QString& proposal)
{
    const qint64 taken = db::takeNextNumber(db, db::Counter::NextMemberNo, db::EmptyCounter::CountsAsZero);
    return answer == proposal ? PadNumber(QString::number(taken)) : answer;
}

bool memberExists(const db::Database& db, const QString& memberNo)
{
    return db::scalar(db, QStringLiteral("SELECT 1 FROM MEMBERS WHERE MemberNo = ?"), {memberNo}).isValid();
}

// Member numbers come before barcodes, so a text that is one member's number and another's barcode
// finds the first. If several members share a barcode, the lowest number in text or column order
// wins.
std::optional<QString> lookUpMember(const db::Database& db, const QString& text)
{
    if (memberExists(db, text))
        return text;
    const QVariant byBarcode = db::scalar(
        db, QStringLiteral("SELECT MemberNo FROM MEMBERS WHERE BarCode = ? ORDER BY MemberNo"), {text});
    if (byBarcode.isValid())
        return byBarcode.toString();
    return std::nullopt;
}

// The number is passed twice because it also serves as the first barcode. The member type is read
// from GLOBAL within the statement itself.
void addNewMember(const db::Database& db, const QString& memberNo, const QDate& today)
{
    db::execute(db,
                QStringLiteral("INSERT INTO MEMBERS (MemberNo, BarCode, Language, JoinDate, MemberType, StatusType, Balance) "
                               "SELECT ?, ?, 'eng', ?, (SELECT DefaultMemberType FROM GLOBAL), '1', 0"),
                {memberNo, memberNo, today});
}

bool HasOpenLoans(const db::Database& db, const QString& memberNo)
{
    return db::scalar(db, QStringLiteral("SELECT 1 FROM ISSUES WHERE MemberNo = ? AND DateReturned IS NULL"), {memberNo})
        .isValid();
}

// Removes all the member's loans, open ones too, so HasOpenLoans has to be asked beforehand. The
// transaction keeps the two deletions together: loans do not vanish while the member stays.
void deleteMember(const db::Database& db, const QString& memberNo)
{
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("DELETE FROM ISSUES WHERE MemberNo = ?"), {memberNo});
    db::execute(db, QStringLiteral("DELETE FROM MEMBERS WHERE MemberNo = ?"), {memberNo});
    tx.commit();
}

// Unlike deleteMember, this leaves the member's rows in ISSUES alone.
void deleteMemberRow(const db::Database& db, const QString& memberNo)
{
    db::execute(db, QStringLiteral("DELETE FROM MEMBERS WHERE MemberNo = ?"), {memberNo});
}

QString cleanReason(const QString& reason)
{
    QString text = reason.trimmed();
    while (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    return text.trimmed();
}

// The reason is cleaned before it is cut, so blanks in front do not use up its 50 characters.
// Without a reason the whole stamp is empty, with no user or date either.
DefaultStamp stampReason(const QString& typedReason, const QString& userName, const QDate& today)
{
    const QString reason = cleanReason(typedReason).left(ReasonWidth);
    if (reason.isEmpty())
        return {};
    return {reason, userName.left(UserWidth), today};
}

void saveMember(const db::Database& db, const QString& memberNo, const QVariantMap& changes)
{
    // With no changes the SET list would be empty and the statement not valid SQL.
    if (changes.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        // Column names cannot be bound as values and go into the SQL text, so each must be a plain
        // identifier. The throw comes before the transaction starts, so one bad name leaves the
        // record unchanged.
        if (!db::isPlainIdentifier(it.key()))
            throw db::DbError(db::ErrorClass::Other, QStringLiteral("No member column is named %1.").arg(it.key()));
        sets.append(it.key() + QStringLiteral(" = ?"));
        values.append(it.value());
    }
    // Must come last, to match the placeholder in WHERE. Changes to FirstNames and Surname give
    // "SET FirstNames = ?, Surname = ? WHERE MemberNo = ?" with three values in that order.
    values.append(memberNo);
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET %1 WHERE MemberNo = ?").arg(sets.join(QStringLiteral(", "))), values);
    tx.commit();
}

QList<CodeEntry> memberTypes(const db::Database& db)
{
    QList<CodeEntry> types;
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT MemberType, Description FROM TYPEMEMBERS ORDER BY MemberType")))
        types.append({r.value(0).toString(), TrimNull(r.value(1))});
    return types;
}

QStringList categoriesOfType(const db::Database& db, const QString& memberType)
{
    QStringList categories;
    for (const QSqlRecord& r : db::rows(db,
                                        QStringLiteral("SELECT Category FROM MEMBERS WHERE MemberType = ? "
                                                       "GROUP BY Category ORDER BY Category"),
                                        {memberType}))
        categories.append(TrimNull(r.value(0)));
    return categories;
}

// COALESCE lets an empty category find the members whose Category is null, which a plain
// comparison would never match.
QList<CodeEntry> membersOfCategory(const db::Database& db, const QString& memberType, const QString& category)
{
    QList<CodeEntry> members;
    for (const QSqlRecord& r : db::rows(db,
                                        QStringLiteral("SELECT MemberNo, Surname, FirstNames FROM MEMBERS "
                                                       "WHERE MemberType = ? AND COALESCE(Category, '') = ? ORDER BY Surname"),
                                        {memberType, category})) {
        // A name is built only when both parts are present; otherwise the entry has its number and
        // an empty text.
        const bool named = !r.value(1).isNull() && !r.value(2).isNull();
        members.append({TrimNull(r.value(0)),
                        named ? (TrimNull(r.value(1)) + QStringLiteral(", ") + TrimNull(r.value(2))).trimmed() : QString()});
    }
    return members;
}

// The left join keeps loans whose publication type has no entry in TYPEPUBS, with a null
// Description. Loans without a matching PUBS row are left out.
QString memberLoansStatement()
{
    return QStringLiteral("SELECT ISSUES.*, PUBS.ISBD, PUBS.ISBDPrefix, TYPEPUBS.Description "
                          "FROM PUBS JOIN ISSUES ON ISSUES.BRN = PUBS.BRN "
                          "LEFT JOIN TYPEPUBS ON TYPEPUBS.PubType = PUBS.PubType "
                          "WHERE ISSUES.MemberNo = ? ORDER BY ISSUES.DateIssued DESC");
}

// The names are joined into the text in the order given, which is also the order of the fields in
// the result. The list must not be empty.
QString memberRowStatement(const QStringList& columns)
{
    return QStringLiteral("SELECT %1 FROM MEMBERS WHERE MemberNo = ?").arg(columns.join(QStringLiteral(", ")));
}

QString distributionStatement()
{
    return QStringLiteral("SELECT MemberNo, Channel, Priority, Days FROM MEMDISTRIBUTION WHERE MemberNo = ?");
}

} // namespace folivar::members

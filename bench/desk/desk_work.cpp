/*
 * Prepares a generated library for the desk run and picks the members and copies the run will use.
 * In one transaction it sets uniform lending terms, selects free copies and overdue loans, and
 * loads some members with loans and postings. The lists it answers are cut so that no copy serves
 * two purposes. A library too small for the run throws before the commit is reached.
 */
#include "desk_work.h"

#include "platform/db/sql.h"

#include <QDateTime>

#include <stdexcept>

namespace folivar::bench {

namespace {

// Together the busy members take 25 * 20 = 500 free copies, on top of those the run itself issues.
constexpr int kBusyMembers = 25, kBusyLoans = 20, kBusyPostings = 200;

QStringList firstColumn(const db::Database& db, const QString& sql, const QVariantList& values)
{
    QStringList list;
    for (const QSqlRecord& row : db::rows(db, sql, values))
        list << row.value(0).toString();
    return list;
}

// Removes what it answers, so successive calls on one list never hand out the same entry. A
// shorter list gives what it has.
QStringList takeFront(QStringList& from, int n)
{
    QStringList taken = from.mid(0, n);
    from.remove(0, std::min(n, int(from.size())));
    return taken;
}

// The run reads its copies by index, so a short list has to stop it here. The queries are limited
// to the number needed, so the count reported is what was found.
void needAtLeast(const QStringList& list, int n, const char* what)
{
    if (list.size() < n)
        throw std::runtime_error(QStringLiteral("the library has %1 %2, the run needs %3; generate more titles")
                                     .arg(list.size())
                                     .arg(QString::fromLatin1(what))
                                     .arg(n)
                                     .toStdString());
}

// k is the member's place among the busy ones; it keeps loan times and document numbers of
// different members apart.
void giveBusyMember(const db::Database& db, const QString& memberNo, const QStringList& copies, int k)
{
    const QDateTime issued(QDate(2026, 12, 10), QTime(10, 0));
    // Each loan gets its own second: member 2's copy 5 is issued 45 seconds after 10:00. Due on 24
    // December, these loans are not overdue on the desk's day. The BRN is taken from the copy's
    // STOCK row.
    for (int j = 0; j < copies.size(); ++j)
        db::execute(db,
                    QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue) "
                                   "SELECT ?, AccNo, BRN, ?, ? FROM STOCK WHERE AccNo = ?"),
                    {memberNo, issued.addSecs(k * kBusyLoans + j), QDate(2026, 12, 24), copies[j]});
    // Alternates a fine of 1.50, still wholly owing, with a payment of 1.00 that has nothing left
    // open, one a day. Member 1's posting 3 gets the number H00000203.
    for (int j = 0; j < kBusyPostings; ++j) {
        const bool fine = j % 2 == 0;
        const double amount = fine ? 1.5 : -1.0;
        db::execute(db,
                    QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, OriginalAmount, "
                                   "CurrentAmount) VALUES (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("H%1").arg(k * kBusyPostings + j, 8, 10, QLatin1Char('0')),
                     fine ? QStringLiteral("FINES") : QStringLiteral("CASH"), memberNo,
                     QDateTime(QDate(2025, 1, 1), QTime(9, 0)).addDays(j), amount, fine ? amount : 0.0});
    }
}

} // namespace

DeskWork PrepareDeskWork(const db::Database& db, int operations)
{
    DeskWork work;
    db::Transaction tx(db);
    // The old terms go first; the cross join then writes one row for each pair of member type and
    // publication type, so every loan runs on the same terms.
    db::execute(db, QStringLiteral("DELETE FROM PRIVS"));
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Items, Days, DaysGrace, Fine, DaysPerFine, "
                                   "LendingFee) SELECT t.MemberType, p.PubType, 1000, 14, 2, 0.5, 7, 2 "
                                   "FROM TYPEMEMBERS t CROSS JOIN TYPEPUBS p"));
    // Copies on the shelf whose title nobody has bespoken.
    QStringList free = firstColumn(db,
                                   QStringLiteral("SELECT s.AccNo FROM STOCK s "
                                                  "LEFT JOIN ISSUES i ON i.AccNo = s.AccNo AND i.DateReturned IS NULL "
                                                  "LEFT JOIN RESERVATIONS r ON r.BRN = s.BRN "
                                                  "WHERE i.AccNo IS NULL AND r.BRN IS NULL AND s.Status = '0' "
                                                  "ORDER BY s.AccNo DESC LIMIT ?"),
                                   {kBusyMembers * kBusyLoans + operations});
    // For 50 operations this asks for 550 copies: 500 for the busy members and 50 left for the run
    // to issue.
    needAtLeast(free, kBusyMembers * kBusyLoans + operations, "free copies");
    // Loans overdue on the desk's day, of members that exist, of titles
    // nobody has bespoken.
    QStringList overdue = firstColumn(db,
                                      QStringLiteral("SELECT i.AccNo FROM ISSUES i JOIN MEMBERS m ON m.MemberNo = i.MemberNo "
                                                     "LEFT JOIN RESERVATIONS r ON r.BRN = i.BRN "
                                                     "WHERE i.DateReturned IS NULL AND i.DateDue < ? AND r.BRN IS NULL "
                                                     "ORDER BY i.AccNo LIMIT ?"),
                                      {QDate(2026, 12, 1), 2 * operations});
    // Two for each round, since one loan is returned and a different one renewed.
    needAtLeast(overdue, 2 * operations, "overdue loans");
    // The busy members come from the end of the member numbers and the borrowers from the start,
    // so the groups stay apart once there are 75 members.
    work.busyMembers = firstColumn(db, QStringLiteral("SELECT MemberNo FROM MEMBERS ORDER BY MemberNo DESC LIMIT ?"),
                                   {kBusyMembers});
    needAtLeast(work.busyMembers, kBusyMembers, "members");
    work.borrowers = firstColumn(db, QStringLiteral("SELECT MemberNo FROM MEMBERS ORDER BY MemberNo LIMIT 50"), {});
    for (int k = 0; k < kBusyMembers; ++k)
        giveBusyMember(db, work.busyMembers[k], takeFront(free, kBusyLoans), k);
    tx.commit();
    // The loop above took the busy members' share, so exactly one copy for each operation is left.
    work.freeCopies = free;
    work.overdueCopies = takeFront(overdue, operations);
    // What remains after the copies to return were taken off the front.
    work.renewedCopies = overdue;
    return work;
}

} // namespace folivar::bench

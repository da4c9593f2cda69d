/*
 * Fills an empty database with a small, fixed library whose rows sit just on, before and after the
 * borders that report formulas test. The rows go in table by table inside one transaction and
 * refer to each other through literal numbers, so a member, title or copy number changed in one
 * table must be changed in the others too. The dates are arranged around the day that fixtureNow
 * gives, and tests install that time as the clock before they run reports.
 */
#include "report_fixture.h"

#include "platform/db/money.h"
#include "platform/db/sql.h"

#include <QDir>

namespace folivar::test {

namespace {

// With the time left out this is midnight, so at(2024, 3, 1) is the first instant after 29
// February and the nearest value that "up to 29 February" must leave out.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The text must be one that Money::parse accepts, because value() is taken without a check. The
// Money is wrapped in a QVariant so that it can stand in the same value lists as texts and dates.
QVariant money(const char* amount)
{
    return QVariant::fromValue(Money::parse(QString::fromLatin1(amount)).value());
}

const QVariant Null;

} // namespace

// If the variable is not set, QDir gets an empty path, which it takes as the working folder.
QString sourceReportsFolder()
{
    return QDir(qEnvironmentVariable("FOLIVAR_SOURCE_DIR")).filePath(QStringLiteral("reports"));
}

// A leap day makes "one year back" an edge of its own: addYears(-1) gives 28 February 2023. Loans
// and stock dated 28 February 2023 therefore fall on that border, and those of 27 February 23:59
// fall one minute before it.
QDateTime fixtureNow()
{
    return at(2024, 2, 29, 10);
}

// Some rows lack a partner on purpose: loans L2 to L12 name copies that STOCK does not hold, and
// loan L9 belongs to member 99999999, who is not in MEMBERS. A report that joins these tables is
// thus tested on loans with nothing to join.
void fillReportFixture(const db::Database& db)
{
    db::Transaction tx(db);
    const auto run = [&db](const char* sql, const QVariantList& values) { db::execute(db, QString::fromLatin1(sql), values); };

    // The number is bound twice, as MemberNo and as BarCode. "-0001" sorts below "00000000"
    // because the minus sign comes before the digits.
    for (const QVariantList& m : QList<QVariantList>{
             {"00000001", "Adams", "Ann", "A", "Staff"},
             {"00000002", "Brown", "Ben", "A", Null},
             {"00000003", "O'Neill", "Cara", "J", "Schools"},
             {"-0001", "Dube", "Dan", "A", "Staff"},
             {"00000006", "Evans", "Eve", Null, "Staff"}})
        run("INSERT INTO MEMBERS (MemberNo, BarCode, Surname, FirstNames, MemberType, Category) VALUES (?, ?, ?, ?, ?, ?)",
            {m[0], m[0], m[1], m[2], m[3], m[4]});

    // Catalogued well before today, late on today itself (23:30), and at the midnight that ends
    // today.
    run("INSERT INTO PUBS (BRN, PubType, ISBD, CatDate) VALUES (?, ?, ?, ?)", {"00000001", "01", "Salt and sea", at(2024, 2, 10, 9)});
    run("INSERT INTO PUBS (BRN, PubType, ISBD, CatDate) VALUES (?, ?, ?, ?)", {"00000002", "02", "Monthly birds", at(2024, 2, 29, 23, 30)});
    run("INSERT INTO PUBS (BRN, PubType, ISBD, CatDate) VALUES (?, ?, ?, ?)", {"00000003", "01", "Rivers", at(2024, 3, 1)});

    // AccNo, BarCode, BRN, Shelf, StockTakeDate, StockDate, OverNight, Channel
    for (const QVariantList& s : QList<QVariantList>{
             {"24/00001", "BC1", "00000001", "823 ADA", at(2024, 2, 1), at(2024, 2, 29, 8, 15), true, "CH1"},
             {"24/00002", "BC2", "00000002", "abc", at(2024, 2, 15, 17, 45), at(2023, 2, 28), false, "CH2"},
             {"24/00003", "BC3", "00000003", Null, Null, at(2023, 2, 27, 23, 59), Null, Null},
             {"~99", "BC4", "00000001", "ZZZZ", at(2024, 2, 14, 23, 59, 59), at(2024, 3, 1), true, Null},
             {"A/5", "BC5", "00000002", "ZZZZZ", at(2024, 2, 15), Null, false, Null},
             {"O'Brien/1", "QUOTE'1", "00000003", "100 OBR", at(2024, 2, 20), at(2023, 6, 1), false, Null}})
        run("INSERT INTO STOCK (AccNo, BarCode, BRN, Shelf, ShelfSort, StockTakeDate, StockDate, OverNight, Channel, Status, "
            "Locn, Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 'MAIN', ?)",
            {s[0], s[1], s[2], s[3], s[3], s[4], s[5], s[6], s[7], money("12.50")});

    // One deletion today, one in the last minute of yesterday and one after today, so a formula of
    // the form "on or after today" must drop only 23/00008.
    for (const QVariantList& d : QList<QVariantList>{
             {"23/00009", at(2024, 2, 29, 16, 20)}, {"23/00008", at(2024, 2, 28, 23, 59)}, {"23/00007", at(2024, 3, 2)}})
        run("INSERT INTO STOCKAUDIT (AccNo, BRN, StockTakeDate, Locn) VALUES (?, '00000001', ?, 'MAIN')", {d[0], d[1]});

    // MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned, FineDue, FinePaid
    for (const QVariantList& l : QList<QVariantList>{
             {"00000001", "24/00001", "00000001", at(2024, 2, 1, 10), QDate(2024, 2, 15), Null, Null, Null},
             {"00000001", "L2", "00000002", at(2024, 2, 20, 11), QDate(2024, 2, 29), Null, Null, Null},
             {"00000002", "L3", "00000001", at(2024, 2, 29, 18), QDate(2024, 3, 14), Null, Null, Null},
             {"00000002", "L4", "00000003", at(2023, 2, 28, 9), QDate(2023, 3, 14), at(2023, 3, 20, 10), money("3.00"), Null},
             {"00000003", "L5", "00000002", at(2023, 2, 27, 23, 59), QDate(2023, 3, 13), at(2023, 3, 13, 9), money("0"), money("0")},
             {"-0001", "L6", "00000001", at(2024, 1, 10, 9), QDate(2024, 1, 24), Null, Null, Null},
             {"00000003", "L7", "00000001", at(2024, 2, 10, 9), QDate(2024, 2, 24), at(2024, 2, 28, 9), money("2.00"), money("2.00")},
             {"00000003", "24/00001", "00000001", at(2023, 12, 1, 9), QDate(2023, 12, 15), at(2023, 12, 14, 9), Null, Null},
             {"99999999", "L9", "00000002", at(2024, 2, 25, 9), QDate(2024, 3, 10), Null, Null, Null},
             {"00000003", "O'Brien/1", "00000003", at(2024, 2, 28, 12), QDate(2024, 3, 13), Null, Null, Null},
             {"00000006", "L12", "00000002", at(2024, 2, 26, 9), QDate(2024, 3, 11), at(2024, 2, 27, 9), Null, Null}})
        run("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned, FineDue, FinePaid) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]});

    // "1984 Group" and " Blank start" sort before "A". With letter case ignored, "Zz" equals the
    // usual upper limit "zz" and "ZZA" lies just past it.
    for (const QVariantList& a : QList<QVariantList>{
             {"PERS", "00000001", "Adams, Ann"}, {"PERS", "00000002", "zebra"}, {"PERS", "00000003", "1984 Group"},
             {"SUBJ", "00000004", " Blank start"}, {"SUBJ", "00000005", "Zz"}, {"SUBJ", "00000006", "ZZA"},
             {"SERI", "00000007", "Series One"}, {"PUBL", "00000008", "Penguin"}, {"KEYW", "00000009", Null}})
        run("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)", a);

    run("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES ('00000001', 'PERS', '00000001')", {});
    run("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES ('00000003', 'SUBJ', '00000005')", {});
    // KeyValue holds the number of an authority. Title 00000001 has two rows for the same heading,
    // so a join from that heading meets the title twice.
    for (const QVariantList& c : QList<QVariantList>{
             {"00000001", "700", "a", "00000001"}, {"00000001", "700", "b", "00000001"},
             {"00000002", "606", "a", "00000005"}, {"00000003", "700", "a", "00000001"}})
        run("INSERT INTO CAT (BRN, MARC, Item, Seg, KeyValue) VALUES (?, ?, ?, '0', ?)", c);

    // TrxType, DocNumber, MemberNo, DocDate, Description
    for (const QVariantList& t : QList<QVariantList>{
             {"CASH", "1", "00000001", at(2024, 2, 29), "17"}, {"FINES", "2", "00000001", at(2024, 2, 29, 23, 59, 59), "Overdue fine"},
             {"FEES", "3", "00000002", at(2024, 2, 28, 23, 59, 59), "Annual fee"}, {"CASH", "4", "00000002", at(2024, 3, 1), "18"},
             {"WAIV", "1", "00000001", at(2024, 2, 29), "17"}})
        run("INSERT INTO RMTRANSACTIONS (TrxType, DocNumber, MemberNo, DocDate, Description, OriginalAmount, CurrentAmount) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {t[0], t[1], t[2], t[3], t[4], money("1.00"), money("1.00")});

    // The channels are those of copies 24/00001 and 24/00002. CH1 has two members, so its order by
    // Priority can be seen.
    for (const QVariantList& d : QList<QVariantList>{{"00000001", "CH1", 1, 7}, {"00000002", "CH1", 2, 5}, {"00000003", "CH2", 1, 3}})
        run("INSERT INTO MEMDISTRIBUTION (MemberNo, Channel, Priority, Days) VALUES (?, ?, ?, ?)", d);
    run("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved) VALUES ('00000002', '00000001', ?)", {QDate(2024, 2, 20)});
    run("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved) VALUES ('00000003', '00000002', ?)", {QDate(2024, 2, 21)});
    run("INSERT INTO BUDGETS (PubType, Locn, Previous, Current) VALUES ('01', 'MAIN', ?, ?)", {money("100"), money("120")});
    run("INSERT INTO BUDGETS (PubType, Locn, Previous, Current) VALUES ('02', 'BRANCH', ?, ?)", {money("50"), money("60")});
    tx.commit();
}

} // namespace folivar::test

/*
 * Gives a test a database on the engine named by its parameter, filled with a small library whose
 * contents are known, and points the program's globals and clock at it. SetUp installs the clock,
 * the database and the user name first, then writes the lookup rows, the members and the ledger,
 * and last the loans through addLoan. A derived fixture calls this SetUp before it adds its own
 * changes. count and nextMemberNo read back what a test has left behind.
 */
#pragma once

#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace folivar::test {

// Fixed, so that a date the program takes from the clock can be compared exactly, as the fee tests
// do with FeesPaidDate.
inline const QDate Today(2026, 12, 17);

// A small library of members, over both engines:
//   "123"      Ndlovu, Thandi   type A, STAFF; one returned and one open loan
//   "00000123" Zulu, Sipho      type A, STAFF
//   "00000555" Botha (no first names), barcode "555"; type J, STAFF;
//              one returned loan, and a ledger row, an interest, a bespeak,
//              and a distribution row
//   "00000600" Abrahams, Lee    type J, PUPIL; an open loan of a record that is gone
// NextMemberNo is 41 and the default member type A.
class MemberFixture : public ::testing::TestWithParam<db::Engine> {
protected:
    // Stands before db, whose initialiser calls it: members are built in the order they are
    // declared.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    FixedClock clock{QDateTime(Today, QTime(10, 30))};
    dialogs::ScriptedResponder responder;

    void SetUp() override
    {
        setClock(&clock);
        g().gDB = db;
        g().gUserName = QStringLiteral("librarian");
        // Run one by one in this order. The lookup tables are emptied before they are filled, so
        // that they hold just the rows given here.
        for (const char* sql : {
                 "DELETE FROM TYPEMEMBERS",
                 "INSERT INTO TYPEMEMBERS (MemberType, Description) VALUES ('A', 'Adult'), ('J', 'Junior')",
                 "DELETE FROM TYPEMEMSTATUS",
                 "INSERT INTO TYPEMEMSTATUS (StatusType, Description) VALUES ('1', 'Active'), ('2', 'Suspended')",
                 "DELETE FROM CATEGORIES",
                 "INSERT INTO CATEGORIES (Category) VALUES ('PUPIL'), ('STAFF')",
                 "DELETE FROM LOCATIONS",
                 "INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Main Library')",
                 "DELETE FROM TYPEPUBS",
                 "INSERT INTO TYPEPUBS (PubType, Description) VALUES ('01', 'Book')",
                 "UPDATE GLOBAL SET NextMemberNo = 41, DefaultMemberType = 'A'",
                 "INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000001', '01', 'Salt and sea')",
                 "INSERT INTO MEMBERS (MemberNo, BarCode, Surname, FirstNames, MemberType, Category) VALUES "
                 "('123', '123', 'Ndlovu', 'Thandi', 'A', 'STAFF'), "
                 "('00000123', '00000123', 'Zulu', 'Sipho', 'A', 'STAFF'), "
                 "('00000555', '555', 'Botha', NULL, 'J', 'STAFF'), "
                 "('00000600', '00000600', 'Abrahams', 'Lee', 'J', 'PUPIL')",
                 "INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, CurrentAmount) VALUES ('1', 'FINE', '00000555', 2)",
                 "INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES ('00000555', 'SUBJ', '00000009')",
                 "INSERT INTO RESERVATIONS (MemberNo, BRN) VALUES ('00000555', '00000001')",
                 "INSERT INTO MEMDISTRIBUTION (MemberNo, Channel, Priority, Days) VALUES ('00000555', 'Post', 1, 7)",
             })
            db::execute(db, QString::fromLatin1(sql));
        addLoan("123", "A1", "00000001", QDateTime(QDate(2026, 11, 1), QTime(9, 0)), QDateTime(QDate(2026, 11, 10), QTime(12, 0)));
        addLoan("123", "A2", "00000001", QDateTime(QDate(2026, 12, 1), QTime(9, 0)), {});
        addLoan("00000555", "A3", "00000001", QDateTime(QDate(2026, 10, 1), QTime(9, 0)), QDateTime(QDate(2026, 10, 5), QTime(9, 0)));
        // No PUBS row is written for BRN 00000099, which makes this the loan whose record is gone.
        addLoan("00000600", "A4", "00000099", QDateTime(QDate(2026, 12, 2), QTime(9, 0)), {});
    }
    // The clock is a member of the fixture, so its address has to be withdrawn before the fixture
    // is destroyed.
    void TearDown() override { setClock(nullptr); }

    void addLoan(const char* memberNo, const char* accNo, const char* brn, const QDateTime& issued, const QDateTime& returned)
    {
        // The due date is 14 days after the issue date: A2, issued on 1 December 2026, falls due
        // on the 15th and is overdue by Today. An invalid `returned` is bound as a null, which is
        // what makes a loan open.
        db::execute(db,
                    QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue, DateReturned) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(memberNo), QString::fromLatin1(accNo), QString::fromLatin1(brn), issued,
                     issued.date().addDays(14), returned.isValid() ? QVariant(returned) : QVariant()});
    }

    int count(const QString& sql, const QVariantList& values = {}) const
    {
        return db::scalar(db, sql, values).toInt();
    }

    // Handed back as a QVariant so that a null can still be told from 0.
    QVariant nextMemberNo() const { return db::scalar(db, QStringLiteral("SELECT NextMemberNo FROM GLOBAL")); }
};

} // namespace folivar::test

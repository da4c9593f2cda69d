/*
 * Sets up a small library on a fixed afternoon for the loan desk tests, with helpers that add
 * loans and bespeaks and run a scan. SetUp writes the members, titles, copies and privileges first
 * and then reads the global row and the desk tables from them. A test adds its own rows with lend
 * and bespeak and passes a member and a copy to check, which looks both up afresh. The responder
 * class lets a test change things while a message box is open.
 */
#pragma once

#include "loanhall/desk/desk_tables.h"
#include "loanhall/desk/loan_check.h"
#include "loanhall/desk/member_lookup.h"
#include "loanhall/desk/stock_lookup.h"
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace folivar::test {

// Answers the boxes through the test's script, and the first time a box is
// up does what happens meanwhile: the assistant's clicks, another desk's
// writes.
class WhileTheFirstBoxIsUp final : public dialogs::Responder {
public:
    // Installs itself as the program's responder. The script is held by reference, so it must
    // outlive this object, and the destructor makes that script the responder again.
    WhileTheFirstBoxIsUp(dialogs::Responder& script, std::function<void()> meanwhile)
        : script_(script), meanwhile_(std::move(meanwhile))
    {
        dialogs::setResponder(this);
    }
    ~WhileTheFirstBoxIsUp() override { dialogs::setResponder(&script_); }
    dialogs::Answer message(const dialogs::Message& box) override
    {
        // The action is taken out of the member before it runs. If it brings up a message box of
        // its own, that box finds nothing left to run and goes straight to the script, so the
        // action happens once and cannot recurse.
        if (auto act = std::exchange(meanwhile_, nullptr))
            act();
        return script_.message(box);
    }
    // Input and file boxes go to the script without setting off the action; message boxes alone do
    // that.
    std::optional<QString> input(const dialogs::Input& box) override { return script_.input(box); }
    QString file(const dialogs::FileChoice& box) override { return script_.file(box); }

private:
    dialogs::Responder& script_;
    std::function<void()> meanwhile_;
};

// A small library for the desk: members 123 (adult, with bar code and ID
// number), 456 and 789 (adults), 00000123 and 555 (a type without a
// TYPEMEMBERS row); two copies A1 (bar code BC1) and A2 of record 1, copy A3
// of record 2, copy A9 "Not received". Adults may borrow 2 books for 14 days,
// 2 days' grace, 0.50 a week begun, lending fee 2.00. Monday 4 March 2024,
// half past two in the afternoon; open Monday to Friday.
class DeskFixture : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    FixedClock fixed{QDateTime(QDate(2024, 3, 4), QTime(14, 30, 15))};
    loanhall::DeskTables tables;

    void SetUp() override
    {
        setClock(&fixed);
        g().gDB = db;
        g().gUserName = QStringLiteral("assistant-with-a-long-name");
        g().gComputerName = QStringLiteral("DESK1");
        // The columns are MemberNo, BarCode, IDNo, MemberType, StatusType and Surname. 00000123 is
        // a different member from 123, which shows whether a lookup pads or strips zeros.
        const char* members[][6] = {
            {"123", "B123", "ID123", "A", "1", "Reader"},  {"456", "B456", "ID456", "A", "1", "Other"},
            {"789", "B789", "ID789", "A", "1", "Third"},   {"00000123", "", "", "A", "1", "Padded"},
            {"555", "", "", "X", "1", "Untyped"},
        };
        for (const auto& m : members)
            db::execute(db,
                        QStringLiteral("INSERT INTO MEMBERS (MemberNo, BarCode, IDNo, MemberType, StatusType, Surname, "
                                       "FirstNames, Phone, Addr1, ExpiryDate) VALUES (?, ?, ?, ?, ?, ?, 'Ann', '555 1234', "
                                       "'1 High St', ?)"),
                        {m[0], m[1], m[2], m[3], m[4], m[5], QDate(2025, 1, 1)});
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('1', '01', 'First title'), "
                                       "('2', '01', 'Second title')"));
        const char* copies[][4] = {{"A1", "1", "BC1", "0"}, {"A2", "1", "", "0"}, {"A3", "2", "", "0"},
                                   {"A9", "2", "", "9"}};
        // An empty bar code is stored as NULL for a copy, while a member without one gets an empty
        // string.
        for (const auto& c : copies)
            db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status) VALUES (?, ?, ?, ?)"),
                        {c[0], c[1], *c[2] ? QVariant(QString::fromLatin1(c[2])) : QVariant(), c[3]});
        db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Items, Days, DaysGrace, Fine, "
                                       "DaysPerFine, LendingFee) VALUES ('A', '01', 2, 14, 2, 0.5, 7, 2)"));
        // The general fine terms differ from the adult privileges above, 0.10 against 0.50 and no
        // grace against 2 days, so a result shows which of the two was applied. The update has to
        // come before ReadGlobalRow.
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET DaysGrace = 0, Fine = 0.1, DaysPerFine = 0"));
        ReadGlobalRow();
        tables = loanhall::ReadDeskTables(db);
    }
    void TearDown() override { setClock(nullptr); }

    // A loan row as the desk writes it.
    void lend(const QString& accNo, const QString& memberNo, const QDate& due, const QDateTime& issued = {})
    {
        // The BRN is copied from the STOCK row, so an unknown accNo inserts nothing and raises no
        // error. Without an issue time the loan starts 14 days before it is due: due 4 March 2024,
        // issued 19 February at midnight.
        db::execute(db,
                    QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue) "
                                   "SELECT ?, AccNo, BRN, ?, ? FROM STOCK WHERE AccNo = ?"),
                    {memberNo, issued.isValid() ? issued : due.startOfDay().addDays(-14), due, accNo});
    }
    // The default date is three days before the fixture's Monday. The from and to dates are not
    // set.
    void bespeak(const QString& memberNo, const QString& brn, const QDate& on = QDate(2024, 3, 1))
    {
        db::execute(db, QStringLiteral("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved) VALUES (?, ?, ?)"),
                    {memberNo, brn, on});
    }
    std::optional<QSqlRecord> member(const QString& memberNo)
    {
        return loanhall::LookupMember(db, nullptr, memberNo).member;
    }
    // An empty memberNo stands for a scan with no member at the desk and passes no record at all.
    loanhall::LoanCheck check(const QString& memberNo, const QString& accNo,
                              std::function<std::optional<QSqlRecord>(const QString&)> switchTo = {})
    {
        const auto item = loanhall::LookupStockItem(db, accNo);
        // EXPECT is used because an ASSERT cannot return from a function with a result. An unknown
        // copy is reported here, and the check goes on with an empty item instead of reading a
        // missing one.
        EXPECT_TRUE(item.has_value()) << accNo.toStdString();
        return loanhall::CheckScannedItem({db, tables, memberNo.isEmpty() ? std::nullopt : member(memberNo),
                                           item.value_or(loanhall::StockItem{}), true, QDate(), std::move(switchTo)});
    }
    qint64 count(const QString& sql, const QVariantList& values = {})
    {
        return db::scalar(db, sql, values).toLongLong();
    }
};

} // namespace folivar::test

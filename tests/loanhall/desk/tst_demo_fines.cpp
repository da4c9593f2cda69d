// The demo library's loans as the desk meets them: fines that nobody has
// marked in the fines window are not taken for paid.
#include "loanhall/desk/desk_tables.h"
#include "loanhall/desk/fine_receipt.h"
#include "loanhall/desk/loan_actions.h"
#include "loanhall/desk/member_lookup.h"
#include "newlibrary/demo_library.h"
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::loanhall::Armed;
using folivar::loanhall::LoanWrite;
using folivar::test::TestDatabase;

namespace {

// Fills a database with the demo library as of 17 December 2026. The clock and the demo data share
// that day, so which loans are overdue does not depend on when the test runs.
class DemoFines : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    FixedClock fixed{QDateTime(QDate(2026, 12, 17), QTime(11, 0))};

    void SetUp() override
    {
        setClock(&fixed);
        g().gDB = db;
        addDemoLibrary(db, DemoSize{}, fixed.now().date());
        // Read after the demo library is in place, so that the program's values reflect what it
        // wrote.
        ReadGlobalRow();
    }
    void TearDown() override { setClock(nullptr); }
    qint64 count(const QString& sql, const QVariantList& values = {})
    {
        return db::scalar(db, sql, values).toLongLong();
    }
};

} // namespace

// Checks the demo rows as delivered, then takes two or more overdue books through return, fine and
// receipt with the desk's own functions.
TEST_P(DemoFines, OpenLoansCarryNoFineAndAPartReceiptClosesOnlyTheFineItPays)
{
    // Guards the next check, which would hold trivially if no loan were open.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE DateReturned IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE DateReturned IS NULL AND "
                                   "(FinePaid IS NOT NULL OR FineDue IS NOT NULL OR FineOutstanding IS NOT NULL)")),
              0);
    // A paid amount without a receipt number would look like a payment still waiting to be
    // receipted. An empty number counts as none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FinePaid IS NOT NULL AND "
                                   "(FineReceiptNo IS NULL OR FineReceiptNo = '')")),
              0);

    // Member 00000005 brings back two overdue books.
    const QString memberNo = QStringLiteral("00000005");
    const loanhall::DeskTables tables = loanhall::ReadDeskTables(db);
    const auto member = loanhall::LookupMember(db, nullptr, memberNo).member;
    ASSERT_TRUE(member.has_value());
    const auto overdue = db::rows(db,
                                  QStringLiteral("SELECT AccNo FROM ISSUES WHERE MemberNo = ? AND "
                                                 "DateReturned IS NULL AND DateDue < ? ORDER BY AccNo"),
                                  {memberNo, fixed.now().date()});
    // At least two are needed, one fine to pay and one that must stay open.
    ASSERT_GE(overdue.size(), 2u);
    for (const QSqlRecord& loan : overdue) {
        const auto item = loanhall::LookupStockItem(db, loan.value(0).toString());
        const auto check = loanhall::CheckScannedItem({db, tables, member, *item, true, QDate(), {}});
        // ReturnBook acts on the outcome of the check, so the test stops here unless the copy is
        // armed for return.
        ASSERT_EQ(check.armed, Armed::ReturnAndRenew);
        ASSERT_EQ(loanhall::ReturnBook(db, tables, check), LoanWrite::Written);
    }
    auto fines = loanhall::UnpaidFines(db, memberNo);
    // Each of the overdue returns has to leave one unpaid fine, or the count after the receipt
    // would prove nothing.
    ASSERT_EQ(fines.size(), overdue.size());

    // The assistant types 3.00 against the first fine only.
    db::execute(db, QStringLiteral("UPDATE ISSUES SET FinePaid = 3 WHERE IssueId = ?"),
                {fines.front().value(QStringLiteral("IssueId"))});
    const Money firstFine = Money::fromVariant(fines.front().value(QStringLiteral("FineDue")));
    const auto receipt = loanhall::TakeFineReceipt(db, memberNo);
    ASSERT_TRUE(receipt.number.has_value());
    // Money counts in ten-thousandths, so 30000 units are the 3.00 paid. A fine of 5.00 would give
    // a waiver of 2.00. The fines left unmarked add nothing to it.
    EXPECT_EQ(receipt.waived, firstFine - Money::fromUnits(30000));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FineReceiptNo = ?"),
                    {QString::number(*receipt.number)}),
              1);
    // One fine fewer is listed, so the receipt closed the marked one and left the others to be
    // paid later.
    EXPECT_EQ(loanhall::UnpaidFines(db, memberNo).size(), overdue.size() - 1);
}

FOLIVAR_BOTH_ENGINES(DemoFines);

// Four desks, each a process of its own with its own connection, issue,
// return, renew and take receipts on three copies at random. Whatever the
// order in which they meet, no copy is lent twice at once and every fine is
// charged once.
#include "desk_fixture.h"

#include "loanhall/desk/fine_receipt.h"
#include "loanhall/desk/loan_actions.h"

#include <QRandomGenerator>

#include <sys/wait.h>
#include <unistd.h>

using namespace folivar;
using folivar::loanhall::Armed;
using folivar::loanhall::LoanWrite;
using folivar::test::DeskFixture;

namespace {

constexpr int Desks = 4;
constexpr int ActionsPerDesk = 100;

class FourDesks : public DeskFixture {
protected:
    // One desk's working day: each action checks a copy for a member, waits
    // a moment as an assistant does, then acts on that check. The desk's
    // clock moves a day an action, so loans fall overdue. Runs in a child.
    int work(int desk)
    {
        const db::Database own = fixture.connectAgain();
        g().gDB = own;
        g().gComputerName = QStringLiteral("DESK%1").arg(desk);
        QRandomGenerator random(quint32(7919 * (desk + 1)));
        const QStringList copies{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};
        const QStringList members{QStringLiteral("123"), QStringLiteral("456"), QStringLiteral("789")};
        try {
            for (int i = 0; i < ActionsPerDesk; ++i) {
                fixed.advance(24 * 3600 + desk);
                const QString memberNo = members[random.bounded(int(members.size()))];
                const QString accNo = copies[random.bounded(int(copies.size()))];
                const int action = random.bounded(4);
                if (action == 3) {
                    db::execute(own,
                                QStringLiteral("UPDATE ISSUES SET FinePaid = FineDue WHERE MemberNo = ? AND "
                                               "FineDue <> 0 AND FinePaid IS NULL AND "
                                               "(FineReceiptNo IS NULL OR FineReceiptNo = '')"),
                                {memberNo});
                    try {
                        loanhall::TakeFineReceipt(own, memberNo);
                    } catch (const db::DbError&) {
                        // Receipted at another desk meanwhile: this receipt wrote nothing.
                    }
                    continue;
                }
                const auto item = loanhall::LookupStockItem(own, accNo);
                const auto check = loanhall::CheckScannedItem(
                    {own, tables, loanhall::LookupMember(own, nullptr, memberNo).member, *item, true, QDate(), {}});
                usleep(random.bounded(10000));
                if (action == 0 && check.armed == Armed::Issue)
                    loanhall::IssueBook(own, check, check.dueDate);
                else if (action == 1 && check.armed != Armed::Issue && check.armed != Armed::Nothing)
                    loanhall::ReturnBook(own, tables, check);
                else if (action == 2 && check.armed == Armed::ReturnAndRenew)
                    loanhall::ReNewBook(own, tables, check, {});
            }
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "desk %d: %s\n", desk, e.what());
            return 1;
        }
        return 0;
    }
};

} // namespace

TEST_P(FourDesks, NoCopyIsLentTwiceAndEveryFineIsChargedOnce)
{
    // Every copy starts out on loan, overdue.
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 2, 20));
    lend(QStringLiteral("A2"), QStringLiteral("456"), QDate(2024, 2, 21));
    lend(QStringLiteral("A3"), QStringLiteral("789"), QDate(2024, 2, 22));
    std::vector<pid_t> children;
    for (int desk = 0; desk < Desks; ++desk) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(work(desk));
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES")), 20);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT AccNo FROM ISSUES WHERE DateReturned IS NULL "
                                   "GROUP BY AccNo HAVING COUNT(*) > 1) twice")),
              0);
    const qint64 fined = count(QStringLiteral("SELECT COUNT(*) FROM ISSUES WHERE FineDue <> 0"));
    EXPECT_GE(fined, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE TrxType = 'FINES'")), fined);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE TrxType = 'LEND'")), fined);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RMTRANSACTIONS WHERE TrxType = 'CASH'")),
              count(QStringLiteral("SELECT COUNT(DISTINCT FineReceiptNo) FROM ISSUES WHERE FineReceiptNo <> ''")));
    // Each fine's posting is for that fine.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISSUES i WHERE FineDue <> 0 AND NOT EXISTS (SELECT 1 FROM "
                                   "RMTRANSACTIONS t WHERE t.TrxType = 'FINES' AND t.MemberNo = i.MemberNo AND "
                                   "t.CurrentAmount = i.FineDue AND t.Description = 'Accession No:' || i.AccNo)")),
              0);
}

FOLIVAR_BOTH_ENGINES(FourDesks);

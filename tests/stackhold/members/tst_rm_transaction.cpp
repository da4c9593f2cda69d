/*
 * Works the members' transactions window as a user would and compares its boxes and grid with the
 * RMTRANSACTIONS, RMTRXTYPES and MEMBERS tables. A test looks a member up first, since postings,
 * renewals and deletion act on the member loaded, then posts, renews, sorts, rolls up or deletes.
 * The tables are read directly beside the window, so a wrong display and a wrong write show up
 * separately. Refusals are checked from both sides: the text told, and that no row was written
 * and, where it matters, no document number used up.
 */
#include "member_fixture.h"

#include "platform/report/report_form.h"
#include "shared/grid/date_box.h"
#include "stackhold/members/member_account.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/members/rm_transaction.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "support/refuse_statements.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <memory>

using namespace folivar;
using members::RMTransaction;
using shell::MDIParent;

namespace {

// Member "00000555" (barcode "555") has one ledger row of 2 from the fixture.
class MembersTransactions : public test::MemberFixture {
protected:
    std::unique_ptr<RMTransaction> window;

    // The base fixture goes first, because the window is created against the database that it
    // prepares.
    void SetUp() override
    {
        MemberFixture::SetUp();
        window = std::make_unique<RMTransaction>();
        window->show();
    }
    // A report form left open by the print test is deleted first; in the other tests current() may
    // be null, and deleting null does nothing. The window is closed before the base fixture takes
    // its database away.
    void TearDown() override
    {
        delete report::ReportForm::current();
        window.reset();
        shell::clearRegistry();
        MemberFixture::TearDown();
    }

    // Finds a child by object name, as a QLineEdit unless told otherwise. ASSERT_NE cannot be used
    // in a function that returns a value, so a missing control is noted with its name by
    // EXPECT_NE.
    template <typename T = QLineEdit>
    T* control(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Sends the signal of the Return key directly, so the look-up runs whether or not the box has
    // the focus. Setting the text without this call leaves the earlier member loaded, which the
    // deletion test relies on.
    void enter(const QString& text)
    {
        control("Text1(0)")->setText(text);
        emit control("Text1(0)")->returnPressed();
    }
    // Posts to the member already loaded, so enter has to come first. The type is matched by its
    // exact text; the amount goes in as typed, so that the window does the parsing.
    void post(const char* type, const char* amount)
    {
        auto* types = control<QListWidget>("DBList1");
        types->setCurrentItem(types->findItems(QString::fromLatin1(type), Qt::MatchExactly).value(0));
        control("Text3")->setText(QString::fromLatin1(amount));
        control<QPushButton>("SSCommand2")->click();
    }
    // Reads what the grid displays, row by row from the top. Blank cells are left out of column 1
    // only, so its list can be shorter than the grid; other columns keep blanks and stay in step
    // with the rows.
    QStringList gridColumn(int column) const
    {
        QStringList values;
        const QAbstractItemModel* model = control<QTableView>("TDBGridS1")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString value = model->index(row, column).data().toString();
            if (!value.isEmpty() || column != 1)
                values << value;
        }
        return values;
    }
    QString balance() const { return control("Text5")->text(); }
    // Counts in the table itself, whatever the grid shows.
    int ledgerRows(const char* memberNo) const
    {
        return count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE MemberNo = ?"),
                     {QString::fromLatin1(memberNo)});
    }
};

TEST_P(MembersTransactions, AMemberIsFoundByBarcodeAndAnUnknownTextListsItsOwnRows)
{
    enter(QStringLiteral("555"));
    // The barcode typed is replaced by the member number it belongs to.
    EXPECT_EQ(control("Text1(0)")->text(), QStringLiteral("00000555"));
    EXPECT_TRUE(control<QWidget>("Picture4")->isVisible());
    EXPECT_EQ(control("Text1(11)")->text(), QStringLiteral("Botha"));
    EXPECT_EQ(gridColumn(1), QStringList{QStringLiteral("FINE")});
    EXPECT_EQ(balance(), QStringLiteral("2.00"));
    EXPECT_TRUE(responder.messages().isEmpty());

    // A ledger row whose MemberNo has no member behind it. The look-up must fail, yet the grid
    // still lists what is stored under the text typed.
    db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, CurrentAmount) "
                                   "VALUES ('9', 'CASH', 'ghost', -1)"));
    // The quoted text comes second on purpose: the grid check after the loop sees its result.
    // Pasted into a statement it would list the whole ledger; bound as a value it lists nothing.
    for (const char* typed : {"ghost", "x' OR '1'='1"}) {
        responder.clear();
        enter(QString::fromLatin1(typed));
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Member cannot be found ")}) << typed;
        EXPECT_FALSE(control<QWidget>("Picture4")->isVisible()) << typed;
    }
    EXPECT_TRUE(gridColumn(1).isEmpty());  // the second text selects no row
    enter(QStringLiteral("ghost"));
    EXPECT_EQ(gridColumn(1), QStringList{QStringLiteral("CASH")});
}

// The type list shows whole rows within its panel, and the ledger's dates
// read as every other window shows them, in either engine.
TEST_P(MembersTransactions, TheTypeListShowsWholeRowsAndLedgerDatesTheSystemsForm)
{
    // This member has no ledger rows of its own in the fixture, so the one added here is the only
    // date in the grid.
    db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, CurrentAmount) "
                                   "VALUES ('77', 'CASH', '00000123', ?, -1)"),
                {QDateTime(QDate(2026, 9, 7), QTime(0, 0))});
    enter(QStringLiteral("00000123"));
    EXPECT_EQ(gridColumn(2), QStringList{QStringLiteral("7 Sep 2026")});

    auto* types = control<QListWidget>("DBList1");
    const int row = types->sizeHintForRow(0);
    const int shown = types->viewport()->height();
    // At least two types must be visible, and the height must be a whole multiple of a row. With
    // rows of 17 pixels, 34 or 51 would pass and 40 would cut one off.
    EXPECT_GE(shown, 2 * row);
    EXPECT_EQ(shown % row, 0) << shown << " pixels for rows of " << row;
    // The list and the widget two levels above it have different parents, so both rectangles are
    // mapped to the window before they are compared.
    const QRect inWindow(types->mapTo(window.get(), QPoint(0, 0)), types->size());
    const QWidget* top = types->parentWidget()->parentWidget();
    EXPECT_TRUE(QRect(top->mapTo(window.get(), QPoint(0, 0)), top->size()).contains(inWindow));
}

TEST_P(MembersTransactions, ManualPostingsTakeTheTypesSignAndTheNumberTheTextStartsWith)
{
    enter(QStringLiteral("00000123"));
    const QString grouping = QStringLiteral("cannot be read: a comma may only part the thousands, as in 1,234.50.");
    // The balances run on from case to case. CASH counts down and FINES up: -25, then 25 more
    // makes 0, 12 makes 12, and 1,234.50 makes 1,246.50. A CASH amount of -1,000 has its sign
    // turned and adds 1,000, giving 2,246.50. The refused cases come last and leave that sum as it
    // is.
    const struct {
        const char* type;
        const char* typed;
        const char* balance;  // "": refused
        const char* refusal;
    } cases[] = {
        {"CASH", "25", "-25.00", nullptr},
        {"FINES", "25", "0.00", nullptr},
        {"FINES", " 12abc", "12.00", nullptr},
        {"FINES", "1,234.50", "1,246.50", nullptr},
        {"CASH", "-1,000 refund", "2,246.50", nullptr},
        {"FINES", "abc", "", "Please enter an amount"},
        {"FINES", "0", "", "Please enter an amount"},
        {"FINES", "1,23", "", "The amount 1,23 "},
        {"FINES", "1234,567.8", "", "The amount 1234,567.8 "},
        {"FINES", "12,345,6", "", "The amount 12,345,6 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        responder.clear();
        const int before = ledgerRows("00000123");
        post(c.type, c.typed);
        if (*c.balance) {
            EXPECT_TRUE(responder.messages().isEmpty());
            EXPECT_EQ(ledgerRows("00000123"), before + 1);
            EXPECT_EQ(balance(), QString::fromLatin1(c.balance));
            // The amount box is emptied once a posting succeeds, so a second click cannot repeat
            // it.
            EXPECT_TRUE(control("Text3")->text().isEmpty());
        } else {
            const QString refusal = QString::fromLatin1(c.refusal);
            // A refusal that ends in a space is only the start of the message and gets the
            // grouping text added; the others are complete.
            EXPECT_EQ(responder.messageTexts(),
                      QStringList{refusal.endsWith(u' ') ? refusal + grouping : refusal});
            EXPECT_EQ(ledgerRows("00000123"), before);
        }
    }
    // An amount beyond the largest is told as too large and posts nothing.
    responder.clear();
    const int before = ledgerRows("00000123");
    // Fifteen digits without commas, so the grouping rule has nothing to object to and only the
    // size can be refused.
    post("FINES", "123456789012345");
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("The amount 123456789012345 is too large.")});
    EXPECT_EQ(ledgerRows("00000123"), before);
    // The sign is stored with the row: 25 typed for CASH is kept as -25, not merely shown so.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE MemberNo = '00000123' AND "
                                   "TrxType = 'CASH' AND OriginalAmount = -25")),
              1);
}

TEST_P(MembersTransactions, APostingThatWouldTakeTheBalanceOutOfRangeIsRefusedBeforeItsNumberIsTaken)
{
    enter(QStringLiteral("00000123"));
    // Reads the number that FINES has reached. It is taken after the first posting, so a change
    // can only come from the refused one.
    const auto fines = [this] {
        return db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FINES'")).toInt();
    };
    post("FINES", "99,999,999,999");
    ASSERT_EQ(balance(), QStringLiteral("99,999,999,999.00"));
    const int number = fines();
    responder.clear();
    // 99,999,999,999 and 1 make 100,000,000,000, just past the limit of 99,999,999,999.9999. The
    // amount alone is fine; it is the sum that is refused.
    post("FINES", "1");
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("A posting of 1.00 would take the balance of member 00000123 "
                                         "(99,999,999,999.00) outside the range an account can hold, "
                                         "-99,999,999,999.9999 to 99,999,999,999.9999. Nothing has been posted.")});
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(fines(), number);
    EXPECT_EQ(ledgerRows("00000123"), 1);
    // Unlike after a posting that succeeds, the text stays in the box.
    EXPECT_EQ(control("Text3")->text(), QStringLiteral("1"));
    // Up to the last ten-thousandth; the balance shown reads back as itself.
    responder.clear();
    // Brings the balance to exactly the limit, which is still allowed, and so tests that the bound
    // is inclusive.
    post("FINES", "0.9999");
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(balance(), QStringLiteral("99,999,999,999.9999"));
    // Posts the balance as displayed, with commas and four decimals. Only if no digit was lost on
    // the way to the screen does it come out at 0.00. The temporary bytes live until the call
    // returns.
    post("CASH", balance().toLatin1().constData());
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(balance(), QStringLiteral("0.00"));
    // A renewal that would pass the range is refused before its number too.
    db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Subs = 50, SubsCycle = 12 WHERE MemberType = 'A'"));
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = ? WHERE MemberNo = '00000123'"), {QDate(2024, 3, 31)});
    // Fills the account to the limit again, so a fee of 50.00 cannot fit. It is the fourth row of
    // this test, and the count of 4 below shows that the renewal added none.
    post("FINES", "99,999,999,999.9999");
    const int fees = db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FEES'")).toInt();
    responder.clear();
    control<QPushButton>("SSCommand5")->click();
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("A posting of 50.00 would take the balance")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FEES'")).toInt(), fees);
    EXPECT_EQ(ledgerRows("00000123"), 4);
}

TEST_P(MembersTransactions, APostingRefusedAfterItsNumberNamesTheNumberAndWritesNothing)
{
    // Read before the attempt. The second message must name this very number, because the posting
    // had already taken it when its row was refused.
    const int number = db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'CASH'")).toInt();
    // Only inserts into the ledger fail; looking the member up and taking a number still work, so
    // the failure comes at the last step.
    test::refuseStatements(db, test::Statement::Insert, QStringLiteral("RMTRANSACTIONS"));
    enter(QStringLiteral("00000123"));
    post("CASH", "5");
    const QStringList texts = responder.messageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QLatin1String(test::RefusedText)));
    EXPECT_EQ(texts[1], QStringLiteral("Trx Type:CASH Document Number: %1").arg(number));
    EXPECT_EQ(ledgerRows("00000123"), 0);
}

TEST_P(MembersTransactions, RenewalMovesTheDueDateByTheCycleAndRefusesWithoutOne)
{
    db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Subs = 50, SubsCycle = 12 WHERE MemberType = 'A'"));
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = ?, FeesLastDueDate = ? WHERE MemberNo = '00000123'"),
                {QDate(2024, 3, 31), QDate(2023, 3, 31)});
    enter(QStringLiteral("00000123"));
    control<QPushButton>("SSCommand5")->click();
    // Twelve months on from 31 Mar 2024. The other box still shows the last due date as loaded, 31
    // Mar 2023.
    EXPECT_EQ(control("Text6(1)")->text(), QStringLiteral("31 Mar 2025"));
    EXPECT_EQ(control("Text6(0)")->text(), QStringLiteral("31 Mar 2023"));
    EXPECT_EQ(gridColumn(1), QStringList{QStringLiteral("FEES")});
    EXPECT_EQ(balance(), QStringLiteral("0.00"));  // not recomputed

    // The date is removed behind the window's back while its box still shows 31 Mar 2025. The
    // renewal must go by the stored date and refuse, so the one FEES row remains the only one.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = NULL WHERE MemberNo = '00000123'"));
    control<QPushButton>("SSCommand5")->click();
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(ledgerRows("00000123"), 1);
}

TEST_P(MembersTransactions, RenewalStartsFromAFeeDueDateTypedIntoItsBox)
{
    db::execute(db, QStringLiteral("UPDATE TYPEMEMBERS SET Subs = 50, SubsCycle = 12 WHERE MemberType = 'A'"));
    // Each case gives the text typed, the date shown after the renewal, the date stored and the
    // number of FEES rows. With a cycle of 12 months, 2026-12-31 becomes 31 Dec 2027.
    const struct {
        const char* typed;
        const char* shown;
        QVariant stored;
        int fees;
    } cases[] = {
        {"2026-12-31", "31 Dec 2027", QDate(2027, 12, 31), 1},
        {"30 Sep 2026", "30 Sep 2027", QDate(2027, 9, 30), 1},
        {"not a date", "", QVariant(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts without ledger rows or a due date, so the fee count belongs to that
        // case alone. The look-up after it loads the empty date into the box.
        db::execute(db, QStringLiteral("DELETE FROM RMTRANSACTIONS WHERE MemberNo = '00000123'"));
        db::execute(db, QStringLiteral("UPDATE MEMBERS SET FeesDueDate = NULL WHERE MemberNo = '00000123'"));
        enter(QStringLiteral("00000123"));
        // Cleared after the look-up, so only what the renewal says is counted.
        responder.clear();
        control("Text6(1)")->setText(QString::fromLatin1(c.typed));
        control<QPushButton>("SSCommand5")->click();
        // For the text that is no date the box goes back to what it held before, which is empty
        // here, and the stored date stays NULL.
        EXPECT_EQ(control("Text6(1)")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT FeesDueDate FROM MEMBERS WHERE MemberNo = '00000123'"))),
                  c.stored.toDate());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RMTRANSACTIONS WHERE MemberNo = '00000123' AND TrxType = 'FEES'")),
                  c.fees);
        if (c.fees == 0) {
            // Said once, by the box's caption, and the renewal waits.
            EXPECT_EQ(responder.messageTexts(),
                      QStringList{DateBox::notADate(QStringLiteral("Next Expiry Date"), QLatin1String(c.typed))});
            EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
        }
    }
}

TEST_P(MembersTransactions, RollUpLeavesTheBalanceOnTheLastRowAndTheBoxAsItWas)
{
    // Rows of 10, -4 and 0 on three days running add up to 6. The newest holds 0, so the 6.00 at
    // the top of the grid afterwards can only have come from the roll-up.
    const QDateTime day(QDate(2026, 12, 1), QTime(9, 0));
    for (int i : {0, 1, 2})
        db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, "
                                       "OriginalAmount, CurrentAmount) VALUES (?, 'FINES', '00000123', ?, ?, ?)"),
                    {QString::number(i + 1), day.addDays(i), QVariantList{10, -4, 0}[i], QVariantList{10, -4, 0}[i]});
    enter(QStringLiteral("00000123"));
    EXPECT_EQ(balance(), QStringLiteral("6.00"));
    // Queued before the click, since the question is asked while the click is being handled.
    responder.answer(dialogs::Answer::Yes);
    control<QPushButton>("SSCommand1")->click();
    EXPECT_EQ(gridColumn(5), (QStringList{"6.00", "0.00", "0.00"}));  // newest first
    EXPECT_EQ(balance(), QStringLiteral("6.00"));
}

TEST_P(MembersTransactions, PrintOpensTheStatementOfTheBoxOrOfEveryMember)
{
    const struct {
        const char* box;
        const char* formula;
    } cases[] = {{"00000123", "{MEMBERS.MEMBERNo}='00000123'"}, {"", "{MEMBERS.MEMBERTYPE}>='01' "}};
    for (const auto& c : cases) {
        // The box is only set, not entered: the statement follows the text in it, not the member
        // loaded. An empty box selects by member type instead of by number.
        control("Text1(0)")->setText(QString::fromLatin1(c.box));
        control<QPushButton>("SSCommand3")->click();
        report::ReportForm* form = report::ReportForm::current();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Members Statements"));
        EXPECT_EQ(form->templatePath(), QStringLiteral("reports\\MemberStatement.rpt"));
        EXPECT_EQ(form->formula(), QString::fromLatin1(c.formula));
    }
}

TEST_P(MembersTransactions, HeaderButtonsListInTheirOrders)
{
    const QDateTime day(QDate(2026, 12, 1), QTime(9, 0));
    // Chosen so that the orders can be told apart. As text, 10 and 100 come before 9; by amount
    // -3, 1 and 5 give 9, 100, 10; by date 10 is the newest and 100 the oldest.
    const struct {
        const char* number;
        const char* type;
        int days;
        int amount;
    } rows[] = {{"9", "CASH", 1, -3}, {"10", "FINES", 2, 5}, {"100", "FINES", 0, 1}};
    for (const auto& r : rows)
        db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, "
                                       "OriginalAmount, CurrentAmount) VALUES (?, ?, '00000123', ?, ?, ?)"),
                    {QString::fromLatin1(r.number), QString::fromLatin1(r.type), day.addDays(r.days), r.amount, r.amount});
    enter(QStringLiteral("00000123"));
    const struct {
        int button;
        QStringList numbers;
    } orders[] = {
        {2, {"10", "9", "100"}},  // newest first
        {1, {"9", "10", "100"}},  // by type, then number
        {3, {"10", "100", "9"}},  // by number as text
        {4, {"9", "100", "10"}},  // by original amount
        {0, {"10", "9", "100"}},
    };
    for (const auto& o : orders) {
        EXPECT_TRUE(window->headerClicked(o.button));
        EXPECT_EQ(gridColumn(3), o.numbers) << o.button;
    }
    // The buttons that only save keep the order shown.
    window->headerClicked(1);
    // Still sorted by type, CASH comes first. Newest first would put a FINES row on top, so a lost
    // order would show.
    window->headerClicked(6);
    EXPECT_EQ(gridColumn(1), (QStringList{"CASH", "FINES", "FINES"}));

    // A fee date that is no date is told, its box shows the date it had,
    // and the list waits.
    const QString shownBefore = control("Text6(1)")->text();
    control("Text6(1)")->setText(QStringLiteral("not a date"));
    // False tells the caller that the list was not run, in contrast to the sort buttons above.
    EXPECT_FALSE(window->headerClicked(2));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(control("Text6(1)")->text(), shownBefore);
}

TEST_P(MembersTransactions, DeleteMemberRefusesWithLoansOutAndDeletesTheMemberLoaded)
{
    QMenu* popup = window->findChild<QMenu*>(QStringLiteral("mnuPopup"));
    ASSERT_NE(popup, nullptr);
    QAction* remove = nullptr;
    // The popup is never opened; its action is found by its text and triggered directly.
    for (QAction* action : popup->actions())
        if (action->text() == QStringLiteral("Delete Member"))
            remove = action;
    ASSERT_NE(remove, nullptr);

    // Member numbers are text, so 123 is another member than 00000123.
    enter(QStringLiteral("123"));  // an open loan
    remove->trigger();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Stock still out for this member")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberNo = '123'")), 1);

    enter(QStringLiteral("00000555"));
    // Deletion must go by the member loaded. If it read the box instead, 00000123 would be lost,
    // which the two counts below rule out.
    control("Text1(0)")->setText(QStringLiteral("00000123"));  // typed, not entered
    responder.clear();
    responder.answer(dialogs::Answer::Yes);
    remove->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberNo = '00000555'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MEMBERS WHERE MemberNo = '00000123'")), 1);
    EXPECT_EQ(ledgerRows("00000555"), 1);  // the ledger stays
    EXPECT_FALSE(control<QWidget>("Picture4")->isVisible());
}

TEST_P(MembersTransactions, TheMainWindowOpensBothAccountWindows)
{
    // The window from SetUp is closed first, so that the main window opens its own. Registration
    // has to come before openWindow, which finds windows by name; TearDown clears it again.
    window.reset();
    members::registerMemberWindows();
    MDIParent main;
    main.show();
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {{"RMTransaction", "Members Transactions"}, {"MemberRenewals", "Member Renewals"}};
    for (const auto& c : cases) {
        QWidget* opened = main.openWindow(QString::fromLatin1(c.name));
        ASSERT_NE(opened, nullptr) << c.name;
        EXPECT_EQ(opened->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(main.isButtonVisible(MDIParent::Exit)) << c.name;
        EXPECT_TRUE(main.isButtonVisible(MDIParent::Filter)) << c.name;
        EXPECT_FALSE(main.isButtonVisible(MDIParent::Print)) << c.name;
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

FOLIVAR_BOTH_ENGINES(MembersTransactions);

} // namespace

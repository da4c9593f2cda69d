/*
 * Covers what the desk does before it writes a loan or a return: it finds the member and the copy
 * from what was typed, then decides which actions the pair allows. An open loan of the copy leads
 * to a return, with a renewal if there are privileges, and the rules for issuing are left aside.
 * Without one, member status, stock status, quota and bespeaks decide on an issue. A refusal also
 * says whether the desk clears the item or the member. Answers to the message boxes are set before
 * a check, and the boxes shown are read after it.
 */
#include "desk_fixture.h"

#include "loanhall/desk/loan_history.h"

#include "shared/secrets.h"

using namespace folivar;
using folivar::loanhall::AfterRefusal;
using folivar::loanhall::Armed;
using folivar::test::DeskFixture;

namespace {

class DeskLookups : public DeskFixture {};

TEST_P(DeskLookups, FindsAMemberByNumberBarCodeOrIdNumberExactlyAsTyped)
{
    // One unpaid fine gives the reader a balance. Money counts in ten-thousandths, so 3.5 has to
    // come back as 35000 units.
    db::execute(db, QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, "
                                   "OriginalAmount, CurrentAmount) VALUES ('1', 'FINES', '123', ?, 3.5, 3.5)"),
                {fixed.now()});
    // Numbers are compared as text. 00000123 is a member beside 123, and 0123 finds nobody, so a
    // lookup that stripped or added leading zeros would bring up the wrong person.
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"123", "123"}, {"B123", "123"}, {"ID123", "123"}, {"00000123", "00000123"},
                 {"0123", ""},   {"", ""},        {"555", "555"}};
    for (const auto& c : cases) {
        const auto found = loanhall::LookupMember(db, nullptr, QString::fromLatin1(c.typed));
        EXPECT_EQ(found.memberNo(), QString::fromLatin1(c.found)) << c.typed;
        // A member who is not found is no error: the list stays empty for 0123 as well, and so it
        // does when no photos database is given.
        EXPECT_TRUE(found.errors.isEmpty());
    }
    const auto reader = loanhall::LookupMember(db, nullptr, QStringLiteral("ID123"));
    EXPECT_EQ(reader.balance, Money::fromUnits(35000));
    const auto details = loanhall::DetailsOf(*reader.member);
    EXPECT_EQ(details.name, QStringLiteral("Reader, Ann"));
    EXPECT_EQ(details.type, QStringLiteral("Adult"));
    EXPECT_EQ(details.address, QStringLiteral("1 High St"));
    // A member whose type has no TYPEMEMBERS row is found, with no type.
    EXPECT_EQ(loanhall::DetailsOf(*member(QStringLiteral("555"))).type, QString());
}

TEST_P(DeskLookups, AddressesJoinOnlyThePartsThatHoldText)
{
    // Parts that are null, empty or only blanks drop out together with their comma. In the third
    // case Wynberg is the fourth line, so the desk stops at "Flat 2" while the side windows go on
    // to "Flat 2, Wynberg, 7800".
    const struct {
        const char* parts[5];  // Addr1 to Addr4, AddrCode
        const char* desk;      // the desk's box: the first three lines
        const char* sideWindows;
    } cases[] = {
        {{"Cape Town", "", "", "", "7009"}, "Cape Town", "Cape Town, 7009"},
        {{"1 High St", " ", "Rondebosch", nullptr, nullptr}, "1 High St, Rondebosch", "1 High St, Rondebosch"},
        {{"", "Flat 2", "", "Wynberg", "7800"}, "Flat 2", "Flat 2, Wynberg, 7800"},
        {{nullptr, nullptr, nullptr, nullptr, nullptr}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sideWindows);
        QVariantList values;
        // A null pointer becomes a database null and an empty text stays an empty text, so both
        // ways in which a column can hold nothing are tried.
        for (const char* part : c.parts)
            values << (part ? QVariant(QString::fromLatin1(part)) : QVariant());
        db::execute(db, QStringLiteral("UPDATE MEMBERS SET Addr1 = ?, Addr2 = ?, Addr3 = ?, Addr4 = ?, AddrCode = ? "
                                       "WHERE MemberNo = '456'"),
                    values);
        const QSqlRecord found = *member(QStringLiteral("456"));
        EXPECT_EQ(loanhall::DetailsOf(found).address, QString::fromLatin1(c.desk));
        EXPECT_EQ(loanhall::MemberAddressLine(found), QString::fromLatin1(c.sideWindows));
    }
}

TEST_P(DeskLookups, ReadsThePhotographOfTheMemberFound)
{
    const bool server = GetParam() == db::Engine::PostgreSQL;
    // The two engines name their type for raw bytes differently, so the table is made to suit the
    // one under test.
    db::execute(db, QStringLiteral("CREATE TABLE PHOTOS (MemberNo VARCHAR(20) PRIMARY KEY, Picture %1)")
                        .arg(server ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    // The length is given because the data holds a zero byte after the first eight; without it the
    // array would end there. The 17 bytes are the 16 written out and the literal's closing zero.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0picture", 17);
    db::execute(db, QStringLiteral("INSERT INTO PHOTOS (MemberNo, Picture) VALUES ('123', ?)"), {picture});
    // The member is typed as a bar code, but PHOTOS is keyed by member number. The photograph must
    // be looked up by the number of the member found, not by the text typed.
    const auto found = loanhall::LookupMember(db, &db, QStringLiteral("B123"));
    ASSERT_TRUE(found.photo.has_value());
    EXPECT_EQ(*found.photo, picture);
    EXPECT_FALSE(loanhall::LookupMember(db, &db, QStringLiteral("456")).photo.has_value());
    // A photos database that fails is reported and the balance still read.
    db::execute(db, QStringLiteral("DROP TABLE PHOTOS"));
    const auto failed = loanhall::LookupMember(db, &db, QStringLiteral("123"));
    EXPECT_EQ(failed.memberNo(), QStringLiteral("123"));
    EXPECT_EQ(failed.errors.size(), 1);
}

TEST_P(DeskLookups, FindsACopyByAccessionNumberOrBarCode)
{
    // Z1 has a bar code equal to the accession number of A2, and the accession number must win. Y1
    // and X1 share the bar code Q; the lower accession number is expected, although X1 is inserted
    // last.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode) VALUES ('Z1', '1', 'A2'), ('Y1', '1', 'Q')"
                                   ", ('X1', '1', 'Q')"));
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"A1", "A1"}, {"BC1", "A1"}, {"A2", "A2"}, {"Q", "X1"}, {"nothing", ""}, {"", ""}};
    for (const auto& c : cases) {
        const auto item = loanhall::LookupStockItem(db, QString::fromLatin1(c.typed));
        // A copy that is not found comes back as an empty optional, so accNo() may be asked only
        // after this test.
        EXPECT_EQ(item ? item->accNo() : QString(), QString::fromLatin1(c.found)) << c.typed;
    }
    EXPECT_EQ(loanhall::LookupStockItem(db, QStringLiteral("BC1"))->title(), QStringLiteral("First title"));
}

FOLIVAR_BOTH_ENGINES(DeskLookups);

class LoanChecks : public DeskFixture {};

TEST_P(LoanChecks, ACopyOnLoanArmsReturnAndRenewWithTheLoansDueDate)
{
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 3, 8));
    // Past quota, status and bespeaks: none of them is looked at for a return.
    db::execute(db, QStringLiteral("UPDATE MEMBERS SET StatusType = '3'"));
    bespeak(QStringLiteral("456"), QStringLiteral("1"));
    const auto c = check(QStringLiteral("123"), QStringLiteral("BC1"));
    EXPECT_EQ(c.armed, Armed::ReturnAndRenew);
    EXPECT_EQ(c.item.accNo(), QStringLiteral("A1"));
    // The two dates differ on purpose: returnDate is when the open loan falls due, and dueDate is
    // what a renewal made now would get, 14 days from 4 March.
    EXPECT_EQ(c.returnDate, QDate(2024, 3, 8).startOfDay());
    EXPECT_EQ(c.dueDate, QDate(2024, 3, 18));
    EXPECT_FALSE(c.overdue);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(LoanChecks, ALoanDueTodayIsAlreadyOverdue)
{
    // A due date is stored as midnight at the start of its day, and the clock stands at 14:30, so
    // that moment has passed. Overdue does not yet mean a fine: a copy returned on its due day is
    // charged nothing.
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 3, 4));
    EXPECT_TRUE(check(QStringLiteral("123"), QStringLiteral("A1")).overdue);
}

TEST_P(LoanChecks, ACopyOnLoanToAnotherMemberSwitchesToTheBorrowerWhenConfirmed)
{
    lend(QStringLiteral("A1"), QStringLiteral("456"), QDate(2024, 3, 6));
    // A second loan of the same borrower with another due date. After the switch the check must
    // still hold the loan of the copy scanned, due on 6 March, and not just any loan of 456.
    lend(QStringLiteral("A3"), QStringLiteral("456"), QDate(2024, 3, 20));
    QStringList switchedTo;
    // Plays the desk's change of member: it notes the number asked for and gives back that
    // member's row. The list shows afterwards whether a switch was made at all.
    const auto switchTo = [&](const QString& no) {
        switchedTo << no;
        return member(no);
    };
    boxes.answer(dialogs::Answer::Ok);
    const auto ok = check(QStringLiteral("123"), QStringLiteral("A1"), switchTo);
    EXPECT_EQ(boxes.messageTexts(),
              QStringList{QStringLiteral("Item issued to another member (456). Switching to this new member")});
    EXPECT_EQ(switchedTo, QStringList{QStringLiteral("456")});
    EXPECT_EQ(ok.armed, Armed::ReturnAndRenew);
    EXPECT_TRUE(ok.switchedMember);
    EXPECT_EQ(ok.memberNo(), QStringLiteral("456"));
    EXPECT_EQ(ok.returnDate.date(), QDate(2024, 3, 6));

    boxes.clear();
    boxes.answer(dialogs::Answer::Cancel);
    // Cancel has to take effect before the switch. The callback is not called, so the list keeps
    // its single entry, and the refusal concerns the item only.
    const auto cancelled = check(QStringLiteral("123"), QStringLiteral("A1"), switchTo);
    EXPECT_EQ(cancelled.armed, Armed::Nothing);
    EXPECT_EQ(cancelled.refusal, AfterRefusal::ClearItem);
    EXPECT_EQ(switchedTo.size(), 1);

    boxes.answer(dialogs::Answer::Ok);
    // The switch is confirmed, but no member comes back for the borrower's number. The refusal is
    // then ClearMember and not ClearItem, since it is the member that could not be shown.
    const auto gone = check(QStringLiteral("123"), QStringLiteral("A1"), [](const QString&) { return std::nullopt; });
    EXPECT_EQ(gone.armed, Armed::Nothing);
    EXPECT_EQ(gone.refusal, AfterRefusal::ClearMember);
}

TEST_P(LoanChecks, AfterTheSwitchOnlyAnOpenLoanOfTheMemberShownIsHeld)
{
    // While the switch is asked, another desk returns the copy and may lend
    // it again.
    const db::Database otherDesk = fixture.connectAgain();
    const QString scanAgain = QStringLiteral("This item was returned or issued again at another desk meanwhile. "
                                             "Please scan it again.");
    const struct {
        const char* name;
        const char* lentAgainTo;
        Armed armed;
    } cases[] = {
        {"lent to a third member", "789", Armed::Nothing},
        {"returned", nullptr, Armed::Nothing},
        {"lent to the borrower again", "456", Armed::ReturnAndRenew},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are deleted and not rolled back as in other tests, because the other desk has a
        // connection of its own and would not see a loan lent in a transaction that is still open.
        db::execute(db, QStringLiteral("DELETE FROM ISSUES"));
        lend(QStringLiteral("A1"), QStringLiteral("456"), QDate(2024, 3, 6));
        boxes.clear();
        boxes.answer(dialogs::Answer::Ok);
        std::optional<loanhall::LoanCheck> result;
        {
            // Runs the other desk's statements while the question is on the screen: the check has
            // read the loan by then but has not yet acted on the answer. The inner block ends the
            // hook with this one check, and the result is declared outside so that it outlives the
            // block.
            test::WhileTheFirstBoxIsUp meanwhile(boxes, [&] {
                db::execute(otherDesk, QStringLiteral("UPDATE ISSUES SET DateReturned = ? WHERE AccNo = 'A1'"),
                            {fixed.now()});
                if (c.lentAgainTo)
                    db::execute(otherDesk,
                                QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue) "
                                               "VALUES (?, 'A1', '1', ?, ?)"),
                                {QString::fromLatin1(c.lentAgainTo), fixed.now(), QDate(2024, 3, 20)});
            });
            result = check(QStringLiteral("123"), QStringLiteral("A1"), [this](const QString& no) { return member(no); });
        }
        EXPECT_EQ(boxes.messageTexts().first(),
                  QStringLiteral("Item issued to another member (456). Switching to this new member"));
        EXPECT_EQ(result->armed, c.armed);
        // The switch to 456 has been made in all three cases, so this is the member shown even
        // when the copy is then refused.
        EXPECT_EQ(result->memberNo(), QStringLiteral("456"));
        if (c.armed == Armed::Nothing) {
            EXPECT_EQ(result->refusal, AfterRefusal::ClearItem);
            EXPECT_EQ(boxes.lastMessage().text, scanAgain);
            // The loan read before the question must be dropped, or a return could still be made
            // on a row that another desk has closed.
            EXPECT_FALSE(result->loan.has_value());
        } else {
            ASSERT_TRUE(result->loan.has_value());
            EXPECT_EQ(result->loan->value(QStringLiteral("MemberNo")).toString(), QStringLiteral("456"));
            // 20 March belongs to the new loan; the one read before the question was due on 6
            // March. The check must have read the loan again, and since it is open and 456's own,
            // no second box is needed.
            EXPECT_EQ(result->returnDate.date(), QDate(2024, 3, 20));
            EXPECT_EQ(boxes.messages().size(), 1);
        }
    }
}

TEST_P(LoanChecks, WithoutPrivilegesACopyOnLoanCanOnlyBeReturnedAndNoneIssued)
{
    const QString noPrivileges = QStringLiteral("No lending privileges are specified for this member");
    // X is the type of member 555. It now has lending terms here but still no row in TYPEMEMBERS,
    // and both are needed for privileges.
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Items, Days) VALUES ('X', '01', 5, 14)"));
    lend(QStringLiteral("A1"), QStringLiteral("123"), QDate(2024, 3, 6));
    lend(QStringLiteral("A2"), QStringLiteral("555"), QDate(2024, 3, 6));
    db::execute(db, QStringLiteral("DELETE FROM PRIVS WHERE MemberType = 'A'"));
    boxes.answer(dialogs::Answer::Ok);
    const struct {
        const char* member;
        const char* copy;
        Armed armed;
    } cases[] = {
        {"123", "A1", Armed::ReturnOnly},  // on loan here
        {"456", "A1", Armed::ReturnOnly},  // on loan to 123: after the switch
        {"555", "A2", Armed::ReturnOnly},  // a type without a TYPEMEMBERS row
        {"123", "A3", Armed::Nothing},     // not on loan
        {"555", "A3", Armed::Nothing},     // PRIVS holds the pair, the type is missing
    };
    for (const auto& c : cases) {
        boxes.clear();
        const auto result = check(QString::fromLatin1(c.member), QString::fromLatin1(c.copy),
                                  [this](const QString& no) { return member(no); });
        EXPECT_EQ(result.armed, c.armed) << c.member << " " << c.copy;
        // In the case with a switch the question comes first and this notice second, so only the
        // last box is compared.
        EXPECT_EQ(boxes.lastMessage().text, noPrivileges) << c.member << " " << c.copy;
        if (c.armed == Armed::ReturnOnly) {
            // A return still needs terms to work out a fine, so they are filled in without
            // privileges, marked as such and with no lending fee.
            EXPECT_FALSE(result.terms->fromPrivileges);
            EXPECT_EQ(result.terms->lendingFee, Money());
        } else {
            EXPECT_EQ(result.refusal, AfterRefusal::ClearItem);
        }
    }
}

// The quota counts a member's open loans of a stock type, across titles. With two allowed, one
// loan leaves room for A1. Loans of A2 and A3, which are copies of different titles, fill both
// places and A1 is refused.
TEST_P(LoanChecks, MemberStatusStockStatusAndQuotaDecideAnIssue)
{
    // NULL and 0 are not the same for a quota: NULL sets no limit and 0 allows nothing. A NULL in
    // the member's status or in AllowIssue lets the copy out, but a stock status that has no row
    // of its own refuses it.
    const struct {
        const char* name;
        const char* setup;
        const char* copy;
        Armed armed;
        const char* message;
    } cases[] = {
        {"status 1", "", "A1", Armed::Issue, nullptr},
        {"empty status", "UPDATE MEMBERS SET StatusType = NULL", "A1", Armed::Issue, nullptr},
        {"status 2", "UPDATE MEMBERS SET StatusType = '2'", "A1", Armed::Nothing,
         "This member's status does not allow them to borrow books"},
        {"one of two", "INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued) VALUES ('123', 'A2', '1', '2024-03-01')",
         "A1", Armed::Issue, nullptr},
        {"two of two", "INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued) VALUES ('123', 'A2', '1', '2024-03-01'), "
                       "('123', 'A3', '2', '2024-03-01')",
         "A1", Armed::Nothing, "This member has been issued his quota of this STOCK TYPE! \rAn issue is not allowed. "},
        {"quota 0", "UPDATE PRIVS SET Items = 0", "A1", Armed::Nothing,
         "This member has been issued his quota of this STOCK TYPE! \rAn issue is not allowed. "},
        {"no quota", "UPDATE PRIVS SET Items = NULL", "A1", Armed::Issue, nullptr},
        {"empty AllowIssue", "UPDATE STOCKSTATUS SET AllowIssue = NULL WHERE Status = '0'", "A1", Armed::Issue,
         nullptr},
        {"status without a row", "UPDATE STOCK SET Status = '7' WHERE AccNo = 'A1'", "A1", Armed::Nothing,
         "The stock status \"7\" of this item is not in the stock status table."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some setups change a whole table, such as the status of every member, so each case is
        // rolled back before the next.
        db::Transaction tx(db);
        if (*c.setup)
            db::execute(db, QString::fromLatin1(c.setup));
        // The desk's tables are a copy read beforehand. A setup that changes rows behind them
        // would go unnoticed unless they were read again inside the transaction.
        tables = loanhall::ReadDeskTables(db);
        boxes.clear();
        const auto result = check(QStringLiteral("123"), QString::fromLatin1(c.copy));
        EXPECT_EQ(result.armed, c.armed);
        // With no box shown the text is empty, so a case without a message also checks that the
        // desk stayed silent.
        EXPECT_EQ(boxes.lastMessage().text, c.message ? QString::fromLatin1(c.message) : QString());
        if (c.armed == Armed::Issue) {
            EXPECT_EQ(result.dueDate, QDate(2024, 3, 18));
            // With no loan to return, returnDate takes the new due date, where for a copy on loan
            // it holds the date of that loan.
            EXPECT_EQ(result.returnDate, QDate(2024, 3, 18).startOfDay());
        }
        tx.rollback();
    }
}

TEST_P(LoanChecks, TheOverridePasswordLetsANotReceivedCopyOutOnlyWhenExact)
{
    const struct {
        const char* stored;
        // No value stands for a box that was cancelled, which is not the same as one confirmed
        // with nothing typed.
        std::optional<const char*> typed;
        Armed armed;
    } cases[] = {
        {"Open Sesame", "Open Sesame", Armed::Issue}, {"Open Sesame", "open sesame", Armed::Nothing},
        {"Open Sesame", std::nullopt, Armed::Nothing}, {"", "", Armed::Nothing},
        {"", "anything", Armed::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The column holds a hash, so typed text that differs only in upper and lower case fails.
        // With no password the column is left empty and does not get the hash of an empty text,
        // and the copy must then stay in whatever is typed.
        const QString stored = *c.stored ? hashSecret(QString::fromLatin1(c.stored)) : QString();
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET OverrideNoIssue = ?"), {stored});
        // The check goes by the global row as last read. Without reading it again a case would be
        // judged by the password of the one before.
        ReadGlobalRow();
        boxes.clear();
        if (c.typed)
            boxes.type(QString::fromLatin1(*c.typed));
        else
            boxes.cancelInput();
        const auto result = check(QStringLiteral("123"), QStringLiteral("A9"));
        EXPECT_EQ(result.armed, c.armed);
        // First the refusal, then the question for the password, which is asked even when none is
        // stored. The count must stop the test if it is wrong, because the entries are read by
        // index below.
        ASSERT_EQ(boxes.asked().size(), 2);
        EXPECT_EQ(boxes.asked()[0].message.text, QStringLiteral("Stock status does not allow this item to be issued"));
        const auto& password = boxes.asked()[1].input;
        EXPECT_EQ(password.prompt, QStringLiteral("Override Password"));
        EXPECT_EQ(password.title, QStringLiteral("Override password"));
        EXPECT_TRUE(password.hidden);
        if (c.armed == Armed::Nothing) {
            EXPECT_EQ(result.refusal, AfterRefusal::ClearItem);
        }
    }
}

TEST_P(LoanChecks, BespeaksOfOthersCountAgainstTheCopiesLeft)
{
    lend(QStringLiteral("A1"), QStringLiteral("456"), QDate(2024, 3, 20));
    bespeak(QStringLiteral("789"), QStringLiteral("1"));
    // The bespeaking member gets the copy on the shelf.
    const auto own = check(QStringLiteral("789"), QStringLiteral("A2"));
    // A member's own bespeak is no conflict but the reason to hand over the copy, so the box only
    // informs and the issue is armed.
    EXPECT_EQ(own.armed, Armed::Issue);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Item bespoken by this member"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Information);
    // A third member does not.
    boxes.clear();
    // Two copies, less one issued and one bespoken, leave none for anyone else, although A2 itself
    // stands on the shelf.
    const auto third = check(QStringLiteral("123"), QStringLiteral("A2"));
    EXPECT_EQ(third.armed, Armed::Nothing);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Too many conflicts with bespoken item.\rThere are  2 copies "
                                                       "of the book,  1 bespoken and  1 issued."));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    // Once the loan is back, one copy is left over the bespeak.
    db::execute(db, QStringLiteral("UPDATE ISSUES SET DateReturned = ?"), {fixed.now()});
    // Now two copies less the one bespoken leave one, so the same member and copy pass. The
    // bespeak is still there; only the loan has ended.
    EXPECT_EQ(check(QStringLiteral("123"), QStringLiteral("A2")).armed, Armed::Issue);
}

TEST_P(LoanChecks, ACopyNotOnLoanWithNoMemberOnTheDeskIsRefused)
{
    // With no member number there is nobody to issue to, and with no loan there is no borrower to
    // switch to. The copy arms nothing, and the one box says that it is not on loan.
    const auto result = check(QString(), QStringLiteral("A1"));
    EXPECT_EQ(result.armed, Armed::Nothing);
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("Item has not been issued")});
}

FOLIVAR_BOTH_ENGINES(LoanChecks);

} // namespace

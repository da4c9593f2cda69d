/*
 * Checks the member search by name, the balance of a member, and the moving of open amounts onto
 * the latest transaction. FindMember() queries the members, hands the rows to the installed
 * SearchEngine and returns the key chosen there; a fake engine takes the place of the result
 * window and records what it was given. The money tests write RMTRANSACTIONS rows and read the
 * open amounts back, in one case after making the database refuse certain updates. All of them
 * work on the connection in g().gDB, which SetUp() points at the test database.
 */
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/member_helpers.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "support/refuse_statements.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSqlField>

#include <ostream>

// Readable values in failure messages.
namespace folivar {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Money.
void PrintTo(const Money& amount, std::ostream* out)
{
    *out << amount.toString().toStdString();
}
} // namespace folivar

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// Stands in for the result window: records what it was handed and picks the
// line the test chose.
class FakeSearchEngine final : public SearchEngine {
public:
    // What seDisplay() returns, set apart from pick so that a test can combine a chosen key with a
    // window that was not shown.
    bool displayResult = true;
    QString pick;

    int calls = 0;
    std::vector<QSqlRecord> shown;
    // The search flags as they stood during the call. The starting values are the opposite of what
    // a member search should set, so they cannot satisfy a check by themselves.
    qint16 fieldAtCall = 0;
    bool memAtCall = false, brnAtCall = true, arnAtCall = true;

    // Copies the inherited search fields at once, as the caller may change them after the call.
    // The answer goes back in two parts: the key in seKey and the return value. The key is set
    // even when displayResult is false.
    bool seDisplay(const std::vector<QSqlRecord>& rows) override
    {
        ++calls;
        shown = rows;
        fieldAtCall = seField;
        memAtCall = seMEM;
        brnAtCall = seBRN;
        arnAtCall = seARN;
        seKey = pick;
        return displayResult;
    }
};

class MemberHelpers : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    ProgramScope scope;
    FakeSearchEngine engine;
    dialogs::ScriptedResponder boxes;

    void SetUp() override
    {
        g().gDB = fixture.db();
        // Registers a pointer to a member of this fixture; TearDown() takes it back before the
        // fake is destroyed, so no dangling pointer stays behind.
        setSearchEngine(&engine);
        // Left over from some earlier search of another kind.
        engine.seField = 1;
        // These values are wrong for a member search, so a test notices if FindMember() relies on
        // what it finds instead of setting the flags itself.
        engine.seMEM = false;
        engine.seBRN = true;
        engine.seARN = true;
        engine.seNewSearch = true;
    }
    void TearDown() override { setSearchEngine(nullptr); }

    // The phone number is made from the last four digits of the member number: 00000002 gets
    // 555-0002. The type has to exist in TYPEMEMBERS for the search to offer the member.
    void addMember(const QString& memberNo, const QString& surname, const QString& firstNames,
                   const QString& type = QStringLiteral("A"))
    {
        db::execute(fixture.db(),
                    QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, FirstNames, MemberType, Phone, Addr1, "
                                   "Category) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {memberNo, surname, firstNames, type, QStringLiteral("555-") + memberNo.right(4),
                     QStringLiteral("1 High Street"), QStringLiteral("Town")});
    }
    // Keeps the order in which the rows were handed over, so comparing the list also checks the
    // sorting.
    QStringList surnamesShown() const
    {
        QStringList names;
        for (const QSqlRecord& row : engine.shown)
            names << row.value(QStringLiteral("Surname")).toString();
        return names;
    }

    // Original and current amount start equal, so a later difference shows which of the two was
    // changed.
    void addTransaction(const QString& docNumber, const QString& memberNo, const QVariant& docDate,
                        const QVariant& amount)
    {
        db::execute(fixture.db(),
                    QStringLiteral("INSERT INTO RMTRANSACTIONS (DocNumber, TrxType, MemberNo, DocDate, "
                                   "OriginalAmount, CurrentAmount) VALUES (?, ?, ?, ?, ?, ?)"),
                    {docNumber, QStringLiteral("FINES"), memberNo, docDate, amount, amount});
    }
    // Money counts in fractions of a whole, Scale of them to one, so money(50) holds 50 * Scale
    // units.
    static QVariant money(qint64 whole) { return QVariant::fromValue(Money::fromUnits(whole * Money::Scale)); }
    // A day within one fixed month; the tests depend only on the order of the days.
    static QVariant day(int d) { return QDateTime(QDate(2026, 5, d), QTime(9, 0)); }
    Money open(const QString& docNumber) const
    {
        return Money::fromVariant(db::scalar(
            fixture.db(), QStringLiteral("SELECT CurrentAmount FROM RMTRANSACTIONS WHERE DocNumber = ?"), {docNumber}));
    }
    QList<Money> openAmounts(const QStringList& docNumbers) const
    {
        QList<Money> amounts;
        for (const QString& doc : docNumbers)
            amounts << open(doc);
        return amounts;
    }
    // Any update of a row whose open amount is already 0 fails, so a test sees
    // whether such a row was written to.
    void refuseUpdatesOfSettledRows()
    {
        // OLD is the row before the update. Changing an amount from 50 to 0 is therefore allowed,
        // while any later update of that row fails.
        test::refuseStatements(fixture.db(), test::Statement::Update, QStringLiteral("RMTRANSACTIONS"),
                               QStringLiteral("OLD.CurrentAmount = 0"));
    }
};

// --- FindMember --------------------------------------------------------------

TEST_P(MemberHelpers, AnEmptyTextEndsTheNewSearchAndShowsNothing)
{
    // A member is present, so a search that treated the empty text as matching everyone would show
    // a row.
    addMember(QStringLiteral("00000001"), QStringLiteral("Williams"), QStringLiteral("Anna"));
    EXPECT_EQ(FindMember(QString()), QString());
    EXPECT_FALSE(engine.seNewSearch);
    EXPECT_EQ(engine.calls, 0);
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(MemberHelpers, ATextFoundInNoNameIsReported)
{
    addMember(QStringLiteral("00000001"), QStringLiteral("Williams"), QStringLiteral("Anna"));
    EXPECT_EQ(FindMember(QStringLiteral("Zebedee")), QString());
    EXPECT_EQ(engine.calls, 0);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No member Zebedee was found."));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Information);
}

TEST_P(MemberHelpers, SurnameAndFirstNameMatchesAreHandedToTheEngineBySurname)
{
    addMember(QStringLiteral("00000001"), QStringLiteral("Williams"), QStringLiteral("Anna"), QStringLiteral("A"));
    addMember(QStringLiteral("00000002"), QStringLiteral("Brown"), QStringLiteral("William"), QStringLiteral("J"));
    addMember(QStringLiteral("00000003"), QStringLiteral("Carter"), QStringLiteral("Joan"));
    // Joined with its type, so a member of an unknown type is not offered.
    addMember(QStringLiteral("00000004"), QStringLiteral("Abbott"), QStringLiteral("Will"), QStringLiteral("ZZZ"));
    engine.pick = QStringLiteral("00000002");

    // The match ignores letter case and covers both name columns: Williams is found by surname,
    // Brown by the first name William. Brown was entered second but is shown first.
    EXPECT_EQ(FindMember(QStringLiteral("WILL")), QStringLiteral("00000002"));

    ASSERT_EQ(engine.calls, 1);
    EXPECT_EQ(surnamesShown(), (QStringList{QStringLiteral("Brown"), QStringLiteral("Williams")}));
    EXPECT_EQ(engine.fieldAtCall, 101);
    EXPECT_TRUE(engine.memAtCall);
    EXPECT_FALSE(engine.brnAtCall);
    EXPECT_FALSE(engine.arnAtCall);
    EXPECT_TRUE(boxes.asked().isEmpty());

    const QSqlRecord& brown = engine.shown.front();
    const QStringList columns{QStringLiteral("Surname"), QStringLiteral("FirstNames"), QStringLiteral("MemberNo"),
                              QStringLiteral("Phone"),   QStringLiteral("Addr1"),      QStringLiteral("Category"),
                              QStringLiteral("Description")};
    // The result window depends on the columns and their order, so both are checked. The ASSERT
    // keeps columns[i] within range.
    ASSERT_EQ(brown.count(), columns.size());
    for (int i = 0; i < brown.count(); ++i)
        EXPECT_EQ(brown.fieldName(i).toLower(), columns[i].toLower());
    EXPECT_EQ(brown.value(QStringLiteral("FirstNames")).toString(), QStringLiteral("William"));
    EXPECT_EQ(brown.value(QStringLiteral("MemberNo")).toString(), QStringLiteral("00000002"));
    EXPECT_EQ(brown.value(QStringLiteral("Phone")).toString(), QStringLiteral("555-0002"));
    EXPECT_EQ(brown.value(QStringLiteral("Addr1")).toString(), QStringLiteral("1 High Street"));
    EXPECT_EQ(brown.value(QStringLiteral("Category")).toString(), QStringLiteral("Town"));
    // Comes from the joined member type, here J, and not from MEMBERS.
    EXPECT_EQ(brown.value(QStringLiteral("Description")).toString(), QStringLiteral("Junior"));
}

TEST_P(MemberHelpers, ANameTypedWithItsAccentsApartFindsTheStoredName)
{
    // The stored names use single composed letters, while the typed ones use a plain e followed by
    // a combining mark. As raw code points the two do not match, so the typed text must be
    // composed before the comparison. The first text is found in the surname, the second in the
    // first names.
    addMember(QStringLiteral("00000001"), QStringLiteral("Zo\u00EB"), QStringLiteral("Ren\u00E9e"), QStringLiteral("A"));
    engine.pick = QStringLiteral("00000001");
    for (const QString& typed : {QStringLiteral("zoe\u0308"), QStringLiteral("Rene\u0301e")}) {
        EXPECT_EQ(FindMember(typed), QStringLiteral("00000001")) << typed.toStdString();
        EXPECT_EQ(surnamesShown(), QStringList{QStringLiteral("Zo\u00EB")}) << typed.toStdString();
    }
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(MemberHelpers, TheEnginesKeyCountsOnlyWhenItsWindowWasShown)
{
    addMember(QStringLiteral("00000001"), QStringLiteral("Williams"), QStringLiteral("Anna"));
    engine.pick = QStringLiteral("00000001");
    // The fake still sets the key, so the empty result shows that FindMember() heeds the return
    // value.
    engine.displayResult = false;
    EXPECT_EQ(FindMember(QStringLiteral("anna")), QString());
    EXPECT_EQ(engine.calls, 1);

    engine.displayResult = true;
    engine.pick.clear();  // the user cancelled the result window
    EXPECT_EQ(FindMember(QStringLiteral("anna")), QString());
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(MemberHelpers, QuotesAndPatternCharactersAreSearchedAsThemselves)
{
    addMember(QStringLiteral("00000001"), QStringLiteral("O'Brien"), QStringLiteral("Sean"));
    addMember(QStringLiteral("00000002"), QStringLiteral("OBrien"), QStringLiteral("Anna \"Nan\""));
    addMember(QStringLiteral("00000003"), QStringLiteral("Back\\slash"), QStringLiteral("Test"));
    addMember(QStringLiteral("00000004"), QStringLiteral("Nanson"), QStringLiteral("Mary"));

    // If % or _ worked as a pattern they would match these members: "O_B" would find O'Brien. If
    // the quotes around "Nan" were dropped, Nanson would turn up as well.
    const struct {
        QString text;
        QStringList surnames;  // empty: reported as not found
    } cases[] = {
        {QStringLiteral("O'B"), {QStringLiteral("O'Brien")}},
        {QStringLiteral("\"Nan\""), {QStringLiteral("OBrien")}},
        {QStringLiteral("k\\s"), {QStringLiteral("Back\\slash")}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("O_B"), {}},
        {QStringLiteral("'"), {QStringLiteral("O'Brien")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The cases share one fixture. When nothing is found the fake is not called, so rows and
        // messages of the previous case have to be cleared by hand.
        engine.calls = 0;
        engine.shown.clear();
        boxes.clear();
        FindMember(c.text);
        if (c.surnames.isEmpty()) {
            EXPECT_EQ(engine.calls, 0);
            EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No member ") + c.text + QStringLiteral(" was found."));
        } else {
            EXPECT_EQ(surnamesShown(), c.surnames);
            EXPECT_TRUE(boxes.asked().isEmpty());
        }
    }
}

TEST_P(MemberHelpers, AFailingSearchIsReportedWithTheEnginesText)
{
    // The search joins this table, so without it the statement itself fails, which is a different
    // outcome from finding nobody.
    db::execute(fixture.db(), QStringLiteral("DROP TABLE TYPEMEMBERS"));
    EXPECT_EQ(FindMember(QStringLiteral("Smith")), QString());
    EXPECT_EQ(engine.calls, 0);
    ASSERT_EQ(boxes.messages().size(), 1);
    const dialogs::Message box = boxes.lastMessage();
    const QString lead = QStringLiteral("There was an error finding a member\r\n");
    EXPECT_TRUE(box.text.startsWith(lead)) << box.text.toStdString();
    EXPECT_TRUE(box.text.mid(lead.size()).contains(QStringLiteral("typemembers"), Qt::CaseInsensitive))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, dialogs::Icon::Critical);
}

// --- MemberBalance -----------------------------------------------------------

TEST_P(MemberHelpers, TheBalanceIsTheExactSumOfTheMembersOpenAmounts)
{
    const QString member = QStringLiteral("00000007");
    // No transactions give zero, not an error.
    EXPECT_EQ(MemberBalance(g().gDB, member), Money());

    addTransaction(QStringLiteral("D1"), member, day(1), money(50));
    addTransaction(QStringLiteral("D2"), member, day(2), money(-20));
    addTransaction(QStringLiteral("D3"), QStringLiteral("00000008"), day(2), money(1000));
    // 50 - 20 = 30; the 1000 belongs to another member.
    EXPECT_EQ(MemberBalance(g().gDB, member), Money::fromUnits(30 * Money::Scale));

    // Decimal amounts add up exactly, and a Null amount adds nothing.
    addTransaction(QStringLiteral("D4"), member, day(3), QVariant::fromValue(Money::fromUnits(1000)));
    addTransaction(QStringLiteral("D5"), member, day(3), QVariant::fromValue(Money::fromUnits(2000)));
    addTransaction(QStringLiteral("D6"), member, day(4), QVariant());
    // 1000 and 2000 are plain units here, not whole amounts, so 3000 units come on top of the 30
    // wholes.
    EXPECT_EQ(MemberBalance(g().gDB, member), Money::fromUnits(30 * Money::Scale + 3000));
}

// --- ConsolidateTransactions -------------------------------------------------

TEST_P(MemberHelpers, OpenAmountsMoveOntoTheLatestTransaction)
{
    const QString member = QStringLiteral("00000007");
    // Entered out of date order; the latest has nothing open.
    addTransaction(QStringLiteral("D3"), member, day(20), money(0));
    // The date decides which row is the latest, not the order of entry: D3 receives 100 - 30 + 0 =
    // 70, and D1 and D2 drop to zero.
    addTransaction(QStringLiteral("D1"), member, day(5), money(100));
    addTransaction(QStringLiteral("D2"), member, day(10), money(-30));
    addTransaction(QStringLiteral("X1"), QStringLiteral("00000008"), day(1), money(15));

    ConsolidateTransactions(member);

    EXPECT_EQ(openAmounts({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}),
              (QList<Money>{Money(), Money(), Money::fromUnits(70 * Money::Scale)}));
    EXPECT_EQ(open(QStringLiteral("X1")), Money::fromUnits(15 * Money::Scale));
    // Only the open amount moves; the original amount of a cleared row stays as it was entered.
    EXPECT_EQ(Money::fromVariant(db::scalar(
                  fixture.db(), QStringLiteral("SELECT OriginalAmount FROM RMTRANSACTIONS WHERE DocNumber = ?"),
                                                {QStringLiteral("D1")})),
              Money::fromUnits(100 * Money::Scale));
    // The amounts change place but their sum, the member's balance, does not.
    EXPECT_EQ(MemberBalance(g().gDB, member), Money::fromUnits(70 * Money::Scale));
}

TEST_P(MemberHelpers, ATransactionWithoutDateCountsAsTheOldest)
{
    const QString member = QStringLiteral("00000007");
    // If a missing date counted as the newest, the total of 15 would land on D1 instead of D2.
    addTransaction(QStringLiteral("D1"), member, QVariant(QMetaType::fromType<QDateTime>()), money(5));
    addTransaction(QStringLiteral("D2"), member, day(1), money(10));

    ConsolidateTransactions(member);

    EXPECT_EQ(openAmounts({QStringLiteral("D1"), QStringLiteral("D2")}),
              (QList<Money>{Money(), Money::fromUnits(15 * Money::Scale)}));
}

TEST_P(MemberHelpers, AmountsThatCancelOutAreZeroedWithoutWritingTheLatest)
{
    const QString member = QStringLiteral("00000007");
    addTransaction(QStringLiteral("D1"), member, day(1), money(50));
    addTransaction(QStringLiteral("D2"), member, day(2), money(-50));
    addTransaction(QStringLiteral("D3"), member, day(3), money(0));
    addTransaction(QStringLiteral("E1"), QStringLiteral("00000008"), day(1), money(0));
    // D3 is already at zero, so any write to it now throws. The open amounts add up to 50 - 50 =
    // 0, which D3 holds already, so it must be left alone.
    refuseUpdatesOfSettledRows();

    ASSERT_NO_THROW(ConsolidateTransactions(member));
    EXPECT_EQ(openAmounts({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}),
              (QList<Money>{Money(), Money(), Money()}));

    // All settled already, or no transactions at all: nothing is written.
    EXPECT_NO_THROW(ConsolidateTransactions(member));
    // The first of these members has one settled transaction, the second has none.
    EXPECT_NO_THROW(ConsolidateTransactions(QStringLiteral("00000008")));
    EXPECT_NO_THROW(ConsolidateTransactions(QStringLiteral("00000009")));
}

TEST_P(MemberHelpers, AFailurePartWayChangesNothing)
{
    const QString member = QStringLiteral("00000007");
    addTransaction(QStringLiteral("D1"), member, day(1), money(100));
    addTransaction(QStringLiteral("D2"), member, day(2), money(-30));
    addTransaction(QStringLiteral("D3"), member, day(3), money(0));
    // The total of 70 has to go to D3, whose open amount is 0, so that update is refused and the
    // consolidation fails.
    refuseUpdatesOfSettledRows();  // the latest row refuses the total

    EXPECT_THROW(ConsolidateTransactions(member), db::DbError);

    // The amounts are back at their starting values, whichever rows had been written before the
    // failure.
    EXPECT_EQ(openAmounts({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}),
              (QList<Money>{Money::fromUnits(100 * Money::Scale), Money::fromUnits(-30 * Money::Scale), Money()}));
    // The exception must not leave a transaction open on the shared connection, or later
    // statements would run inside it.
    EXPECT_EQ(fixture.db().transactionDepth(), 0);
}

FOLIVAR_BOTH_ENGINES(MemberHelpers);

} // namespace

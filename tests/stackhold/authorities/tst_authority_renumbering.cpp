// The renumbering run without its widgets: which authority keeps a shared
// number, what follows a renumbered one, the counter, stops and restarts,
// failures and heading rebuilds, in both modes.
#include "authority_test.h"

#include "../../search/search_fixture.h"
#include "support/refuse_statements.h"

#include "platform/db/sql.h"

#include <QSqlRecord>
#include "stackhold/authorities/authority_renumbering.h"
#include "shared/text_helpers.h"

namespace folivar::test {
namespace {

using authorities::RenumberRun;
using dialogs::Icon;

// Drives RenumberRun directly against a seeded test database and checks its effects by reading the
// tables back. The helpers plant authorities of different types under one number, with headings
// set to 'stale' so that a rebuilt heading stands out. A test sets the range, calls run(), then
// compares pipe-joined rows, the message boxes and NextARN. The betweenSteps hook is the way into
// a run: the run calls it after an authority is done, and a cancel() made there stops the run at
// that point. Because the run moves startNumber as it goes, the same object can be run again to
// carry on.
void setNextARN(const db::Database& db, int value)
{
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = ?"), {value});
}

// The heading says 'stale' while subfield a holds the real value, so the two disagree from the
// start. A heading that later equals the subfield can only have come from a rebuild.
void addSharer(const db::Database& db, const QString& type, const QString& arn, const QString& value)
{
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, 'stale')"), {type, arn});
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, 'a', '0', ?)"),
                {type, arn, value});
}

// SUBJ 00000100 beside PERS 00000100, with a link, relations both ways and
// interests; TITL 00000101 beside PERS 00000101; KEYW 00000102 beside SUBJ
// 00000102 (KEYW comes first, so Rivers is the one renumbered). Every
// heading stale; NextARN at 500.
void addSharedNumbers(const db::Database& db)
{
    addSharer(db, QStringLiteral("SUBJ"), QStringLiteral("00000100"), QStringLiteral("Sharing"));
    addSharer(db, QStringLiteral("TITL"), QStringLiteral("00000101"), QStringLiteral("Shared title"));
    addSharer(db, QStringLiteral("KEYW"), QStringLiteral("00000102"), QStringLiteral("water"));
    // The link holds just the number in KeyValue, and PERS 00000100 has links with the same
    // number. The 606 tag is what marks this one as a subject link, so it has to move while the
    // 700 links stay.
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES ('00000003', '606', 'a', 2, '0', 'Sharing', '00000100')"));
    // The renumbered term stands in ARN in one row and in ARN2 in the other. An update of one
    // column alone would leave half of the pair pointing at the old number.
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES "
                                   "('SUBJ', '00000100', 'RT', '00000103'), ('SUBJ', '00000103', 'RT', '00000100')"));
    // One member follows both types under the same number. An update that matched on the number
    // without the type would move the PERS interest as well.
    db::execute(db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES "
                                   "('00000042', 'SUBJ', '00000100'), ('00000042', 'PERS', '00000100')"));
    // Comes after the inserts and has no WHERE, so the headings of the search fixture go stale
    // too, not just those added here.
    db::execute(db, QStringLiteral("UPDATE AUTHORITIES SET ARNValue = 'stale'"));
    setNextARN(db, 500);
}

class AuthorityRenumberingTest : public AuthorityLogicTest {
protected:
    // Bound to the base fixture's database, which as a base class member is constructed before
    // this one.
    RenumberRun run{db};
    int steps = 0;

    void SetUp() override
    {
        AuthorityLogicTest::SetUp();
        // Tests that need a stop replace this hook before their first run, so steps still counts
        // from zero there.
        run.betweenSteps = [this] { ++steps; };
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& box : boxes.messages())
            out.append(box.text);
        return out;
    }
    // Takes the database as an argument so that two separate databases can be compared. Each query
    // has an ORDER BY because SQL promises no row order without one, and the lists are compared
    // element by element. NextARN is included, so a counter that moved without any row changing
    // also shows up.
    static QStringList authorityData(const db::Database& on)
    {
        QStringList out;
        for (const QString& sql :
             {QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES ORDER BY ARNType, ARN"),
              QStringLiteral("SELECT ARNType, ARN, Item, ARNValue FROM AUTHORITYMARC ORDER BY ARNType, ARN, Item"),
              QStringLiteral("SELECT BRN, MARC, Item, CATValue, KeyValue FROM CAT ORDER BY BRN, MARC, Item, CATValue"),
              QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS ORDER BY ARNType, ARN, TermType, ARN2"),
              QStringLiteral("SELECT MemberNo, ARNType, ARN FROM INTERESTS ORDER BY MemberNo, ARNType, ARN"),
              QStringLiteral("SELECT NextARN FROM GLOBAL")})
            for (const QSqlRecord& row : db::rows(on, sql)) {
                QStringList cells;
                for (int i = 0; i < row.count(); ++i)
                    cells.append(row.value(i).toString());
                out.append(cells.join(QLatin1Char('|')));
            }
        return out;
    }
    QString nextARN() const { return db::scalar(db, QStringLiteral("SELECT NextARN FROM GLOBAL")).toString(); }
    // Sets both ends again for each call. A test that wants to resume calls run.run() itself,
    // since this would overwrite the start number the stopped run left behind.
    void runOver(const QString& from, const QString& to)
    {
        run.startNumber = from;
        run.endNumber = to;
        run.run();
    }
};

TEST_P(AuthorityRenumberingTest, TheFirstTypeKeepsTheNumberAndTheOtherTakesEverythingOfItsOwnAlong)
{
    addSharedNumbers(db);
    // A range of one number, typed without its zeros: 100 has to be padded to 00000100 before it
    // can match a stored ARN.
    runOver(QStringLiteral("100"), QStringLiteral("100"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Completed")});
    EXPECT_EQ(run.progress, QStringLiteral("PERS/00000100"));
    // PERS is walked and gets its heading rebuilt. SUBJ moves to 00000500, which lies beyond the
    // end of the range, so the run never reaches it there and its heading stays stale.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES WHERE ARN IN ('00000100', '00000500') "
                                    "ORDER BY ARN")),
              (QStringList{QStringLiteral("PERS|00000100|Smith, John"), QStringLiteral("SUBJ|00000500|stale")}));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, Item, ARNValue FROM AUTHORITYMARC WHERE ARN = '00000500'")),
              QStringList{QStringLiteral("SUBJ|a|Sharing")});
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT BRN, MARC, Item, KeyValue FROM CAT WHERE KeyValue IN ('00000100', '00000500') "
                                    "ORDER BY BRN, MARC, Item")),
              (QStringList{QStringLiteral("00000002|700|a|00000100"), QStringLiteral("00000002|700|b|00000100"),
                           QStringLiteral("00000003|606|a|00000500")}));
    // Both directions must follow: 00000103 now points at 00000500, and 00000500 points back at
    // 00000103. A row still naming 00000100 would be caught by the same query.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARN, TermType, ARN2 FROM THESAURUS WHERE ARNType = 'SUBJ' AND "
                                    "(ARN IN ('00000100', '00000500') OR ARN2 IN ('00000100', '00000500')) ORDER BY ARN")),
              (QStringList{QStringLiteral("00000103|RT|00000500"), QStringLiteral("00000500|RT|00000103")}));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN FROM INTERESTS ORDER BY ARNType")),
              (QStringList{QStringLiteral("PERS|00000100"), QStringLiteral("SUBJ|00000500")}));
    // One authority was renumbered, so the counter moves by one, from 500 to 501.
    EXPECT_EQ(nextARN(), QStringLiteral("501"));
}

TEST_P(AuthorityRenumberingTest, EachRenumberedAuthorityTakesTheNextCounterValueNoAuthorityHolds)
{
    struct Case {
        const char* number;
        QStringList sharers;
        const char* held;  // a number some authority already holds
        int counter;
        QStringList renumbered;
        int counterAfter;
    };
    // In the first case two sharers take 900 and 901 and leave the counter at 902. In the second,
    // 910 is already held, so the search goes on to 911 and the counter ends at 912, past the
    // skipped number as well. The cases share one database, which is why their numbers do not
    // overlap.
    const Case cases[] = {
        {"00000600", {"SUBJ", "TITL"}, nullptr, 900, {"SUBJ|00000900", "TITL|00000901"}, 902},
        {"00000700", {"SUBJ"}, "00000910", 910, {"SUBJ|00000911"}, 912},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromUtf8(c.number);
        // Each authority's subfield names its type and first number.
        addSharer(db, QStringLiteral("PERS"), number, QStringLiteral("PERS") + number);
        for (const QString& type : c.sharers)
            addSharer(db, type, number, type + number);
        // The holder has a type that none of the sharers has, so a check for a free number within
        // the sharer's own type would miss it. Its value does not end in the case's number, which
        // keeps it out of the LIKE query below.
        if (c.held)
            addSharer(db, QStringLiteral("CORP"), QString::fromUtf8(c.held), QStringLiteral("Holder"));
        setNextARN(db, c.counter);
        runOver(number, number);
        QStringList expected{QStringLiteral("PERS|") + number};
        expected += c.renumbered;
        // Finds the authorities by their subfield text, which the run leaves alone. SUBJ00000600
        // is still found after its ARN has become 00000900.
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN FROM AUTHORITYMARC WHERE ARNValue LIKE ? ORDER BY ARNType"),
                         {QStringLiteral("%") + number}),
                  expected);
        EXPECT_EQ(nextARN(), QString::number(c.counterAfter));
    }
}

TEST_P(AuthorityRenumberingTest, TheRangeIsPaddedAndAnEmptyOrReversedRangeChangesNothing)
{
    addSharedNumbers(db);
    // Taken while the headings are stale, so even a rebuild without any renumbering would make the
    // comparison fail.
    const QStringList before = authorityData(db);
    // The first range becomes 00000005 to 00000020, below the lowest authority. Unpadded, '5'
    // would sort after '20' as text and the range would count as reversed. The second is reversed
    // even when padded.
    const std::pair<const char*, const char*> ranges[] = {{"5", "20"}, {"00000200", "00000100"}};
    for (const auto& [from, to] : ranges) {
        SCOPED_TRACE(from);
        boxes.clear();
        runOver(QString::fromUtf8(from), QString::fromUtf8(to));
        // The padded numbers are written back to the run, not just used inside it.
        EXPECT_EQ(run.startNumber, PadNumber(QString::fromUtf8(from)));
        EXPECT_EQ(run.endNumber, PadNumber(QString::fromUtf8(to)));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Completed")});
        EXPECT_EQ(authorityData(db), before);
    }
}

TEST_P(AuthorityRenumberingTest, AStoppedRunGoesOnFromTheNextAuthorityAndEndsAsOneUninterruptedRun)
{
    addSharedNumbers(db);
    // The hook is called after each authority, so the cancel arrives when two have been finished
    // and the third has not been started.
    run.betweenSteps = [this] {
        if (++steps == 2)
            run.cancel();
    };
    runOver(QStringLiteral("00000000"), QStringLiteral("99999999"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().text, QStringLiteral("Processing stopped"));
    EXPECT_EQ(boxes.messages().front().icon, Icon::Information);
    // PERS 00000100 and PERS 00000101 walked; KEYW 00000102 is next.
    EXPECT_EQ(run.startNumber, QStringLiteral("00000102"));
    EXPECT_EQ(run.progress, QStringLiteral("PERS/00000101"));
    boxes.clear();
    // Goes on from the start number that the stop left behind. The step count is already past 2,
    // so the hook does not cancel again.
    run.run();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Completed")});

    // A second database on the same engine with the same rows serves as the yardstick. No range is
    // set for its run, so the defaults must take in the same authorities for the results to match.
    TestDatabase other{GetParam()};
    addSearchFixture(other.db());
    addSharedNumbers(other.db());
    RenumberRun uninterrupted{other.db()};
    uninterrupted.betweenSteps = [] {};
    uninterrupted.run();
    // Also compares NextARN, so the stop may neither waste a number nor hand one out twice: both
    // runs give 500, 501 and 502 to the same authorities.
    EXPECT_EQ(authorityData(db), authorityData(other.db()));
    // Every authority walked has its heading rebuilt, the renumbered ones
    // too, as the run reaches their new numbers.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES ORDER BY ARN, ARNType")),
              (QStringList{QStringLiteral("PERS|00000100|Smith, John"), QStringLiteral("PERS|00000101|Mokoena, Thandi"),
                           QStringLiteral("KEYW|00000102|water"), QStringLiteral("SUBJ|00000103|Cookery"),
                           QStringLiteral("SUBJ|00000104|Streams"), QStringLiteral("SUBJ|00000105|Natural history"),
                           QStringLiteral("SUBJ|00000500|Sharing"), QStringLiteral("TITL|00000501|Shared title"),
                           QStringLiteral("SUBJ|00000502|Rivers")}));
}

TEST_P(AuthorityRenumberingTest, AStopAfterTheLastAuthorityLeavesTheEndingNumber)
{
    // 00000105 is the only authority in the range, so this cancel comes when nothing is left to
    // walk. The run still reports a stop, and with no next authority to name it falls back on the
    // end number.
    run.betweenSteps = [this] { run.cancel(); };
    runOver(QStringLiteral("00000105"), QStringLiteral("00000200"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Processing stopped")});
    EXPECT_EQ(run.startNumber, QStringLiteral("00000200"));
}

TEST_P(AuthorityRenumberingTest, AFailureInTheThirdAuthorityUndoesItsRenumberingAndStopsThere)
{
    addSharedNumbers(db);
    // The refusal hits the row that KEYW 00000102 forces to move. The first two authorities
    // renumber SUBJ 00000100 and TITL 00000101, which the condition does not match, so they go
    // through.
    refuseStatements(db, Statement::Update, QStringLiteral("AUTHORITIES"),
                     QStringLiteral("OLD.ARNType = 'SUBJ' AND OLD.ARN = '00000102'"));
    runOver(QStringLiteral("00000000"), QStringLiteral("99999999"));
    allowStatements(db, Statement::Update, QStringLiteral("AUTHORITIES"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().icon, Icon::Critical);
    EXPECT_TRUE(boxes.messages().front().text.contains(QLatin1String(RefusedText)));
    // The start number stays on the authority that failed, so running again begins with it.
    EXPECT_EQ(run.startNumber, QStringLiteral("00000102"));
    // The work of the first two steps remains, as 00000500 and 00000501 show. KEYW 00000102 is
    // still stale although the refused row belongs to SUBJ: the whole step is undone, including
    // the keeper's heading. The text comparison with >= works because the numbers are padded to
    // equal length.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES WHERE ARN >= '00000102' ORDER BY ARN, ARNType")),
              (QStringList{QStringLiteral("KEYW|00000102|stale"), QStringLiteral("SUBJ|00000102|stale"),
                           QStringLiteral("SUBJ|00000103|stale"), QStringLiteral("SUBJ|00000104|stale"),
                           QStringLiteral("SUBJ|00000105|stale"), QStringLiteral("SUBJ|00000500|stale"),
                           QStringLiteral("TITL|00000501|stale")}));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARN, TermType, ARN2 FROM THESAURUS WHERE ARN = '00000102' ORDER BY TermType")),
              (QStringList{QStringLiteral("00000102|BT|00000105"), QStringLiteral("00000102|UF|00000104")}));
    // Two numbers were used up, 500 and 501. The failed step would have taken 502, and the counter
    // shows that this number is still available.
    EXPECT_EQ(nextARN(), QStringLiteral("502"));
}

FOLIVAR_BOTH_ENGINES(AuthorityRenumberingTest);

} // namespace
} // namespace folivar::test

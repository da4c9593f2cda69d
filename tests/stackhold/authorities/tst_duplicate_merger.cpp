// The merge tool's work without its widgets: the look-up and the pair
// checks, the side searches, Find duplicates and Merge with everything it
// carries over, in both modes.
#include "authority_test.h"

#include "support/refuse_statements.h"

#include "platform/db/sql.h"
#include "shared/derived_data.h"
#include "stackhold/authorities/duplicate_merger.h"

namespace folivar::test {
namespace {

using authorities::DuplicateMerger;
using dialogs::Icon;

// Master and secondary of most merge tests. addJonesPair spells the same two numbers out inside
// its SQL text, so a change here must be made there as well.
const QString jones = QStringLiteral("00000300");
const QString jonesAgain = QStringLiteral("00000301");

class DuplicateMergerTest : public AuthorityLogicTest {
protected:
    // One merger serves a whole test, so its sides and pairType carry over from one call to the
    // next unless reset() runs in between.
    DuplicateMerger merger{db, engine};

    // Stores the heading straight into ARNValue after the authority is added, so a test controls
    // its exact spelling and case. addJonesPair has its headings built by UpdateARNValue instead.
    void addHeaded(const QString& type, const QString& arn, const QString& heading)
    {
        addAuthority(type, arn, {{QStringLiteral("a"), heading}});
        db::execute(db, QStringLiteral("UPDATE AUTHORITIES SET ARNValue = ? WHERE ARNType = ? AND ARN = ?"), {heading, type, arn});
    }
    // The table-driven tests reuse one merger, so what an earlier case left must go. With pairType
    // still PERS, the case of 00000300 and 00000301 without a look-up would find both authorities
    // and merge them instead of being refused.
    void reset()
    {
        merger.sides = {};
        merger.pairType.clear();
    }
    // Typing followed by Enter. Tests that assign sides[...].number directly stand for a number
    // typed but not looked up, which leaves the pair's type and the side's heading as they were.
    void enter(DuplicateMerger::Side side, const QString& typed)
    {
        merger.sides[side].number = typed;
        merger.lookUp(side);
    }
    // Texts only, in the order shown and going back to the last boxes.clear(). Tests that care
    // about the icon read boxes.messages() themselves.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& box : boxes.messages())
            out.append(box.text);
        return out;
    }
    // Everything a merge may change, for before-and-after comparisons.
    QStringList authorityData() const
    {
        // Six tables read one after another into a single list. The sorting makes two snapshots
        // comparable whatever order the rows are stored in. A table missing here could be changed
        // by a refused or failed merge without a test noticing, so extend the list when a merge
        // touches more.
        return rowsOf(QStringLiteral("SELECT ARNType, ARN, ARNValue FROM AUTHORITIES ORDER BY ARNType, ARN"))
               + rowsOf(QStringLiteral("SELECT ARNType, ARN, Item, ARNValue FROM AUTHORITYMARC ORDER BY ARNType, ARN, Item"))
               + rowsOf(QStringLiteral("SELECT BRN, MARC, Item, CATValue, KeyValue FROM CAT ORDER BY BRN, MARC, Item, CATValue"))
               + rowsOf(QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS ORDER BY ARNType, ARN, TermType, ARN2"))
               + rowsOf(QStringLiteral("SELECT MemberNo, ARNType, ARN FROM INTERESTS ORDER BY MemberNo, ARNType, ARN"))
               + rowsOf(QStringLiteral("SELECT BRN, MARC, Term FROM SEARCHINDEX ORDER BY BRN, MARC, Term"));
    }
    // KeyValue holds the bare number without its type, so the tag has to tell whose number it is:
    // in these tests 700 links to PERS and 606 to SUBJ. Seg and ItemLevel are fixed, as no test
    // here needs a second occurrence of a tag.
    void link(const QString& brn, const QString& tag, const QString& item, const QString& value, const QString& arn)
    {
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                       "VALUES (?, ?, ?, 1, '0', ?, ?)"),
                    {brn, tag, item, value, arn});
    }
    // PERS 300 "Jones" and PERS 301 "JONES, Mary" with links, relations and
    // interests; SUBJ 301 with a link of its own.
    void addJonesPair()
    {
        addAuthority(QStringLiteral("PERS"), jones, {{QStringLiteral("a"), QStringLiteral("Jones")}});
        addAuthority(QStringLiteral("PERS"), jonesAgain,
                     {{QStringLiteral("a"), QStringLiteral("JONES")}, {QStringLiteral("b"), QStringLiteral("Mary")}});
        addAuthority(QStringLiteral("SUBJ"), jonesAgain, {{QStringLiteral("a"), QStringLiteral("Jones family")}});
        // Record 00000003 gets the secondary's a in another case than the master's, a b that the
        // master lacks, and under 606 the same number meant as a SUBJ authority, which a merge of
        // PERS must leave alone.
        link(QStringLiteral("00000003"), QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("JONES"), jonesAgain);
        link(QStringLiteral("00000003"), QStringLiteral("700"), QStringLiteral("b"), QStringLiteral("Mary"), jonesAgain);
        link(QStringLiteral("00000003"), QStringLiteral("606"), QStringLiteral("a"), QStringLiteral("Jones family"), jonesAgain);
        // The relations cover four outcomes: the pair with 00000101 has to move to the master, the
        // pair between 00000300 and 00000301 would end up relating the master to itself, the BT to
        // 00000100 is held by both and may remain only once, and the SUBJ row belongs to another
        // type.
        db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES "
                                       "('PERS', '00000301', 'RT', '00000101'), ('PERS', '00000101', 'RT', '00000301'), "
                                       "('PERS', '00000300', 'RT', '00000301'), ('PERS', '00000301', 'RT', '00000300'), "
                                       "('PERS', '00000301', 'BT', '00000100'), ('PERS', '00000300', 'BT', '00000100'), "
                                       "('SUBJ', '00000301', 'RT', '00000103')"));
        // Builds the headings from the subfields; the merge test relies on a "JONES" and b "Mary"
        // showing as "JONES, Mary".
        for (const auto& [type, arn] : {std::pair{QStringLiteral("PERS"), jones}, std::pair{QStringLiteral("PERS"), jonesAgain},
                                        std::pair{QStringLiteral("SUBJ"), jonesAgain}})
            UpdateARNValue(db, type, arn);
        // Member 00000042 is interested in both authorities, so a plain change of number would
        // give a double row. Member 00000043 has only the secondary, plus the SUBJ authority of
        // the same number that must stay.
        db::execute(db, QStringLiteral("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES "
                                       "('00000042', 'PERS', '00000300'), ('00000042', 'PERS', '00000301'), "
                                       "('00000043', 'PERS', '00000301'), ('00000043', 'SUBJ', '00000301')"));
    }
};

// The fixture's own authorities hold no two equal headings of one type, so the search comes back
// empty and the sides stay blank.
TEST_P(DuplicateMergerTest, FindDuplicatesWithoutAPairSaysSo)
{
    merger.findDuplicates();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("No Duplicates Found")});
    EXPECT_TRUE(merger.sides[0].number.isEmpty());
}

TEST_P(DuplicateMergerTest, FindDuplicatesOffersTheLowestAndHighestNumberOfAGroupAnyCase)
{
    struct Case {
        const char* type;
        const char* low;
        const char* lowHeading;
        const char* high;
        const char* highHeading;
        const char* typeName;
    };
    // The fixture holds PERS 00000100 "Smith, John"; CORP comes before PERS.
    const Case cases[] = {
        {"PERS", "00000100", "Smith, John", "00000200", "SMITH, JOHN", "Persons/Authors"},
        {"CORP", "00000300", "Élan", "00000302", "ÉLAN", "Corporates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highHeading);
        // PERS 00000100 is already in the fixture, so only the CORP case has to add its lower
        // number.
        if (QString::fromUtf8(c.low) != QStringLiteral("00000100"))
            addHeaded(QString::fromUtf8(c.type), QString::fromUtf8(c.low), QString::fromUtf8(c.lowHeading));
        // An unrelated heading on the far side of the pair: 00000250 is above 00000200 for PERS
        // and below 00000300 for CORP. Taking the highest or lowest number of the whole type,
        // rather than of the group, would therefore give a wrong side in one case or the other.
        addHeaded(QString::fromUtf8(c.type), QStringLiteral("00000250"), QStringLiteral("Other"));
        addHeaded(QString::fromUtf8(c.type), QString::fromUtf8(c.high), QString::fromUtf8(c.highHeading));
        // There is no reset and no clean-up between the cases. On the second pass the PERS pair is
        // still in the library, so getting the CORP pair also shows the order of the types, and
        // the values of the first pass must be overwritten.
        merger.findDuplicates();
        EXPECT_TRUE(boxes.messages().isEmpty());
        EXPECT_EQ(merger.pairType, QString::fromUtf8(c.type));
        EXPECT_EQ(merger.sides[0].number, QString::fromUtf8(c.low));
        EXPECT_EQ(merger.sides[0].heading, QString::fromUtf8(c.lowHeading));
        EXPECT_EQ(merger.sides[1].number, QString::fromUtf8(c.high));
        EXPECT_EQ(merger.sides[1].heading, QString::fromUtf8(c.highHeading));
        EXPECT_EQ(merger.sides[0].typeName, QString::fromUtf8(c.typeName));
        EXPECT_EQ(merger.sides[1].typeName, QString::fromUtf8(c.typeName));
    }
}

// Each case enters the master, then the secondary if there is one, and expects exactly one message
// and only the offending side emptied.
TEST_P(DuplicateMergerTest, TheLookUpAndThePairChecksEmptyWhatCannotBeMerged)
{
    struct Case {
        const char* master;
        const char* secondary;  // nullptr: not entered
        const char* message;
        Icon icon;
        const char* masterLeft;
        const char* secondaryLeft;
    };
    // The second case needs 00000102 to be found although it is a SUBJ number and the master is
    // PERS; otherwise the message would be the one for an unknown number. The last two show that a
    // short number is not filled up with zeros: "100" does not find 00000100, and the message
    // repeats it as typed.
    const Case cases[] = {
        {"00000100", "00000100", "Please select two different ARNs", Icon::Information, "00000100", ""},
        {"00000100", "00000102", "Please select the same type of ARNs", Icon::Information, "00000100", ""},
        {"123", nullptr, "Cannot find ARN 123", Icon::Exclamation, "", ""},
        {"00000100", "100", "Cannot find ARN 100", Icon::Exclamation, "00000100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        reset();
        boxes.clear();
        enter(DuplicateMerger::Master, QString::fromUtf8(c.master));
        if (c.secondary)
            enter(DuplicateMerger::Secondary, QString::fromUtf8(c.secondary));
        // An assertion that ends the test, because front() on an empty list is undefined.
        ASSERT_EQ(boxes.messages().size(), 1);
        EXPECT_EQ(boxes.messages().front().text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.messages().front().icon, c.icon);
        EXPECT_EQ(merger.sides[0].number, QString::fromUtf8(c.masterLeft));
        EXPECT_EQ(merger.sides[1].number, QString::fromUtf8(c.secondaryLeft));
    }
    // The pair checks leave the secondary's heading and type name shown.
    reset();
    enter(DuplicateMerger::Master, QStringLiteral("00000100"));
    // 00000103 exists as a subject, so the look-up fills in heading and type name before the type
    // check turns the pair down.
    enter(DuplicateMerger::Secondary, QStringLiteral("00000103"));
    EXPECT_EQ(merger.sides[1].heading, QStringLiteral("Cookery"));
    EXPECT_EQ(merger.sides[1].typeName, QStringLiteral("Subjects"));
}

TEST_P(DuplicateMergerTest, ASideSearchTakesTheHitsTypeAndNumber)
{
    engine.seField = 0;
    // The request and the pick are queued first, since search() opens its windows and uses them up
    // before it returns.
    windows.requests.push_back(searchFor(QStringLiteral("Mokoena"), 10));
    // The picked key is a letter, the type and the number run together: "APERS00000101" has to
    // come apart into PERS and 00000101.
    windows.results.push_back(pick(QStringLiteral("APERS00000101")));
    merger.search(DuplicateMerger::Master);
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_EQ(merger.pairType, QStringLiteral("PERS"));
    EXPECT_EQ(merger.sides[0].number, QStringLiteral("00000101"));
    EXPECT_EQ(merger.sides[0].heading, QStringLiteral("Mokoena, Thandi"));
    EXPECT_EQ(merger.sides[0].typeName, QStringLiteral("Persons/Authors"));
    // A cancelled search changes nothing but still runs the pair checks.
    merger.sides[1] = merger.sides[0];
    // Nothing is queued any more, so this search is cancelled. With both sides holding 00000101,
    // the message can only come from the pair checks.
    merger.search(DuplicateMerger::Secondary);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please select two different ARNs")});
    EXPECT_TRUE(merger.sides[1].number.isEmpty());
}

TEST_P(DuplicateMergerTest, MergeMovesEverythingOfTheSecondaryOfItsTypeToTheMaster)
{
    addJonesPair();
    enter(DuplicateMerger::Master, jones);
    enter(DuplicateMerger::Secondary, jonesAgain);
    merger.merge();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Update Completed")});
    // The number goes because that authority no longer exists, while the heading stays on show as
    // after a failed pair check.
    EXPECT_TRUE(merger.sides[1].number.isEmpty());
    EXPECT_EQ(merger.sides[1].heading, QStringLiteral("JONES, Mary"));
    // Number 00000301 survives as SUBJ, so the deletion must go by type and number together.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN FROM AUTHORITIES WHERE ARN IN (?, ?) ORDER BY ARNType, ARN"),
                     {jones, jonesAgain}),
              (QStringList{QStringLiteral("PERS|00000300"), QStringLiteral("SUBJ|00000301")}));
    // The master keeps its own subfields only; the secondary's b "Mary" is not added to it.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN, Item, ARNValue FROM AUTHORITYMARC WHERE ARN IN (?, ?) "
                                    "ORDER BY ARNType, ARN, Item"),
                     {jones, jonesAgain}),
              (QStringList{QStringLiteral("PERS|00000300|a|Jones"), QStringLiteral("SUBJ|00000301|a|Jones family")}));
    // The master's value where it has the code, the text kept where it lacks it.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT MARC, Item, CATValue, KeyValue FROM CAT WHERE BRN = '00000003' AND KeyValue IN (?, ?) "
                                    "ORDER BY MARC, Item"),
                     {jones, jonesAgain}),
              (QStringList{QStringLiteral("606|a|Jones family|00000301"), QStringLiteral("700|a|Jones|00000300"),
                           QStringLiteral("700|b|Mary|00000300")}));
    // The seven inserted rows shrink to four: both directions with 00000101 now name 00000300, the
    // two rows between master and secondary are gone, the two BT rows to 00000100 have become one,
    // and the SUBJ row is untouched.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS WHERE ARN IN (?, ?) OR ARN2 IN (?, ?) "
                                    "ORDER BY ARNType, ARN, TermType, ARN2"),
                     {jones, jonesAgain, jones, jonesAgain}),
              (QStringList{QStringLiteral("PERS|00000101|RT|00000300"), QStringLiteral("PERS|00000300|BT|00000100"),
                           QStringLiteral("PERS|00000300|RT|00000101"), QStringLiteral("SUBJ|00000301|RT|00000103")}));
    // Four rows become three, as member 00000042 already had the master.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT MemberNo, ARNType, ARN FROM INTERESTS ORDER BY MemberNo, ARNType, ARN")),
              (QStringList{QStringLiteral("00000042|PERS|00000300"), QStringLiteral("00000043|PERS|00000300"),
                           QStringLiteral("00000043|SUBJ|00000301")}));
}

// The records whose linked values the merge changed are found by the
// master's heading at once; a record linked to neither keeps its index.
TEST_P(DuplicateMergerTest, TheRelinkedRecordsAreIndexedByTheMastersHeading)
{
    // One word against three, so the two headings share no index term and any leftover of the old
    // one would show.
    addHeaded(QStringLiteral("PERS"), QStringLiteral("00000400"), QStringLiteral("Vandermerwe"));
    addHeaded(QStringLiteral("PERS"), QStringLiteral("00000401"), QStringLiteral("Van der Merwe"));
    link(QStringLiteral("00000003"), QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("Van der Merwe"),
         QStringLiteral("00000401"));
    // link() writes CAT directly, so the index is brought up to date by hand; the check of DER,
    // MERWE and VAN below proves the starting point before the merge.
    RebuildSearchIndex(db, QStringLiteral("00000003"));
    const QString otherIndex = QStringLiteral("SELECT BRN, MARC, Term FROM SEARCHINDEX WHERE BRN <> '00000003' ORDER BY BRN, MARC, Term");
    const QStringList others = rowsOf(otherIndex);
    const QString authorTerms = QStringLiteral("SELECT Term FROM SEARCHINDEX WHERE BRN = '00000003' AND MARC = '700' ORDER BY Term");
    ASSERT_EQ(rowsOf(authorTerms), (QStringList{QStringLiteral("DER"), QStringLiteral("MERWE"), QStringLiteral("VAN")}));

    enter(DuplicateMerger::Master, QStringLiteral("00000400"));
    enter(DuplicateMerger::Secondary, QStringLiteral("00000401"));
    merger.merge();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Update Completed")});
    // The old terms have to be replaced, not merely joined by the new one.
    EXPECT_EQ(rowsOf(authorTerms), QStringList{QStringLiteral("VANDERMERWE")});
    EXPECT_EQ(rowsOf(otherIndex), others);
}

TEST_P(DuplicateMergerTest, AMergeThatCannotBeDoneChangesNothing)
{
    addJonesPair();
    // One snapshot serves all three cases, since none of them may change a row.
    const QStringList before = authorityData();
    struct Case {
        const char* master;
        const char* secondary;
        bool lookedUp;
        const char* message;
    };
    const Case cases[] = {
        {"00000300", "", true, "Please fill in both the master and secondary ARNs"},
        // Typed without Enter: SUBJ 00000102 is no authority of the pair's type.
        {"00000300", "00000102", true, "Cannot find ARN 00000102"},
        // Nothing was ever looked up: the pair has no type.
        {"00000300", "00000301", false, "Cannot find ARN 00000300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        reset();
        // Looking up the master is what gives the pair its type, here PERS; the secondary is never
        // looked up in this test.
        if (c.lookedUp)
            enter(DuplicateMerger::Master, QString::fromUtf8(c.master));
        merger.sides[0].number = QString::fromUtf8(c.master);
        merger.sides[1].number = QString::fromUtf8(c.secondary);
        // Drops whatever the look-up may have shown, so that only merge()'s own message is
        // compared.
        boxes.clear();
        merger.merge();
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(authorityData(), before);
    }
}

TEST_P(DuplicateMergerTest, AMergeFailingInItsLastStepLeavesEverythingAsItWas)
{
    addJonesPair();
    const QStringList before = authorityData();
    // With the deletion from AUTHORITIES refused, the links, relations and interests have already
    // been moved when the merge fails, so the unchanged data shows that the earlier steps are
    // rolled back.
    refuseStatements(db, Statement::Delete, QStringLiteral("AUTHORITIES"));
    enter(DuplicateMerger::Master, jones);
    enter(DuplicateMerger::Secondary, jonesAgain);
    merger.merge();
    // Lifted before the first assertion, as an ASSERT that fails leaves the test at once and would
    // skip it.
    allowStatements(db, Statement::Delete, QStringLiteral("AUTHORITIES"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages().front().icon, Icon::Critical);
    // Looks for the refusal's text inside the message, which leaves room for wording around it.
    EXPECT_TRUE(boxes.messages().front().text.contains(QLatin1String(RefusedText)));
    // A successful merge empties this number; after a failure it stays, so the same pair is still
    // entered.
    EXPECT_EQ(merger.sides[1].number, jonesAgain);
    EXPECT_EQ(authorityData(), before);
}

// TEST_P only describes the tests; this line supplies the database engines they run with.
FOLIVAR_BOTH_ENGINES(DuplicateMergerTest);

} // namespace
} // namespace folivar::test

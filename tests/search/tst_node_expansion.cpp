// Double-clicking a node of the result tree adds its details below it, in
// both modes: the file-mode queries and the server's procedures give the
// same children (related terms show their number too on the server).
#include "fixed_width_measure.h"
#include "search_fixture.h"

#include "search/engine/node_details.h"
#include "search/engine/node_expansion.h"
#include "search/engine/result_tree.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace folivar;
using namespace folivar::search;
using folivar::test::TestDatabase;

namespace {

// Each test body runs once per engine, and the engine also picks the route: context() turns
// PostgreSQL into server mode, while the other engine takes the file-mode queries. SetUp fills a
// fresh library, and a test then calls expand() and compares the children with one expected list.
// A difference between the two routes therefore shows as a failure under one engine only.
class NodeExpansion : public ::testing::TestWithParam<db::Engine> {
protected:
    // Must stay above db: members are initialised in the order they are declared, and the
    // reference below is bound to what this object holds.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    test::FixedWidthMeasure surface;
    PublicationIcons icons;
    ResultTree tree;
    // Read by context() at each expansion, so a test sets it before it calls expand().
    bool showNotes = true;

    // The order matters. ReadGlobalRow takes no argument and relies on the shared gDB, so the
    // database is handed over first, and the fixture rows are in place before anything is read
    // from them.
    void SetUp() override
    {
        test::addSearchFixture(db);
        g().gDB = db;
        ReadGlobalRow();
        icons = PublicationIcons(db);
    }

    // Built anew for each expansion so that it picks up the current showNotes. Both db and server
    // name the same database here, which leaves serverMode as the switch between the routes. The
    // surface and the icons are passed by address and belong to the fixture, so a context must not
    // outlive the test.
    ExpansionContext context() const
    {
        ExpansionContext c;
        c.db = db;
        c.server = db;
        c.serverMode = GetParam() == db::Engine::PostgreSQL;
        c.showNotes = showNotes;
        c.surface = &surface;
        c.icons = &icons;
        return c;
    }

    // Looks for the key anywhere in the tree before adding it, so a child made by an earlier
    // expansion is opened where it hangs. An unknown key becomes a first-level node with the key
    // as its text. The image counts only in that second case, for a node already present keeps its
    // own.
    ResultNode* expand(const QString& key, int image = 3)
    {
        ResultNode* node = tree.find(key);
        if (!node)
            node = tree.add(nullptr, key, key, image, image);
        ExpandNode(tree, node, context());
        return node;
    }

    // Direct children only, in the order the tree holds them, so a comparison checks the order as
    // well as the content.
    static QStringList keys(const ResultNode* node)
    {
        QStringList result;
        for (const ResultNode* child : node->children)
            result << child->key;
        return result;
    }
};

TEST_P(NodeExpansion, ARecordShowsCopiesNotesAndAuthoritiesByType)
{
    const ResultNode* record = expand(QStringLiteral("B00000001"));
    // A child key is a kind letter, its own number and the key of the node above: S, 2024/0001,
    // two dots and B00000001 give the first one. The copies come by accession number, although the
    // fixture lists 0002 first, then the notes, then one group per authority type. The note key
    // carries the record number in front instead of at the end.
    EXPECT_EQ(keys(record), (QStringList{QStringLiteral("S2024/0001..B00000001"), QStringLiteral("S2024/0002..B00000001"),
                                         QStringLiteral("N00000001-300-0-a"), QStringLiteral("TPERSB00000001"),
                                         QStringLiteral("TSUBJB00000001")}));
    const ResultNode* copy = record->children[0];
    EXPECT_EQ(copy->text, QStringLiteral("Accession No: 2024/0001  Barcode:2024/0001  Location:BRANCH:  Collection:ADULT:  "
                                         "Shelf:823 MOK (In stock)  Available "));
    EXPECT_EQ(copy->image, 8);
    EXPECT_TRUE(record->children[2]->text.startsWith(QStringLiteral("Includes index.")));
    EXPECT_EQ(record->children[2]->image, 26);
    const ResultNode* persons = record->children[3];
    EXPECT_EQ(persons->text, QStringLiteral("Persons/Authors"));
    // A group under a record starts closed, although its children are already there; the Works
    // group of an authority starts open.
    EXPECT_FALSE(persons->expanded);
    ASSERT_EQ(persons->children.size(), 1u);  // 700 a and b link the same authority
    EXPECT_EQ(persons->children[0]->key, QStringLiteral("APERS00000101B00000001"));
    EXPECT_EQ(persons->children[0]->text, QStringLiteral("Mokoena, Thandi"));
    EXPECT_EQ(persons->children[0]->image, 7);
    // The tag keeps what the short text leaves out: type and number in brackets, two carriage
    // returns, then the heading.
    EXPECT_EQ(persons->children[0]->tag, QStringLiteral("(PERS 00000101)\r\rMokoena, Thandi"));
    EXPECT_EQ(record->children[4]->text, QStringLiteral("Subjects"));
    EXPECT_EQ(tree.selected(), record);
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(NodeExpansion, WebLinkFirstAndCopiesOnLoanWithTheirDueDate)
{
    const ResultNode* record = expand(QStringLiteral("B00000002"), 9);
    // At least two, not exactly two: the two children read below must exist, while groups for the
    // authorities may follow them.
    ASSERT_GE(record->children.size(), 2u);
    EXPECT_EQ(record->children[0]->key, QStringLiteral("Ihttps://example.org/riverB00000002"));
    EXPECT_EQ(record->children[0]->text, QStringLiteral("https://example.org/river"));
    EXPECT_EQ(record->children[0]->image, 9);
    // Status and loan are told separately: the copy keeps its status "In stock" and is still not
    // available, because an open loan decides that part.
    EXPECT_TRUE(record->children[1]->text.endsWith(
        QStringLiteral("(In stock)  Not Available - Due: ") + QStringLiteral("15 Mar 2026")));
}

TEST_P(NodeExpansion, RecordsWithoutCopiesOrWithAMasterSayWhatTheyLack)
{
    const ResultNode* lonely = expand(QStringLiteral("B00000003"));
    // With no copy to list, a single line with the key I0 stands in its place. The summary of this
    // record gives no note line, and the Dewey number held twice adds nothing either.
    EXPECT_EQ(keys(lonely), (QStringList{QStringLiteral("I0B00000003"), QStringLiteral("TSUBJB00000003")}));
    EXPECT_EQ(lonely->children[0]->text, QStringLiteral("No details of any Accession Numbers"));
    EXPECT_EQ(lonely->children[0]->image, 5);

    const ResultNode* copyOf = expand(QStringLiteral("B00000004"));
    // The master record comes before the record's own copies. Its key joins C, the master's number
    // and the key of the record that refers to it.
    ASSERT_EQ(keys(copyOf), (QStringList{QStringLiteral("C00000001B00000004"), QStringLiteral("S2024/0004..B00000004")}));
    EXPECT_TRUE(copyOf->children[0]->text.startsWith(QStringLiteral("The Silent River / Thandi Mokoena.")));
    EXPECT_TRUE(copyOf->children[0]->text.endsWith(QStringLiteral("  <<< See Ref <<<")));
    EXPECT_EQ(copyOf->children[0]->image, 10);
    EXPECT_TRUE(copyOf->children[1]->text.contains(QStringLiteral("Shelf:823 MOK (?)  Available ")));  // status without row

    // This key was added by the expansion just above, so expand() finds that node and opens it in
    // place. It lists the records that name 00000001 as their master, which leads back to 00000004
    // under a longer key.
    const ResultNode* master = expand(QStringLiteral("C00000001B00000004"));
    EXPECT_EQ(keys(master), QStringList{QStringLiteral("B00000004C00000001B00000004")});
    // Twelve characters are the ten of the bracketed number and the two carriage returns; the
    // description after them is left unchecked.
    EXPECT_EQ(master->children[0]->tag.left(12), QStringLiteral("(00000004)\r\r"));
}

// A copy whose stock status does not allow issue is not sent to the shelf:
// it is told by its status; a loan still tells its due date.
TEST_P(NodeExpansion, ACopyThatMayNotBeIssuedShowsItsStatus)
{
    // Two statuses the other tests do not need: L forbids issue, and M leaves the question open
    // with a Null, which case C4 expects to count as allowed.
    db::execute(db, QStringLiteral("INSERT INTO STOCKSTATUS (Status, Description, AllowIssue) VALUES "
                                   "('L', 'Lost', ?), ('M', 'Mending', NULL)"),
                {false});
    // The cases fix which rule wins. A loan comes first, so C3 tells its due date although L
    // forbids issue. Without a loan a forbidding status is named, as for C1 and C2, and otherwise
    // the copy is available. The accession numbers rise in the order listed, because the loop
    // below pairs child and case by position.
    const struct {
        const char* accNo;
        const char* status;
        bool onLoan;
        const char* ending;
    } cases[] = {
        {"C1", "L", false, "(Lost)  Not Available - Lost "},
        {"C2", "9", false, "(Not received)  Not Available - Not received "},
        {"C3", "L", true, "(Lost)  Not Available - Due: 15 Mar 2026"},
        {"C4", "M", false, "(Mending)  Available "},
        {"C5", "0", false, "(In stock)  Available "},
    };
    for (const auto& c : cases) {
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status, Shelf) VALUES (?, '00000005', ?, ?, '1')"),
                    {QString::fromLatin1(c.accNo), QString::fromLatin1(c.accNo), QString::fromLatin1(c.status)});
        if (c.onLoan)
            db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue) VALUES ('00000042', ?, "
                                           "'00000005', ?, ?)"),
                        {QString::fromLatin1(c.accNo), QDateTime(QDate(2026, 3, 1), QTime(10, 0)), QDate(2026, 3, 15)});
    }
    const ResultNode* record = expand(QStringLiteral("B00000005"));
    // Record 00000005 has no copies, notes or groups of its own, so its children are exactly the
    // copies inserted here. The assertion also guards the indexing below.
    ASSERT_EQ(record->children.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(record->children[i]->text.endsWith(QString::fromLatin1(cases[i].ending)))
            << cases[i].accNo << ": " << record->children[i]->text.toStdString();
}

TEST_P(NodeExpansion, NotesOnlyWhenTheLibraryShowsThem)
{
    // Set before expand(), since the context is built inside it. Record 00000001 does have a note,
    // so the loop below would meet an N key if the switch were ignored.
    showNotes = false;
    const ResultNode* record = expand(QStringLiteral("B00000001"));
    for (const ResultNode* child : record->children)
        EXPECT_FALSE(child->key.startsWith(u'N')) << child->key.toStdString();
}

TEST_P(NodeExpansion, AuthoritiesShowTheirWorksAndRelatedTerms)
{
    const ResultNode* smith = expand(QStringLiteral("APERS00000100"));
    // An authority with works but no relations gets no empty "Related Terms" group.
    ASSERT_EQ(keys(smith), QStringList{QStringLiteral("WAPERS00000100")});
    const ResultNode* works = smith->children[0];
    EXPECT_EQ(works->text, QStringLiteral("Works"));
    EXPECT_EQ(works->image, 2);
    EXPECT_TRUE(works->expanded);
    // One expansion fills the group as well: the works are there without a second call on the
    // Works node.
    EXPECT_EQ(keys(works), QStringList{QStringLiteral("B00000002WAPERS00000100")});
    EXPECT_EQ(works->children[0]->image, 9);
    // The web link gives the plain picture 9, but the selected one stays 3. A linked record loaded
    // straight from a search has 9 for both.
    EXPECT_EQ(works->children[0]->selectedImage, 3);

    const ResultNode* rivers = expand(QStringLiteral("ASUBJ00000102"));
    ASSERT_EQ(keys(rivers), (QStringList{QStringLiteral("WASUBJ00000102"), QStringLiteral("RASUBJ00000102")}));
    const ResultNode* related = rivers->children[1];
    EXPECT_EQ(related->text, QStringLiteral("Related Terms"));
    EXPECT_EQ(related->image, 6);
    // The broader term stands before the "used for" term although its number is higher, so the
    // related terms do not follow their numbers.
    EXPECT_EQ(keys(related), (QStringList{QStringLiteral("ASUBJ00000105ASUBJ00000102"), QStringLiteral("ASUBJ00000104ASUBJ00000102")}));
    const bool server = GetParam() == db::Engine::PostgreSQL;
    EXPECT_EQ(related->children[0]->text, QStringLiteral("Broader term...: Natural history") +
                                              (server ? QStringLiteral(" (00000105)") : QString()));
    EXPECT_EQ(related->children[1]->text,
              QStringLiteral("Used for.......: Streams") + (server ? QStringLiteral(" (00000104)") : QString()));
    EXPECT_EQ(related->children[0]->image, 4);
    EXPECT_EQ(related->children[0]->tag, QStringLiteral("(SUBJ 00000105)\r\rNatural history"));

    // A related term expands like any authority.
    const ResultNode* broader = expand(QStringLiteral("ASUBJ00000105ASUBJ00000102"));
    // The suffix keeps this node apart from the same authority elsewhere in the tree. It has no
    // works, and its one group holds the relation back to Rivers.
    EXPECT_EQ(keys(broader), QStringList{QStringLiteral("RASUBJ00000105ASUBJ00000102")});
    // A number no authority has gives no children, not even empty groups.
    const ResultNode* alone = expand(QStringLiteral("ASUBJ00000199"));
    EXPECT_TRUE(alone->children.empty());
}

TEST_P(NodeExpansion, ASecondExpansionAddsOnlyWhatIsNew)
{
    ResultNode* record = expand(QStringLiteral("B00000001"));
    // Taken before the database changes, to be compared with the tree after the second expansion.
    const QStringList first = keys(record);
    const QString firstCopyText = record->children[0]->text;
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, Status, Locn) VALUES ('2024/0009', '00000001', '0', 'MAIN')"));
    db::execute(db, QStringLiteral("INSERT INTO ISSUES (MemberNo, AccNo, BRN, DateIssued, DateDue) VALUES "
                                   "('00000042', '2024/0001', '00000001', '2026-04-01 10:00:00', '2026-04-15')"));
    // Children whose keys are already there are skipped, not refreshed. Five children become six
    // through the new copy, while 2024/0001 keeps the text it had before it was lent.
    ExpandNode(tree, record, context());
    EXPECT_EQ(keys(record).size(), first.size() + 1);
    EXPECT_TRUE(keys(record).contains(QStringLiteral("S2024/0009..B00000001")));
    EXPECT_EQ(record->children[0]->text, firstCopyText);  // the loan since is not shown
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(NodeExpansion, ARecordGoneSinceTheSearchIsReported)
{
    // Only the catalogue row goes; the copy stays in STOCK. That is why the copy can still be
    // listed, while the line for the master record is missing.
    db::execute(db, QStringLiteral("DELETE FROM PUBS WHERE BRN = '00000004'"));
    const ResultNode* record = expand(QStringLiteral("B00000004"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The record 00000004 is no longer in the catalogue."));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
    EXPECT_EQ(keys(record), QStringList{QStringLiteral("S2024/0004..B00000004")});  // the steps after it still run
}

TEST_P(NodeExpansion, DetailsOfRecordsGroupsAndCopies)
{
    db::execute(db, QStringLiteral("UPDATE PUBS SET ReadFrom = '8', ReadTo = '12' WHERE BRN = '00000001'"));
    ResultNode* record = tree.add(nullptr, QStringLiteral("B00000001"), QStringLiteral("line"), 3, 3);
    record->tag = QStringLiteral("(00000001)\r\rThe Silent River");
    // The key tells what kind of details to show. The text joins the type's description, the tag,
    // the notes and the reading age; the two bounds 8 and 12 become "Age 8 - 12".
    ShowNodeDetails(db, *record);
    EXPECT_EQ(boxes.lastMessage().title, QStringLiteral("Bibliographic Information"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Information);
    EXPECT_EQ(boxes.lastMessage().text,
              QStringLiteral("Books\r(00000001)\r\rThe Silent River\r\rIncludes index. \r\r\rReading Age: Age 8 - 12"));

    ResultNode* clocks = tree.add(nullptr, QStringLiteral("B00000005"), QStringLiteral("line"), 3, 3);
    clocks->tag = QStringLiteral("(00000005)\r\rClocks");
    ShowNodeDetails(db, *clocks);  // a type without a row, no notes
    // Empty parts leave their separators: the text opens with the carriage return that follows the
    // missing type, and four more close it after the title.
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("\r(00000005)\r\rClocks\r\r\r\r"));

    ShowNodeDetails(db, *tree.add(nullptr, QStringLiteral("TPERS"), QStringLiteral("PERS"), 1, 1));
    EXPECT_EQ(boxes.lastMessage().title, QStringLiteral("Authority Information"));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("PERS"));

    // The date is written with the same locale the program runs under, so the test does not depend
    // on the machine's settings.
    const QString onLoan = QStringLiteral("(2024/0003)\r\ris available after \r") +
                           QLocale().toString(QDate(2026, 3, 15), QLocale::LongFormat);
    ShowNodeDetails(db, *tree.add(nullptr, QStringLiteral("S2024/0003..B00000002"), QStringLiteral("copy"), 8, 8));
    EXPECT_EQ(boxes.lastMessage().text, onLoan);  // RevealMember is N
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET RevealMember = 'Y'"));
    // The row was changed behind the program's back, so the values held in memory are read again
    // before the next call.
    ReadGlobalRow();
    EXPECT_EQ(CopyAvailability(db, QStringLiteral("2024/0003")), onLoan + QStringLiteral("\r\rThis item will be returned by: Naidoo, Ayesha"));
    // Revealing the member adds nothing for a copy that is not on loan.
    EXPECT_EQ(CopyAvailability(db, QStringLiteral("2024/0001")), QStringLiteral("(2024/0001)\r\ris available"));
    // The number of boxes so far; a Works node has no details, so the call below must leave it
    // unchanged.
    const int before = int(boxes.asked().size());
    ShowNodeDetails(db, *tree.add(nullptr, QStringLiteral("WAPERS00000100"), QStringLiteral("Works"), 2, 2));
    EXPECT_EQ(int(boxes.asked().size()), before);
}

// Parameterised tests run only for the values they are instantiated with, so this line is what
// puts every test above on the engines.
FOLIVAR_BOTH_ENGINES(NodeExpansion);

} // namespace

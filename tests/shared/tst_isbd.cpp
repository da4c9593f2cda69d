/*
 * Checks how the catalogue rows of a record become its one-line description, and how a leading
 * article is split off into a prefix. The fixture keeps a single record, 00000001: addRecord()
 * replaces its CAT and PUBS rows, UpdateRecordDescription() computes and stores the text, and
 * stored() reads ISBD and ISBDPrefix back from PUBS. The calls have to come in that order for a
 * check to see the current case. The final test needs no database and calls SplitLeadingArticle()
 * directly with a list of its own.
 */
#include "platform/db/sql.h"
#include "shared/isbd.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// One CAT row to insert. Rows that repeat a tag and item differ in seg, which tells the repeats
// apart.
struct Row {
    const char* tag;
    const char* item;
    const char* seg;
    const char* value;  // nullptr: Null
};

struct DescriptionCase {
    const char* name;
    std::vector<Row> rows;
    // The text without the closing blank that the stored form carries; the test appends it.
    const char* description;
};

// Areas are joined by ". - ", or by " - " where the text already ends in a full stop, as in "320
// p. - (Pocket guides)". A separator belongs to what precedes it: the first responsibility takes "
// / " and later ones " ; ", so a g without an f also gets " / ". The ISBN closes the description
// although its tag 010 is the lowest. Without a title row the record number stands in braces,
// while a title row holding Null gives "{}".
const std::vector<DescriptionCase> descriptionCases{
    {"title and author", {{"200", "a", "0", "Salt"}, {"200", "f", "0", "Mark Kurlansky"}}, "Salt / Mark Kurlansky"},
    {"parallel title", {{"200", "a", "0", "Salt"}, {"200", "a", "1", "Sel"}}, "Salt = Sel"},
    {"responsibilities", {{"200", "a", "0", "T"}, {"200", "f", "0", "A1"}, {"200", "f", "1", "A2"}, {"200", "g", "0", "G"}},
     "T / A1 ; A2 ; G"},
    {"later responsibility alone", {{"200", "a", "0", "T"}, {"200", "g", "0", "G"}}, "T / G"},
    {"edition responsibility alone", {{"200", "a", "0", "T"}, {"205", "f", "0", "F"}}, "T. - F"},
    {"edition and its responsibility", {{"200", "a", "0", "T"}, {"205", "a", "0", "2nd ed"}, {"205", "f", "0", "F"}},
     "T. - 2nd ed / F"},
    {"publisher and date", {{"200", "a", "0", "T"}, {"210", "c", "0", "Penguin"}, {"210", "d", "0", "1999"}}, "T. - Penguin, 1999"},
    {"place and date", {{"200", "a", "0", "T"}, {"210", "a", "0", "London"}, {"210", "d", "0", "1999"}}, "T. - London : 1999"},
    {"extent and series", {{"200", "a", "0", "T"}, {"215", "a", "0", "320 p."}, {"225", "a", "0", "Pocket guides"}},
     "T. - 320 p. - (Pocket guides)"},
    {"series with number", {{"200", "a", "0", "T"}, {"225", "a", "0", "S"}, {"225", "v", "0", "3"}}, "T. - (S; 3)"},
    {"series ISSN alone", {{"200", "a", "0", "T"}, {"225", "x", "0", "1234-5678"}}, "T. - (1234-5678)"},
    {"full series", {{"200", "a", "0", "T"}, {"225", "a", "0", "S"}, {"225", "f", "0", "Ed"}, {"225", "x", "0", "X0"},
                     {"225", "v", "0", "4"}, {"225", "i", "0", "Part"}, {"225", "h", "0", "H"}, {"225", "x", "1", "X1"}},
     "T. - (S / Ed, X0; 4. Part, X1; H)"},
    {"ISBN after a full stop", {{"200", "a", "0", "T"}, {"215", "a", "0", "9 p."}, {"010", "a", "0", "0-14"}}, "T. - 9 p. - 0-14"},
    {"ISBN", {{"200", "a", "0", "T"}, {"010", "a", "0", "0-14"}}, "T. - 0-14"},
    {"no title proper", {{"215", "a", "0", "320 p"}}, "{00000001}. - 320 p"},
    {"nothing at all", {}, "{00000001}"},
    {"empty title proper", {{"200", "a", "0", nullptr}, {"200", "f", "0", nullptr}}, "{} / "},
    {"material designation and other title",
     {{"200", "a", "0", "T"}, {"200", "e", "0", "a film"}, {"204", "a", "0", "Videorecording"}}, "T [Videorecording] : a film"},
    {"material specific run", {{"200", "a", "0", "T"}, {"206", "a", "0", "1:50 000"}, {"207", "a", "0", "Vol. 1"},
                               {"208", "a", "0", "Full score"}, {"210", "c", "0", "P"}},
     "T. - 1:50 000, Vol. 1, Full score. - P"},
    {"a digit subfield does not open the run", {{"200", "a", "0", "T"}, {"206", "1", "0", "x"}, {"207", "a", "0", "Vol. 1"}}, "T"},
    {"physical description", {{"200", "a", "0", "T"}, {"215", "a", "0", "320 p"}, {"215", "c", "0", "ill"}, {"215", "d", "0", "24 cm"}},
     "T. - 320 p : ill ; 24 cm"},
    {"fields of tag 400 and above stay out", {{"200", "a", "0", "T"}, {"410", "t", "0", "S"}, {"700", "a", "0", "Smith"}}, "T"},
};

class Descriptions : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // Initialised from fixture, which therefore has to be declared first. The member shares its
    // name with the namespace, but db:: still means the namespace, because lookup before :: skips
    // variables.
    const db::Database& db = fixture.db();

    // Replaces the whole catalogue by this one record, so nothing from an earlier case or from the
    // fresh library can enter the description. A nullptr value is bound as a typed Null, which
    // differs from an empty text.
    void addRecord(const std::vector<Row>& rows)
    {
        db::execute(db, QStringLiteral("DELETE FROM CAT"));
        db::execute(db, QStringLiteral("DELETE FROM PUBS"));
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES ('00000001', '01')"));
        for (const Row& r : rows)
            db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                           "VALUES ('00000001', ?, ?, ?, '0', ?, ' ')"),
                        {QString::fromLatin1(r.tag), QString::fromLatin1(r.item), QString::fromLatin1(r.seg),
                         r.value ? QVariant(QString::fromUtf8(r.value)) : QVariant(QMetaType::fromType<QString>())});
    }
    QSqlRecord stored()
    {
        // front() relies on the PUBS row that addRecord() inserted.
        return db::rows(db, QStringLiteral("SELECT ISBD, ISBDPrefix FROM PUBS WHERE BRN = '00000001'")).front();
    }
};

} // namespace

// Each case is stored through the mode's own path: BuildISBD and the article
// split in file mode, the server's ISBD procedure in server mode.
TEST_P(Descriptions, CarryTheirAreasPunctuation)
{
    for (const DescriptionCase& c : descriptionCases) {
        addRecord(c.rows);
        UpdateRecordDescription(db, QStringLiteral("00000001"));
        const QSqlRecord row = stored();
        // The stored text ends in one blank: "Salt = Sel" is kept as "Salt = Sel ".
        EXPECT_EQ(row.value(0).toString(), QString::fromUtf8(c.description) + u' ') << c.name;
        // No case opens with an article, so the prefix stays empty. Null passes as well, since
        // toString() turns it into an empty string.
        EXPECT_EQ(row.value(1).toString(), QString()) << c.name;
        // What BuildISBD() returns has no closing blank yet, so here the description is compared
        // as it stands in the table.
        if (GetParam() == db::Engine::SQLite) {
            EXPECT_EQ(BuildISBD(db, QStringLiteral("00000001")), QString::fromUtf8(c.description)) << c.name;
        }
    }
}

TEST_P(Descriptions, SplitOffALeadingArticleAndCutTo254)
{
    // The blank after the article goes with it and the prefix keeps the letter case of the title:
    // "the cat" gives "the" and "cat ". A title that is nothing but an article leaves an empty
    // description, without the closing blank.
    const struct {
        const char* title;
        const char* isbd;
        const char* prefix;
    } cases[] = {
        {"The cat", "cat ", "The"},
        {"the cat", "cat ", "the"},
        {"Theory of sets", "Theory of sets ", ""},
        {"He said", "He said ", ""},  // HE is part of THE, but no article
        {"A", "", "A"},
        {"An élan", "élan ", "An"},
    };
    for (const auto& c : cases) {
        addRecord({{"200", "a", "0", c.title}});
        UpdateRecordDescription(db, QStringLiteral("00000001"));
        const QSqlRecord row = stored();
        EXPECT_EQ(row.value(0).toString(), QString::fromUtf8(c.isbd)) << c.title;
        EXPECT_EQ(row.value(1).toString(), QString::fromUtf8(c.prefix)) << c.title;
    }
    // The article goes first and the cut comes after: 300 letters remain, of which 254 are kept.
    // Cutting first would leave only 250. The closing blank falls to the cut too, and the two-byte
    // letter shows that characters are counted, not bytes.
    const QString longTitle = QStringLiteral("The ") + QString(300, u'é');
    // The temporary UTF-8 buffer lives until the end of this statement, long enough for
    // addRecord() to copy the text into the database.
    addRecord({{"200", "a", "0", longTitle.toUtf8().constData()}});
    UpdateRecordDescription(db, QStringLiteral("00000001"));
    EXPECT_EQ(stored().value(0).toString(), QString(254, u'é'));

    // Without a list no word is an article, so the title stays whole. This comes last because the
    // list remains Null for the rest of the test.
    db::execute(db, QStringLiteral("UPDATE GLOBAL SET Articles = NULL"));
    addRecord({{"200", "a", "0", "The cat"}});
    UpdateRecordDescription(db, QStringLiteral("00000001"));
    EXPECT_EQ(stored().value(0).toString(), QStringLiteral("The cat "));
}

FOLIVAR_BOTH_ENGINES(Descriptions);

TEST(LeadingArticle, IsAWholeWordOfTheList)
{
    // Comma and blank both separate the words of the list.
    const QVariant list(QStringLiteral("THE, A AN"));
    EXPECT_EQ(SplitLeadingArticle(QStringLiteral("An owl"), list).prefix, QStringLiteral("An"));
    // The text begins with the letters of AN, but the word goes on.
    EXPECT_EQ(SplitLeadingArticle(QStringLiteral("Anna"), list).prefix, QString());
    // An opening blank is kept, and the closing blank is added even when nothing was split off.
    EXPECT_EQ(SplitLeadingArticle(QStringLiteral(" leading blank"), list).isbd, QStringLiteral(" leading blank "));
    EXPECT_EQ(SplitLeadingArticle(QStringLiteral("The cat"), QVariant()).prefix, QString());
}

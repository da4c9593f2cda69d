/*
 * Checks the loading of the MARC code and area tables from the database into two global lists, and
 * the search for a code by tag and subfield. LoadMARCTables() reads through g().gDB, first the
 * codes and then the areas, and reports a failure in a message box instead of throwing.
 * FindMARCCode() returns an index into the code list, or -1. Since the lists are global, the tests
 * put them back to their initial state with ResetMARCTables().
 */
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

// The start of a load failure message; the cause follows on the next line of the box.
const QString kLoadError = QStringLiteral("There was an error loading the MARC details\r\n");

// The content of a fixed-width text that was not filled: NUL characters, which equal neither
// blanks nor an empty string.
QString nuls(qsizetype width)
{
    return QString(width, QChar(0));
}

// Lengthens short texts only; leftJustified() does not cut a longer one unless told to.
QString padded(const QString& text, qsizetype width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

TEST(MarcCodesBeforeLoading, HoldOneInitialEntryAndFindNothing)
{
    // The lists outlive a test, so an earlier one in the same process could have left them filled.
    ResetMARCTables();
    // In the initial state the code list holds one blank entry while the area list is empty. The
    // ASSERT guards front() below.
    ASSERT_EQ(gMarcCodeTable().size(), 1);
    const MarcCodeEntry& initial = gMarcCodeTable().front();
    EXPECT_EQ(initial.Marc, nuls(3));
    EXPECT_EQ(initial.Item, nuls(1));
    EXPECT_EQ(initial.Description, nuls(30));
    EXPECT_EQ(initial.ARNType, nuls(4));
    EXPECT_FALSE(initial.Lookup);
    EXPECT_FALSE(initial.IsRepeatable);
    EXPECT_TRUE(gMarcAreaTable().isEmpty());
    EXPECT_FALSE(MARCTablesLoaded());
    EXPECT_EQ(FindMARCCode(QStringLiteral("200"), QStringLiteral("a")), -1);
}

// Runs the loader against a test database and catches its message boxes in boxes, so a test can
// check both the lists and what the user would have been told.
class MarcTables : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;

    void SetUp() override
    {
        // LoadMARCTables() takes no connection argument, so the program's own one must point at
        // the fixture before a test loads.
        g().gDB = fixture.db();
        ResetMARCTables();
    }
    void TearDown() override { ResetMARCTables(); }

    // The table name is joined into the statement because a placeholder can stand for a value but
    // not for a table.
    int count(const QString& table)
    {
        return db::scalar(fixture.db(), QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
    // The parameters are QVariants so that a test can leave a column Null.
    void addCode(const QVariant& marc, const QVariant& item, const QVariant& description, const QVariant& lookup,
                 const QVariant& repeatable, const QVariant& arnType)
    {
        db::execute(fixture.db(),
                    QStringLiteral("INSERT INTO MARC (MARC, Item, Description, Lookup, IsRepeatable, ARNType) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {marc, item, description, lookup, repeatable, arnType});
    }
    void addArea(const QVariant& area, const QVariant& marc, const QVariant& description)
    {
        db::execute(fixture.db(), QStringLiteral("INSERT INTO MARCAREAS (Area, MARC, Description) VALUES (?, ?, ?)"),
                    {area, marc, description});
    }
};

TEST_P(MarcTables, LoadEveryRowOfTheFreshLibraryAndFindByExactTagAndSubfield)
{
    LoadMARCTables();
    EXPECT_TRUE(boxes.asked().isEmpty());
    // Compared with the row count in the database, so the test holds whatever number of codes a
    // fresh library brings.
    EXPECT_EQ(gMarcCodeTable().size(), count(QStringLiteral("MARC")));
    EXPECT_EQ(gMarcAreaTable().size(), count(QStringLiteral("MARCAREAS")));
    EXPECT_TRUE(MARCTablesLoaded());

    const int title = FindMARCCode(QStringLiteral("200"), QStringLiteral("a"));
    ASSERT_GE(title, 0);
    const MarcCodeEntry& entry = gMarcCodeTable()[title];
    EXPECT_EQ(entry.Description, padded(QStringLiteral("Title proper"), 30));
    EXPECT_TRUE(entry.Lookup);
    EXPECT_EQ(entry.ARNType, nuls(4));  // Null in the fresh table
    // The list is in tag and subfield order, so b follows directly after a.
    EXPECT_EQ(FindMARCCode(QStringLiteral("200"), QStringLiteral("b")), title + 1);

    // Letter case counts, and neither text is padded or cut for the search.
    EXPECT_EQ(FindMARCCode(QStringLiteral("200"), QStringLiteral("A")), -1);
    EXPECT_EQ(FindMARCCode(QStringLiteral("20"), QStringLiteral("a")), -1);
    EXPECT_EQ(FindMARCCode(QStringLiteral("2000"), QStringLiteral("a")), -1);
    EXPECT_EQ(FindMARCCode(QStringLiteral("200"), QStringLiteral("a ")), -1);
    EXPECT_EQ(FindMARCCode(QStringLiteral("999"), QStringLiteral("z")), -1);
}

TEST_P(MarcTables, CutAndPadEveryTextToItsWidthInTagAndSubfieldOrder)
{
    db::execute(fixture.db(), QStringLiteral("DELETE FROM MARC"));
    db::execute(fixture.db(), QStringLiteral("DELETE FROM MARCAREAS"));
    // A default QVariant is bound as SQL Null.
    const QVariant null;
    // The rows go in against the expected order. Afterwards "60 " stands before "600", and "7  "
    // comes last. The widths are 3 for the tag, 1 for the subfield, 30 for the description and 4
    // for the ARN type: "6000" becomes "600", "bc" becomes "b", "PERSONAL" becomes "PERS", and
    // "SU" gets two blanks.
    addCode(QStringLiteral("7"), QStringLiteral("x"), null, null, null, null);
    addCode(QStringLiteral("6000"), QStringLiteral("bc"), QString(35, u'd'), true, true, QStringLiteral("PERSONAL"));
    addCode(QStringLiteral("60"), QStringLiteral("a"), QStringLiteral("Short"), false, true, QStringLiteral("SU"));
    addArea(QStringLiteral("7XXX"), QStringLiteral("7000"), QString(31, u'r'));
    addArea(QStringLiteral("6"), QStringLiteral("60"), null);

    LoadMARCTables();
    EXPECT_TRUE(boxes.asked().isEmpty());

    const QList<MarcCodeEntry>& codes = gMarcCodeTable();
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes[0].Marc, QStringLiteral("60 "));
    EXPECT_EQ(codes[0].Item, QStringLiteral("a"));
    EXPECT_EQ(codes[0].Description, padded(QStringLiteral("Short"), 30));
    EXPECT_FALSE(codes[0].Lookup);
    EXPECT_TRUE(codes[0].IsRepeatable);
    EXPECT_EQ(codes[0].ARNType, QStringLiteral("SU  "));

    EXPECT_EQ(codes[1].Marc, QStringLiteral("600"));
    EXPECT_EQ(codes[1].Item, QStringLiteral("b"));
    EXPECT_EQ(codes[1].Description, QString(30, u'd'));
    EXPECT_TRUE(codes[1].Lookup);
    EXPECT_EQ(codes[1].ARNType, QStringLiteral("PERS"));

    // Null columns leave the initial content.
    EXPECT_EQ(codes[2].Marc, QStringLiteral("7  "));
    EXPECT_EQ(codes[2].Description, nuls(30));
    EXPECT_FALSE(codes[2].Lookup);
    EXPECT_FALSE(codes[2].IsRepeatable);
    EXPECT_EQ(codes[2].ARNType, nuls(4));
    // A short tag is found in its padded form, since the search compares with the stored text and
    // does not pad its argument.
    EXPECT_EQ(FindMARCCode(QStringLiteral("7  "), QStringLiteral("x")), 2);
    EXPECT_EQ(FindMARCCode(QStringLiteral("7  "), QStringLiteral("X")), -1);

    const QList<MarcAreaEntry>& areas = gMarcAreaTable();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[0].Area, QStringLiteral("6  "));
    EXPECT_EQ(areas[0].MARC, QStringLiteral("60 "));
    // As with the codes, a Null description leaves NULs and not blanks.
    EXPECT_EQ(areas[0].Description, nuls(30));
    EXPECT_EQ(areas[1].Area, QStringLiteral("7XX"));
    EXPECT_EQ(areas[1].MARC, QStringLiteral("700"));
    EXPECT_EQ(areas[1].Description, QString(30, u'r'));
}

TEST_P(MarcTables, FindTheFirstOfTwoEntriesWithTheSameTagAndSubfield)
{
    // Tags that differ only beyond the third character become the same tag.
    db::execute(fixture.db(), QStringLiteral("DELETE FROM MARC"));
    // Both tags are cut to "501", yet the order follows the full tags: 5010 comes before 5011
    // although it was entered later. With tag 100 at index 0, the search has to return 1.
    addCode(QStringLiteral("5011"), QStringLiteral("a"), QStringLiteral("second"), false, false, QVariant());
    addCode(QStringLiteral("5010"), QStringLiteral("a"), QStringLiteral("first"), false, false, QVariant());
    addCode(QStringLiteral("100"), QStringLiteral("a"), QStringLiteral("other"), false, false, QVariant());

    LoadMARCTables();
    ASSERT_EQ(gMarcCodeTable().size(), 3);
    const int found = FindMARCCode(QStringLiteral("501"), QStringLiteral("a"));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(gMarcCodeTable()[found].Description, padded(QStringLiteral("first"), 30));
}

TEST_P(MarcTables, ATableOfOneRowLoadsButStillCountsAsNotLoaded)
{
    db::execute(fixture.db(), QStringLiteral("DELETE FROM MARC"));
    addCode(QStringLiteral("001"), QStringLiteral("@"), QStringLiteral("Record identifier"), false, false, QVariant());
    LoadMARCTables();
    EXPECT_TRUE(boxes.asked().isEmpty());
    // The row is in the list and can be found, but a list of one entry looks the same to
    // MARCTablesLoaded() as the initial state. A caller cannot take false to mean that nothing can
    // be found.
    EXPECT_EQ(FindMARCCode(QStringLiteral("001"), QStringLiteral("@")), 0);
    EXPECT_FALSE(MARCTablesLoaded());
}

TEST_P(MarcTables, AnEmptyCodeTableIsReportedAndKeepsTheInitialEntry)
{
    db::execute(fixture.db(), QStringLiteral("DELETE FROM MARC"));
    LoadMARCTables();

    ASSERT_EQ(boxes.messages().size(), 1);
    // An empty table counts as an error even though the engine itself reported none.
    EXPECT_EQ(boxes.lastMessage().text, kLoadError + QStringLiteral("No current record."));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    ASSERT_EQ(gMarcCodeTable().size(), 1);
    EXPECT_EQ(gMarcCodeTable().front().Marc, nuls(3));
    EXPECT_TRUE(gMarcAreaTable().isEmpty());  // the load ended before the areas
}

TEST_P(MarcTables, AnEmptyAreaTableIsReportedAfterTheCodesWereLoaded)
{
    db::execute(fixture.db(), QStringLiteral("DELETE FROM MARCAREAS"));
    LoadMARCTables();

    EXPECT_EQ(boxes.lastMessage().text, kLoadError + QStringLiteral("No current record."));
    // The codes are read before the areas and stay usable when the areas fail.
    EXPECT_EQ(gMarcCodeTable().size(), count(QStringLiteral("MARC")));
    EXPECT_GE(FindMARCCode(QStringLiteral("200"), QStringLiteral("a")), 0);
}

TEST_P(MarcTables, AnEngineFailureIsReportedWithTheEnginesText)
{
    db::execute(fixture.db(), QStringLiteral("DROP TABLE MARC"));
    LoadMARCTables();

    ASSERT_EQ(boxes.messages().size(), 1);
    const dialogs::Message box = boxes.lastMessage();
    EXPECT_EQ(box.icon, dialogs::Icon::Critical);
    ASSERT_TRUE(box.text.startsWith(kLoadError)) << box.text.toStdString();
    // The wording differs between the engines, so only the name of the missing table is looked
    // for, in either letter case.
    EXPECT_TRUE(box.text.mid(kLoadError.size()).contains(QStringLiteral("marc"), Qt::CaseInsensitive))
        << box.text.toStdString();
    EXPECT_FALSE(MARCTablesLoaded());
}

FOLIVAR_BOTH_ENGINES(MarcTables);

} // namespace

// Rows of a search become the first level of the result tree.
#include "fixed_width_measure.h"

#include "search/engine/result_loading.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSqlField>

using namespace folivar;
using namespace folivar::search;
using folivar::test::TestDatabase;

namespace {

const QVariant none(QMetaType::fromType<QString>());  // a Null text, as a database gives it

// Builds one row as a query would return it, with the fields in the order given and all declared
// as text. Values are set by position, the last field being the one just appended. A Null passed
// in stays a Null of type text.
QSqlRecord row(const std::vector<std::pair<const char*, QVariant>>& values)
{
    QSqlRecord record;
    for (const auto& [name, value] : values) {
        record.append(QSqlField(QString::fromLatin1(name), QMetaType::fromType<QString>()));
        record.setValue(record.count() - 1, value);
    }
    return record;
}

// A catalogue row with a fixed shelf and location, so each line ends in "  MAIN:823 MOK". By
// default it has type 01 and no web link; the tests on pictures change just these two.
QSqlRecord recordRow(const QString& brn, const QString& isbd, const QVariant& pubType = QStringLiteral("01"),
                     const QVariant& link = none)
{
    return row({{"BRN", brn}, {"ISBD", isbd}, {"ISBDPrefix", none}, {"HyperLink", link}, {"PubType", pubType},
                {"SHELF", QStringLiteral("823 MOK")}, {"LOCN", QStringLiteral("MAIN")}, {"COLLECTION", none}});
}

// Feeds rows made in memory to LoadResultRows and looks at the first level of the tree. One engine
// is enough, as the database serves only for the pictures of the publication types. The tree and
// lastPicture live as long as the test, so several loads in one test build on each other unless
// the tree is cleared.
class ResultLoadingTest : public ::testing::Test {
protected:
    TestDatabase fixture{db::Engine::SQLite};
    test::FixedWidthMeasure surface;
    dialogs::ScriptedResponder boxes;
    ResultTree tree;
    // Passed by reference into each load, which reads it for a row without a type. It starts with
    // no picture.
    int lastPicture = PublicationIcons::kNoPicture;

    // One picture inside the set and one, 300, outside it. Both are written before load() builds
    // its PublicationIcons.
    void SetUp() override
    {
        db::execute(fixture.db(), QStringLiteral("UPDATE TYPEPUBS SET Icon = 15 WHERE PubType = '02'"));
        db::execute(fixture.db(), QStringLiteral("UPDATE TYPEPUBS SET Icon = 300 WHERE PubType = '03'"));
    }

    // The field decides what the rows are taken for: 0 gives records, 10 authorities and 101
    // members. The icons and hits are local and ResultLoading holds the address of the icons, so
    // it must not be kept after the call.
    LoadedResults load(std::vector<QSqlRecord> rows, qint16 field = 0, bool counter = false, bool server = false)
    {
        const PublicationIcons icons(fixture.db());
        SearchHits hits = SearchHits::of(std::move(rows));
        return LoadResultRows(tree, hits, ResultLoading{field, counter, false, server, &surface, &icons}, lastPicture);
    }

    QStringList firstLevelTexts() const
    {
        QStringList texts;
        for (const ResultNode* node : tree.firstLevel())
            texts << node->text;
        return texts;
    }
};

TEST_F(ResultLoadingTest, RecordsBecomeSortedLinesWithTheirTags)
{
    // Sorting is switched on before the rows arrive. The order is then River, Salt, Silent, while
    // the rows come as Salt, Silent, River.
    tree.setSorted(true);
    const LoadedResults loaded = load({recordRow("00000003", "Salt and Bread"), recordRow("00000001", "Silent River"),
                                       recordRow("00000002", "River of Salt")});
    EXPECT_EQ(loaded.rows, 3);
    EXPECT_FALSE(loaded.failed);
    ASSERT_EQ(tree.firstLevel().size(), 3u);
    EXPECT_EQ(tree.firstLevel()[0]->key, QStringLiteral("B00000002"));
    // node() counts from 1 in the order of adding and takes no notice of the sorting, so it still
    // finds the first row.
    EXPECT_EQ(tree.node(1)->key, QStringLiteral("B00000003"));  // the node added first
    EXPECT_TRUE(tree.firstLevel()[0]->text.startsWith(QStringLiteral("River of Salt.")));
    EXPECT_TRUE(tree.firstLevel()[0]->text.endsWith(QStringLiteral("  MAIN:823 MOK")));
    // The tag has the number and the bare description; location and shelf appear only in the text.
    EXPECT_EQ(tree.node(1)->tag, QStringLiteral("(00000003)\r\rSalt and Bread"));
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_F(ResultLoadingTest, AsksEveryHundredRowsWhetherToGoOn)
{
    std::vector<QSqlRecord> rows;
    // Numbers are filled with zeros to eight digits, so every row has a key of its own.
    for (int i = 1; i <= 250; ++i)
        rows.push_back(recordRow(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Title %1").arg(i)));
    // The count in the question is the count of lines the list then holds.
    boxes.answer(dialogs::Answer::Yes).answer(dialogs::Answer::No);
    // The first question comes after row 100 and is answered with Yes, the second after row 200
    // with No. Loading stops there, and the last 50 rows are not added.
    EXPECT_EQ(load(rows).rows, 200);
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].text, TooManyPrompt(false, 250, 100));
    EXPECT_EQ(boxes.messages()[1].text, TooManyPrompt(false, 250, 200));
    EXPECT_EQ(boxes.messages()[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(boxes.messages()[0].icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(tree.nodeCount(), 200);

    // The same rows are loaded again, and a key still in the tree would be refused as a duplicate.
    // The box log is emptied too, so that the counts start afresh.
    tree.clear();
    boxes.clear();
    boxes.answer(dialogs::Answer::No);
    // The last argument turns on server mode, which only changes the wording of the question here;
    // a No at the first one leaves 100 lines.
    EXPECT_EQ(load(rows, 0, false, true).rows, 100);
    EXPECT_EQ(boxes.lastMessage().text, TooManyPrompt(true, 250, 100));

    // Nothing is left to ask about after the last row.
    tree.clear();
    boxes.clear();
    // With exactly 200 rows the question comes once, at 100. Row 200 is also the last, so one
    // answer is enough.
    rows.resize(200);
    boxes.answer(dialogs::Answer::Yes);
    EXPECT_EQ(load(rows).rows, 200);
    EXPECT_EQ(boxes.messages().size(), 1);
}

TEST_F(ResultLoadingTest, CountedLinesSortAsText)
{
    tree.setSorted(true);
    std::vector<QSqlRecord> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back(recordRow(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("Title")));
    // The counter is part of the text that is sorted: 1, 10, 11 and 12 come before 2, which
    // therefore stands at index 4.
    load(rows, 0, true);
    const QStringList texts = firstLevelTexts();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("1. Title")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("10. Title")));
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("2. Title")));
}

TEST_F(ResultLoadingTest, PicturesComeFromTheTypeOrTheWebLink)
{
    // The order of the rows matters, because the second has no type and takes over the picture 15
    // of the first. The fourth has type 02 as well, but its web link wins over the 15.
    load({recordRow("00000001", "A", QStringLiteral("02")), recordRow("00000002", "B", none),
          recordRow("00000003", "C", QStringLiteral("09")), recordRow("00000004", "D", QStringLiteral("02"), QStringLiteral("http://x")),
          recordRow("00000005", "E", QStringLiteral("03"))});
    EXPECT_EQ(tree.find(QStringLiteral("B00000001"))->image, 15);
    EXPECT_EQ(tree.find(QStringLiteral("B00000002"))->image, 15);  // no type: the picture of the row before
    EXPECT_EQ(tree.find(QStringLiteral("B00000003"))->image, 3);   // a type without a row
    EXPECT_EQ(tree.find(QStringLiteral("B00000004"))->image, 9);
    EXPECT_EQ(tree.find(QStringLiteral("B00000004"))->selectedImage, 9);
    EXPECT_EQ(tree.find(QStringLiteral("B00000005"))->image, 3);   // a picture outside the set
}

TEST_F(ResultLoadingTest, AuthoritiesHangUnderTheirOpenTypes)
{
    tree.setSorted(true);
    // The cross-reference is one blank, not a Null, and so still adds a character to the end of
    // the line.
    const auto authority = [](const char* type, const char* arn, const char* heading) {
        return row({{"ARNType", QString::fromLatin1(type)}, {"ARN", QString::fromLatin1(arn)},
                    {"ARNValue", QString::fromLatin1(heading)}, {"XRef", QStringLiteral(" ")}});
    };
    // The types alternate on purpose: the second SUBJ row must join the node made by the first
    // instead of making another.
    const LoadedResults loaded = load({authority("SUBJ", "00000102", "Rivers"), authority("PERS", "00000101", "Mokoena, Thandi"),
                                       authority("SUBJ", "00000104", "Streams"), authority("PERS", "00000100", "Smith, John")},
                                      10);
    // Only the authorities count as rows; the two type nodes above them do not.
    EXPECT_EQ(loaded.rows, 4);
    ASSERT_EQ(tree.firstLevel().size(), 2u);
    const ResultNode* persons = tree.firstLevel()[0];
    EXPECT_EQ(persons->key, QStringLiteral("TPERS"));
    // The bare type code is shown here, whereas a group under a record is called
    // "Persons/Authors".
    EXPECT_EQ(persons->text, QStringLiteral("PERS"));
    EXPECT_EQ(persons->image, 1);
    EXPECT_TRUE(persons->expanded);
    ASSERT_EQ(persons->children.size(), 2u);
    // Within a type the heading decides the order: Mokoena, 00000101, stands before Smith,
    // 00000100.
    EXPECT_EQ(persons->children[0]->key, QStringLiteral("APERS00000101"));
    EXPECT_EQ(persons->children[1]->key, QStringLiteral("APERS00000100"));
    EXPECT_EQ(persons->children[0]->image, 4);
    EXPECT_TRUE(persons->children[0]->text.startsWith(QStringLiteral("Mokoena, Thandi.")));
    EXPECT_TRUE(persons->children[0]->text.endsWith(QStringLiteral("   ")));  // two blanks and the blank XRef
    EXPECT_EQ(tree.firstLevel()[1]->children.size(), 2u);
}

TEST_F(ResultLoadingTest, MembersShowTheirDetails)
{
    load({row({{"MemberNo", QStringLiteral("00000042")}, {"Surname", QStringLiteral("Naidoo")}, {"FirstNames", QStringLiteral("Ayesha")},
               {"Description", QStringLiteral("Adult")}, {"Category", none}, {"Addr1", QStringLiteral("1 High Street")},
               {"Phone", QStringLiteral("555-0042")}})},
         101);
    const ResultNode* member = tree.find(QStringLiteral("M00000042"));
    ASSERT_NE(member, nullptr);
    // Parts without a value leave their commas and blanks in the line, so its punctuation does not
    // depend on what a member has filled in.
    EXPECT_EQ(member->text, QStringLiteral("Naidoo, Ayesha (00000042),  :, Adult, , 1 High Street,      [ 555-0042]"));
    EXPECT_EQ(member->image, 7);
}

TEST_F(ResultLoadingTest, ARecordTwiceIsReportedAndLeftOut)
{
    const LoadedResults loaded = load({recordRow("00000003", "Salt"), recordRow("00000003", "Salt"), recordRow("00000004", "Bread")});
    // The second row is refused because its key is already in the tree. It is not counted, but
    // loading goes on: the two lines are 00000003 and 00000004.
    EXPECT_EQ(loaded.rows, 2);
    EXPECT_TRUE(loaded.failed);
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error displaying the search results\r\n")));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(tree.nodeCount(), 2);
}

TEST_F(ResultLoadingTest, LoadingStartsWhereTheHitsStand)
{
    SearchHits hits = SearchHits::of({recordRow("00000001", "A"), recordRow("00000002", "B")});
    const PublicationIcons icons(fixture.db());
    // One set of options serves all the calls below; only the position in the hits differs between
    // them.
    const ResultLoading loading{0, false, false, false, &surface, &icons};
    EXPECT_EQ(LoadResultRows(tree, hits, loading, lastPicture).rows, 2);
    EXPECT_TRUE(hits.atEnd());
    // Cleared so that the later load can add the same keys. The call in between adds nothing, so
    // once is enough.
    tree.clear();
    EXPECT_EQ(LoadResultRows(tree, hits, loading, lastPicture).rows, 0);  // at its end: nothing
    hits.moveFirst();
    EXPECT_EQ(LoadResultRows(tree, hits, loading, lastPicture).rows, 2);  // the same hits again
}

} // namespace

// The search cycle of the engine: request, query, results, and what the
// caller finds in seKey afterwards, with the windows scripted.
#include "scripted_search_windows.h"
#include "search_fixture.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/member_helpers.h"
#include "shared/program_values.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QSqlField>

using namespace folivar;
using folivar::test::TestDatabase;
using Leave = cSearchEngine::Leave;

namespace {

// Each test queues callbacks that play the user: those in windows.requests act on the request
// window, those in windows.results on the results window. seSearch then runs the cycle, and the
// test checks its return value, seKey, the messages collected by boxes and what windows recorded.
// A test must queue its callbacks before it calls seSearch.
class SearchCycle : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    test::ScriptedSearchWindows windows;
    // Declared after windows, because members are built in this order and destroyed in reverse, so
    // the windows outlive the engine that was given them.
    cSearchEngine engine{windows};

    void SetUp() override
    {
        test::addSearchFixture(fixture.db());
        g().gDB = fixture.db();
        g().gLocation = QStringLiteral("");
        ReadGlobalRow();
        engine.seBRN = true;
        engine.seNewSearch = true;
        engine.seUseNewSearchButton = true;
        // A key left over from before shows whether a cycle clears, replaces or keeps it; starting
        // from an empty key, a cancel that forgot to clear it would go unnoticed.
        engine.seKey = QStringLiteral("earlier pick");
    }
    // A test may register the engine globally by its address. The engine dies with the fixture, so
    // the pointer is reset first.
    void TearDown() override { setSearchEngine(nullptr); }
};

TEST_P(SearchCycle, ACancelledRequestReturnsTrueWithoutAPick)
{
    // True does not mean that something was picked: after a cancel the caller learns it from the
    // empty seKey.
    windows.requests.push_back([](cSearchEngine& e) { e.requestCancel(); });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(engine.seKey, QString());
    EXPECT_EQ(windows.resultsShown.size(), 0u);

    // An empty Search counts as Cancel.
    engine.seKey = QStringLiteral("earlier pick");
    // The key was filled again just before, so finding it empty below proves that this second run
    // cleared it too.
    windows.requests.push_back(test::searchFor(QString(), 1));
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(engine.seKey, QString());
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(SearchCycle, NoHitsIsSaidAndReturnsFalse)
{
    windows.requests.push_back(test::searchFor(QStringLiteral("nowhere"), 0));
    EXPECT_FALSE(engine.seSearch(fixture.db()));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No items were found matching this request"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Exclamation);

    windows.requests.push_back(test::searchFor(QStringLiteral("THE A"), 0));  // no term the index can hold
    EXPECT_FALSE(engine.seSearch(fixture.db()));
    // The count rises from one to two, so a request without a usable term gives a message of its
    // own, just as one without hits does.
    EXPECT_EQ(boxes.messageTexts().size(), 2);
}

TEST_P(SearchCycle, APickComesBackInSeKeyAndSeDesc)
{
    windows.requests.push_back(test::searchFor(QStringLiteral("river"), 0));
    windows.results.push_back(test::pick(QStringLiteral("B00000002")));
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    // The leading B, which marks a catalogue record in the tree, is dropped: B00000002 becomes
    // 00000002.
    EXPECT_EQ(engine.seKey, QStringLiteral("00000002"));
    EXPECT_TRUE(engine.seDesc.startsWith(QStringLiteral(" River of Salt / John Smith ..."))) << engine.seDesc.toStdString();
    ASSERT_EQ(windows.resultsShown.size(), 1u);
    // Hits are ordered by description, not by number: River of Salt comes before Silent River.
    EXPECT_EQ(windows.resultsShown[0].keys, (QStringList{QStringLiteral("B00000002"), QStringLiteral("B00000001")}));
    EXPECT_EQ(windows.resultsShown[0].caption, QStringLiteral("Search Results - 2 references found"));
    EXPECT_FALSE(windows.resultsShown[0].newSearchPending);
    // SetUp had set this to true; once it is false, the next seSearch can show the same hits again
    // without a request.
    EXPECT_FALSE(engine.seNewSearch);
}

TEST_P(SearchCycle, ThePreviousHitsComeBackFromTheFirstWithoutARequest)
{
    windows.requests.push_back(test::searchFor(QStringLiteral("river"), 0));
    windows.results.push_back(test::pick(QStringLiteral("B00000001")));
    ASSERT_TRUE(engine.seSearch(fixture.db()));
    // Only a result is queued for the second run, so requestsShown must stay at 1.
    windows.results.push_back(test::pick(QStringLiteral("B00000002")));
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(windows.requestsShown, 1);
    ASSERT_EQ(windows.resultsShown.size(), 2u);
    EXPECT_EQ(windows.resultsShown[1].keys, windows.resultsShown[0].keys);
    EXPECT_EQ(engine.seKey, QStringLiteral("00000002"));
}

TEST_P(SearchCycle, NewSearchEmptiesTheTermAndAmendKeepsIt)
{
    // The first request searches BRANCH instead, so finding MAIN at the second one shows that the
    // location was reset in between.
    g().gLocation = QStringLiteral("MAIN");
    windows.requests.push_back([](cSearchEngine& e) {
        e.seField = 0;
        e.requestSearch({QStringLiteral("river"), 0, 1, QStringLiteral("BRANCH"), QString()});
    });
    windows.results.push_back([](cSearchEngine& e) { return e.resultsAmendSearch(); });
    windows.requests.push_back([this](cSearchEngine& e) {
        EXPECT_EQ(windows.termAtRequest, QStringLiteral("river"));
        EXPECT_EQ(windows.locationAtRequest, QStringLiteral("MAIN"));  // reset before every request
        e.requestSearch({e.seTerm, 0, 1, QString(), QString()});
    });
    windows.results.push_back([](cSearchEngine& e) { return e.resultsNewSearch(); });
    windows.requests.push_back([this](cSearchEngine& e) {
        EXPECT_EQ(windows.termAtRequest, QString());
        EXPECT_EQ(e.seField, 0);  // the field stays
        e.requestCancel();
    });
    // One call runs the whole chain: request, results, amend, request, results, new search, and a
    // request that is cancelled.
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(windows.requestsShown, 3);
    ASSERT_EQ(windows.resultsShown.size(), 2u);
    // BRANCH leaves out 00000002, which the amended search without a location brings back as the
    // third hit.
    EXPECT_EQ(windows.resultsShown[0].keys, (QStringList{QStringLiteral("B00000004"), QStringLiteral("B00000001")}));
    EXPECT_EQ(windows.resultsShown[1].keys.size(), 3);  // start of the term, every location
    EXPECT_FALSE(engine.seSelectedItems.isOpen());
    EXPECT_EQ(engine.seKey, QString());
}

TEST_P(SearchCycle, ARefusedPickKeepsTheWindowOpen)
{
    engine.seBRN = false;
    engine.seARN = true;
    windows.requests.push_back(test::searchFor(QStringLiteral("river"), 0));
    windows.results.push_back([](cSearchEngine& e) {
        e.resultTree().select(e.resultTree().find(QStringLiteral("B00000002")));
        // The engine wants an authority here and a catalogue record is selected, so OK is refused
        // and seKey stays untouched; the cancel that follows is what empties it.
        EXPECT_EQ(e.resultsOk(), Leave::Stay);
        EXPECT_EQ(e.seKey, QStringLiteral("earlier pick"));
        return e.resultsCancel();
    });
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Select an ARN by double clicking on the Authority"));
    EXPECT_EQ(engine.seKey, QString());
}

TEST_P(SearchCycle, AnAuthorityPickCarriesItsTypeAndNumber)
{
    engine.seBRN = false;
    engine.seARN = true;
    windows.requests.push_back(test::searchFor(QStringLiteral("John Smith"), 10, 1, 2));
    windows.results.push_back(test::pick(QStringLiteral("APERS00000100")));
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    // Only the leading A is dropped; the type PERS stays, since the number alone would not say
    // which kind of authority it is.
    EXPECT_EQ(engine.seKey, QStringLiteral("PERS00000100"));
    // The list starts with one node for the authority type, not with the authority that gets
    // picked.
    EXPECT_EQ(windows.resultsShown[0].keys, QStringList{QStringLiteral("TPERS")});
    EXPECT_EQ(engine.seTokenCount, 2);
}

TEST_P(SearchCycle, AQueryTheDatabaseRefusesIsReported)
{
    // A search for any part of a word needs this table, so without it the query fails in both
    // modes.
    db::execute(fixture.db(), QStringLiteral("DROP TABLE SEARCHTRIGRAMS"));
    windows.requests.push_back(test::searchFor(QStringLiteral("iver"), 0, 0, 2));
    EXPECT_FALSE(engine.seSearch(fixture.db()));
    const QStringList texts = boxes.messageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Search took too long.  Please adjust your search")));
    // The fixed wording is 48 characters long, so a longer text means that more follows it.
    EXPECT_GT(texts[0].size(), 48);
    EXPECT_EQ(texts[1], QStringLiteral("No items were found matching this request"));
}

TEST_P(SearchCycle, FindMemberShowsItsRowsInTheResultsWindow)
{
    // FindMember is given only the text to look for and reaches the engine through this global
    // pointer.
    setSearchEngine(&engine);
    windows.results.push_back([](cSearchEngine& e) {
        EXPECT_EQ(e.seField, 101);
        return test::pick(QStringLiteral("M00000042"))(e);
    });
    EXPECT_EQ(FindMember(QStringLiteral("aido")), QStringLiteral("00000042"));
    ASSERT_EQ(windows.resultsShown.size(), 1u);
    EXPECT_EQ(windows.resultsShown[0].keys, QStringList{QStringLiteral("M00000042")});
}

TEST_P(SearchCycle, ARowThatCannotBeShownAsksForANewRequestAfterwards)
{
    // The row holds nothing but the member number, so the other columns needed to show it are
    // absent.
    QSqlRecord member;
    member.append(QSqlField(QStringLiteral("MemberNo"), QMetaType::fromType<QString>()));
    member.setValue(0, QStringLiteral("00000042"));
    engine.seField = 101;
    EXPECT_TRUE(engine.seDisplay(std::vector<QSqlRecord>{member, member}));
    EXPECT_TRUE(windows.resultsShown[0].newSearchPending);
    EXPECT_TRUE(engine.seNewSearch);
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
}

TEST_P(SearchCycle, ADeweyNumberHeldTwiceIsOneHitAndKeepsThePick)
{
    windows.requests.push_back(test::searchFor(QStringLiteral("641.5"), 18));
    windows.results.push_back(test::pick(QStringLiteral("B00000003")));
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_EQ(windows.resultsShown[0].keys, QStringList{QStringLiteral("B00000003")});
    EXPECT_EQ(engine.seKey, QStringLiteral("00000003"));
    EXPECT_TRUE(boxes.asked().isEmpty());
}

TEST_P(SearchCycle, APickSurvivesADisplayFailure)
{
    // Dropped after the fixture is filled: the search still finds its rows, and only showing them
    // fails.
    db::execute(fixture.db(), QStringLiteral("DROP TABLE TYPEPUBS"));
    windows.requests.push_back(test::searchFor(QStringLiteral("river"), 0));
    windows.results.push_back(test::pick(QStringLiteral("B00000001")));
    EXPECT_TRUE(engine.seSearch(fixture.db()));
    EXPECT_TRUE(windows.resultsShown[0].newSearchPending);  // a new request, had the user not picked
    // The pick wins over the pending new search, so the cycle ends without a second request.
    EXPECT_EQ(windows.requestsShown, 1);
    EXPECT_EQ(engine.seKey, QStringLiteral("00000001"));
    EXPECT_TRUE(boxes.messageTexts().front().startsWith(QStringLiteral("There was an error displaying the search results\r\n")));
}

// Runs every test above once on SQLite and once on PostgreSQL; GetParam hands the fixture the
// engine to use.
FOLIVAR_BOTH_ENGINES(SearchCycle);

} // namespace

// The thesaurus window's work without its widgets: relations written and
// deleted with their reverses, the partner search, New, the rebuild of a term
// that is left and the close step, in both modes.
#include "authority_test.h"

#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "stackhold/authorities/thesaurus_term.h"

#include "../../search/search_fixture.h"

#include <QSqlRecord>

#include <utility>

namespace folivar::test {
namespace {

using dialogs::Answer;

// The fixture's subject authorities used below. Rivers starts with two relations, one of them UF
// to Streams, and Cookery with none. Several statements further down repeat these numbers as
// literals, so the two have to be changed together.
const QString subj = QStringLiteral("SUBJ");
const QString rivers = QStringLiteral("00000102");
const QString cookery = QStringLiteral("00000103");
const QString streams = QStringLiteral("00000104");

class ThesaurusTermTest : public AuthorityLogicTest {
protected:
    // The port stands in for the window that makes a new authority: it replies from
    // newAuthority.answers, counts as cancelled when that is empty, and notes the types it was
    // asked for.
    authorities::ThesaurusTerm term{db, engine, newAuthority.port()};
    QStringList opened;  // the authority window shown on a new authority

    void SetUp() override
    {
        AuthorityLogicTest::SetUp();
        // Records type and number as one string, such as "SUBJ00000400", instead of opening a
        // window. It is set after the base class has done its own set-up.
        term.showAuthorityWindow = [this](const QString& t, const QString& n) { opened.append(t + n); };
    }
    // The type is chosen before Enter because the number alone does not identify an authority. A
    // short number is accepted here: "102" loads 00000102.
    void enter(const QString& arnType, const QString& typed)
    {
        term.selectedType = arnType;
        term.number = typed;
        term.enterNumber();
    }
    // Every relation of the type touching `arn`, as owner|code|partner.
    QStringList relationsOf(const QString& arn, const QString& arnType = QStringLiteral("SUBJ")) const
    {
        return rowsOf(QStringLiteral("SELECT ARN, TermType, ARN2 FROM THESAURUS WHERE ARNType = ? AND (ARN = ? OR ARN2 = ?) "
                                     "ORDER BY ARN, TermType, ARN2"),
                      {arnType, arn, arn});
    }
    // The partner search finds `term` in `field` and picks the authority
    // with that key.
    void pickPartner(const QString& term, qint16 field, const QString& key)
    {
        engine.seNewSearch = true;
        windows.requests.push_back(searchFor(term, field));
        windows.results.push_back(pick(QStringLiteral("A") + key));
    }
};

TEST_P(ThesaurusTermTest, EachRelationIsWrittenWithItsReverse)
{
    const QList<QPair<QString, QString>> reverses{{QStringLiteral("RT"), QStringLiteral("RT")}, {QStringLiteral("US"), QStringLiteral("UF")},
                                                  {QStringLiteral("UF"), QStringLiteral("US")}, {QStringLiteral("BT"), QStringLiteral("NT")},
                                                  {QStringLiteral("NT"), QStringLiteral("BT")}, {QStringLiteral("FT"), QStringLiteral("LT")},
                                                  {QStringLiteral("LT"), QStringLiteral("FT")}};
    enter(subj, cookery);
    for (const auto& [code, reverse] : reverses) {
        // Clears the rows of the previous pass, so that the comparison sees only the pair just
        // written. The term stays loaded, as only the table is touched.
        db::execute(db, QStringLiteral("DELETE FROM THESAURUS"));
        // Has to be set again on each pass because addRelation empties it; without it the button
        // would start a partner search.
        term.pendingPartner = streams;
        term.addRelation(code);
        EXPECT_EQ(relationsOf(cookery), (QStringList{cookery + QLatin1Char('|') + code + QLatin1Char('|') + streams,
                                                     streams + QLatin1Char('|') + reverse + QLatin1Char('|') + cookery}))
            << code.toStdString();
        EXPECT_TRUE(term.pendingPartner.isEmpty());
    }
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(ThesaurusTermTest, APickedPartnerIsRelatedBothWaysAtOnceAndOnlyOnce)
{
    enter(subj, cookery);
    pickPartner(QStringLiteral("Streams"), 11, subj + streams);
    term.addRelation(QStringLiteral("BT"));
    const QStringList both{cookery + QStringLiteral("|BT|") + streams, streams + QStringLiteral("|NT|") + cookery};
    EXPECT_EQ(relationsOf(cookery), both);
    // The current number moves to the partner that was picked, not to the term the relation
    // belongs to.
    EXPECT_EQ(g().gCurrentARN, streams);
    // Two rows are in the table, but the list shows only those the term owns, so the reverse does
    // not appear.
    EXPECT_EQ(term.relations().dataRowCount(), 1);
    EXPECT_TRUE(boxes.messages().isEmpty());

    // The same partner and code again: the message has to come up and the table has to keep its
    // two rows.
    pickPartner(QStringLiteral("Streams"), 11, subj + streams);
    term.addRelation(QStringLiteral("BT"));
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("Check for duplicate entries")});
    EXPECT_EQ(boxes.lastMessage().buttons, dialogs::Buttons::Ok);
    EXPECT_EQ(relationsOf(cookery), both);
}

TEST_P(ThesaurusTermTest, WhatStopsARelationButtonWritesNothing)
{
    const QStringList before = rowsOf(QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS ORDER BY 1, 2, 3, 4"));
    // A partner of another type.
    enter(subj, cookery);
    pickPartner(QStringLiteral("Smith"), 10, QStringLiteral("PERS00000100"));
    term.addRelation(QStringLiteral("RT"));
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("The same type of ARN can only be linked")});
    // A cancelled search, then a cancelled new authority of the term's type.
    boxes.clear();
    engine.seNewSearch = true;
    // No pick is queued, so the search is cancelled. The button then offers to make a new
    // authority, and with no answer queued that is cancelled as well.
    windows.requests.push_back(searchFor(QStringLiteral("Cookery"), 11));
    term.addRelation(QStringLiteral("RT"));
    EXPECT_EQ(newAuthority.typesAsked, QStringList{subj});
    EXPECT_TRUE(boxes.messages().isEmpty());
    // A search that finds nothing.
    engine.seNewSearch = true;
    // A search without hits ends with its message and does not go on to offer a new authority; the
    // count of one at the end of the test confirms it.
    windows.requests.push_back(searchFor(QStringLiteral("Zyzzyva"), 11));
    term.addRelation(QStringLiteral("RT"));
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("No items were found matching this request")});
    // A box that names no authority of the type, or nothing.
    for (const QString& number : {QString(), QStringLiteral("00000100"), QStringLiteral("00000999")}) {
        boxes.clear();
        term.number = number;
        // A waiting partner does not get round the check of the number box.
        term.pendingPartner = streams;
        term.addRelation(QStringLiteral("RT"));
        EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("Please select an ARN")}) << number.toStdString();
    }
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS ORDER BY 1, 2, 3, 4")), before);
    EXPECT_EQ(newAuthority.typesAsked.size(), 1);
}

TEST_P(ThesaurusTermTest, NewMakesThePendingPartnerOfTheNextRelation)
{
    enter(subj, cookery);
    g().gCurrentARNType = subj;
    newAuthority.answers = {QStringLiteral("00000400")};
    term.createNew();
    // The loaded term is dropped, but the box still holds Cookery's number, and that is what the
    // next relation is written for.
    EXPECT_FALSE(term.isTermLoaded());
    EXPECT_TRUE(term.partnerBoxShown());
    EXPECT_EQ(term.pendingPartner, QStringLiteral("00000400"));
    EXPECT_EQ(opened, QStringList{subj + QStringLiteral("00000400")});
    EXPECT_EQ(g().gCurrentARN, QStringLiteral("00000400"));

    term.addRelation(QStringLiteral("RT"));
    // The waiting partner is used directly, so no search window may open.
    EXPECT_EQ(windows.requestsShown, 0);
    EXPECT_TRUE(term.pendingPartner.isEmpty());
    EXPECT_EQ(relationsOf(QStringLiteral("00000400")),
              (QStringList{cookery + QStringLiteral("|RT|00000400"), QStringLiteral("00000400|RT|") + cookery}));
}

// A relation entered on one side survives the rebuild of the other.
TEST_P(ThesaurusTermTest, ARelationLeftUnrebuiltSurvivesItsPartnersRebuild)
{
    enter(subj, streams);
    // Leaves Streams BT Cookery together with its reverse, Cookery NT Streams, without Streams
    // having been rebuilt.
    term.pendingPartner = cookery;
    term.addRelation(QStringLiteral("BT"));
    enter(subj, cookery);  // Enter: no rebuild of Streams
    engine.seNewSearch = true;
    windows.requests.push_back(searchFor(QStringLiteral("Zyzzyva"), 11));
    // Find leaves Cookery and so rebuilds it. The rebuild must recognise both rows as a matching
    // pair and keep them, even though the relation was entered from the other side.
    term.find();
    EXPECT_FALSE(term.isTermLoaded());
    EXPECT_EQ(relationsOf(cookery), (QStringList{cookery + QStringLiteral("|NT|") + streams, streams + QStringLiteral("|BT|") + cookery}));
}

TEST_P(ThesaurusTermTest, DeleteAllThenExitLeavesNothingOfTheTermAndAsksNothing)
{
    enter(subj, rivers);
    // Two relations with their reverses. This guards the test against passing on a term that had
    // nothing to delete.
    ASSERT_EQ(relationsOf(rivers).size(), 4);
    g().gLinkedARN = rivers;
    term.deleteAllRelations();
    // Exit follows the deletion to show that leaving the term does not bring rows back, and it
    // also clears the linked number.
    term.exit();
    EXPECT_TRUE(relationsOf(rivers).isEmpty());
    // Deleting all relations asks no question, unlike deleting a single one.
    EXPECT_TRUE(boxes.messages().isEmpty());
    EXPECT_TRUE(g().gLinkedARN.isEmpty());

    term.number.clear();
    term.deleteAllRelations();
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("Please select an ARN")});
}

TEST_P(ThesaurusTermTest, DeletingOneRelationTakesItsReverseAfterYes)
{
    enter(subj, rivers);
    // The row is found by its code rather than by position, so the test does not depend on how the
    // list is sorted.
    const int row = term.relations().findFirst({{QStringLiteral("TermType"), QStringLiteral("UF")}});
    ASSERT_GE(row, 0);
    // The answer is queued before the call that asks. After No both rows, Rivers UF Streams and
    // Streams US Rivers, must still be there.
    boxes.answer(Answer::No);
    term.deleteRelation(row);
    EXPECT_EQ(relationsOf(streams).size(), 2);
    boxes.answer(Answer::Yes);
    term.deleteRelation(row);
    EXPECT_TRUE(relationsOf(streams).isEmpty());
    // Only the UF relation is gone; the other relation of Rivers stays in the list.
    EXPECT_EQ(term.relations().dataRowCount(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Are you sure you wish to delete"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Question);
    EXPECT_EQ(boxes.lastMessage().buttons, dialogs::Buttons::YesNo);
}

// An orphan row pointing at Rivers goes with the rebuild; the second Find has
// no term left to rebuild. The server is asked for the heading, then the
// reverse rows.
TEST_P(ThesaurusTermTest, FindRebuildsTheLoadedTermOnce)
{
    // Cookery RT Rivers without Rivers RT Cookery. Rivers is the term being rebuilt, so the row
    // counts as a reverse that has nothing to belong to.
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('SUBJ', '00000103', 'RT', '00000102')"));
    enter(subj, QStringLiteral("102"));
    // Created after the number is entered, so it records only what the two Finds call.
    db::ProcedureCallLog calls;
    for (int i = 0; i < 2; ++i) {
        engine.seNewSearch = true;
        windows.requests.push_back([](cSearchEngine& e) { e.requestCancel(); });
        term.find();
    }
    EXPECT_TRUE(relationsOf(cookery).isEmpty());
    if (GetParam() == db::Engine::PostgreSQL) {
        // Two calls for two Finds: both belong to the first, because afterwards no term is loaded.
        ASSERT_EQ(calls.calls().size(), 2);
        EXPECT_EQ(calls.calls()[0].name, QStringLiteral("updatearn"));
        EXPECT_EQ(calls.calls()[1].name, QStringLiteral("updatethesaurus"));
        // The server gets the full number 00000102 although "102" was typed.
        EXPECT_EQ(calls.calls()[1].arguments, (QVariantList{subj, rivers}));
    } else {
        EXPECT_TRUE(calls.calls().isEmpty());
    }
}

TEST_P(ThesaurusTermTest, ActivationLoadsTheLinkedTermUntilExit)
{
    g().gCurrentARNType = subj;
    // No such subject exists, so activation reports it and leaves the window without a term.
    g().gLinkedARN = QStringLiteral("00000999");
    term.activated();
    EXPECT_FALSE(term.isTermLoaded());
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Authority SUBJ, 00000999 could not be loaded\r\nYou may have to relink this item"));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Exclamation);

    g().gLinkedARN = rivers;
    term.activated();
    EXPECT_TRUE(term.isTermLoaded());
    EXPECT_EQ(term.heading(), QStringLiteral("Rivers"));
    EXPECT_EQ(g().gCurrentARN, rivers);
    // Only the rows Rivers owns are listed, two of the four that touch it.
    EXPECT_EQ(term.relations().dataRowCount(), 2);
}

// The close step: on the server the reverse rows, in a file the heading.
TEST_P(ThesaurusTermTest, TheCloseStepRebuildsForTheBoxes)
{
    enter(subj, cookery);
    term.pendingPartner = streams;
    // Two faults are planted, a wrong heading and a row from 00000105 without its reverse, and
    // each mode repairs just one of them. On the server the heading stays "stale" and the row
    // goes; in a file the heading becomes "Cookery" again and the row stays.
    db::execute(db, QStringLiteral("UPDATE AUTHORITIES SET ARNValue = 'stale' WHERE ARNType = 'SUBJ' AND ARN = '00000103'"));
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('SUBJ', '00000105', 'RT', '00000103')"));
    term.closeList();
    const QString heading = db::scalar(db, QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARNType = 'SUBJ' AND ARN = '00000103'")).toString();
    const bool server = GetParam() == db::Engine::PostgreSQL;
    EXPECT_EQ(heading, server ? QStringLiteral("stale") : QStringLiteral("Cookery"));
    EXPECT_EQ(relationsOf(cookery).size(), server ? 0 : 1);
}

// A sequence of the window's commands, run on a fresh library of the engine;
// the THESAURUS and AUTHORITIES rows it leaves.
QStringList runSequence(db::Engine engine)
{
    TestDatabase fresh(engine);
    const db::Database& db = fresh.db();
    ProgramScope scope;
    dialogs::ScriptedResponder boxes;
    ScriptedSearchWindows windows;
    cSearchEngine search{windows};
    g().gDB = db;
    addSearchFixture(db);
    // No port for new authorities is given, so the sequence must not reach a step that asks for
    // one.
    authorities::ThesaurusTerm term{db, search, {}};
    term.selectedType = subj;
    term.number = cookery;
    term.enterNumber();
    // Cookery gets BT Streams and RT Rivers, each written with its reverse, so Streams then owns
    // NT Cookery and Rivers owns RT Cookery.
    for (const auto& [partner, code] : {std::pair{streams, QStringLiteral("BT")}, std::pair{rivers, QStringLiteral("RT")}}) {
        term.pendingPartner = partner;
        term.addRelation(code);
    }
    search.seNewSearch = true;
    term.find();  // the request window is cancelled
    term.number = rivers;
    term.enterNumber();
    boxes.answer(Answer::Yes);
    // Removes Rivers UF Streams and its reverse, Streams US Rivers. The Yes has to be queued
    // first.
    term.deleteRelation(term.relations().findFirst({{QStringLiteral("TermType"), QStringLiteral("UF")}}));
    term.exit();
    term.closeList();
    QStringList rows;
    // Sorted by their keys, so that rows stored in a different order by the two engines still
    // compare equal.
    for (const char* sql : {"SELECT ARNType, ARN, TermType, ARN2 FROM THESAURUS ORDER BY 1, 2, 3, 4",
                            "SELECT ARNType, ARN, ARNValue FROM AUTHORITIES ORDER BY 1, 2"}) {
        for (const QSqlRecord& row : db::rows(db, QString::fromLatin1(sql))) {
            QStringList cells;
            for (int i = 0; i < row.count(); ++i)
                cells.append(row.value(i).toString());
            rows.append(cells.join(QLatin1Char('|')));
        }
    }
    return rows;
}

TEST(ThesaurusModes, OneSequenceLeavesTheSameRowsInBothModes)
{
    const QStringList file = runSequence(db::Engine::SQLite);
    EXPECT_EQ(file, runSequence(db::Engine::PostgreSQL));
    // Together with the next check this keeps the comparison from passing on two equally wrong
    // results: the reverse of the added relation must be there and the deleted one must not.
    EXPECT_TRUE(file.contains(QStringLiteral("SUBJ|00000104|NT|00000103")));
    EXPECT_FALSE(file.contains(QStringLiteral("SUBJ|00000104|US|00000102")));
}

FOLIVAR_BOTH_ENGINES(ThesaurusTermTest);

} // namespace
} // namespace folivar::test

// The editor core of both record editors against a real database: loading,
// finding, saving and the record commands, with the window, the boxes, the
// search windows, the record dialogs and the busy label scripted or recorded.
#include "editor_test.h"

#include "platform/db/procedures.h"
#include "shared/derived_data.h"
#include "shared/text_helpers.h"
#include "support/refuse_statements.h"

using namespace folivar;
using editors::EditorKind;
using dialogs::Answer;
using dialogs::Icon;

namespace {

// The quote, percent sign, underscore and backslash all mean something in SQL text or in a LIKE
// pattern. A value that passes through the editor by way of bound parameters must come back
// character for character, so many tests below use this one as their value.
const QString kOdd = QStringLiteral("O'Brien's 100% _pure_ \\ value");
// Ten thousand characters without a blank: the value must be loaded, copied and saved uncut, in
// contrast to the notes box, which cuts an edited text to 250.
const QString kLong = QString(10000, QLatin1Char('x'));

// The name is compared by content through QByteArray, as comparing two char pointers would compare
// addresses. Every name other than "easy" gives the classic editor, so a misspelt kind runs the
// classic case without a complaint.
const EditorKind& kindNamed(const char* name)
{
    return QByteArray(name) == "easy" ? EditorKind::easy() : EditorKind::classic();
}

// ---- loading

class Loading : public test::EditorTest {
protected:
    // The numbers overlap on purpose. "123" is the accession number of a copy of 00000200 and,
    // once padded, the number of record 00000123, so the search order decides which is found.
    // "555" and "999" belong to the same copy of 00000300 but sit in different arguments of
    // addCopy.
    void SetUp() override
    {
        EditorTest::SetUp();
        addRecord(QStringLiteral("00000123"), QStringLiteral("By number"));
        addRecord(QStringLiteral("00000200"), QStringLiteral("By copy"));
        addRecord(QStringLiteral("00000300"), QStringLiteral("By barcode"));
        addCopy(QStringLiteral("123"), QStringLiteral("00000200"));
        addCopy(QStringLiteral("555"), QStringLiteral("00000300"), QStringLiteral("999"));
    }
};

TEST_P(Loading, TriesNumbersInTheWorkstationsOrder)
{
    struct Case {
        bool brnFirst;
        const char* kind;
        QString typed;
        QString found;  // empty: not found
    };
    // Typed "123" gives 00000123 when record numbers come first and 00000200 when copies do. With
    // a blank in front it no longer equals the copy's number, so both orders end at 00000123.
    // "300" matches no copy and falls through to the record. "999" is found by the easy editor and
    // not by the classic one, and the quoted SQL text must be treated as a plain number that does
    // not exist.
    const Case cases[] = {
        {true, "easy", QStringLiteral("123"), QStringLiteral("00000123")},
        {false, "easy", QStringLiteral("123"), QStringLiteral("00000200")},
        {true, "classic", QStringLiteral("123"), QStringLiteral("00000123")},
        {false, "classic", QStringLiteral("123"), QStringLiteral("00000200")},
        {true, "easy", QStringLiteral(" 123"), QStringLiteral("00000123")},
        {false, "easy", QStringLiteral(" 123"), QStringLiteral("00000123")},
        {true, "classic", QStringLiteral("555"), QStringLiteral("00000300")},
        {false, "easy", QStringLiteral("300"), QStringLiteral("00000300")},
        {true, "easy", QStringLiteral("999"), QStringLiteral("00000300")},
        {false, "easy", QStringLiteral("999"), QStringLiteral("00000300")},
        {true, "classic", QStringLiteral("999"), QString()},
        {true, "easy", QStringLiteral("1' OR '1'='1"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " \"" + c.typed.toStdString() + "\" brnFirst " + std::to_string(c.brnFirst));
        g().gSearchBRNFirst = c.brnFirst;
        responder.clear();
        auto editor = open(kindNamed(c.kind));
        // A record is loaded first so that a failed search has something to keep. The full eight
        // digits are used because no copy carries them, which makes this load succeed in either
        // search order.
        editor->enter(QStringLiteral("00000123"));
        ASSERT_EQ(editor->core.shownBRN(), QStringLiteral("00000123"));
        editor->core.setNumber(c.typed);
        EXPECT_EQ(editor->core.loadRecord(c.typed), !c.found.isEmpty());
        // A failed search must leave the window as it was: the earlier record stays shown, and the
        // history keeps the two entries it had after the first load. A found one must give the
        // same number in shownBRN, headerBRN and the last history entry, without a message.
        if (c.found.isEmpty()) {
            EXPECT_EQ(responder.lastMessage().text, QStringLiteral("This BRN/Accession Number does not exist."));
            EXPECT_EQ(responder.lastMessage().icon, Icon::Information);
            EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000123"));
            EXPECT_EQ(editor->core.history().size(), 2);
        } else {
            EXPECT_TRUE(responder.asked().isEmpty());
            EXPECT_EQ(editor->core.shownBRN(), c.found);
            EXPECT_EQ(editor->core.headerBRN(), c.found);
            EXPECT_EQ(editor->core.history().last(), c.found);
        }
    }
}

TEST_P(Loading, EnterShowsTheRecordOrKeepsTheWindowPerEditor)
{
    // Both editors run through the same two entries, one known and one unknown. The label's steps
    // are cleared before each, so each list compared belongs to one entry alone.
    for (const char* kind : {"classic", "easy"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        status.steps.clear();
        auto editor = open(kindNamed(kind));
        EXPECT_FALSE(editor->view.commandsEnabled);
        editor->enter(QStringLiteral("123"));
        EXPECT_EQ(editor->view.number, QStringLiteral("00000123"));
        EXPECT_TRUE(editor->view.panels);
        EXPECT_TRUE(editor->view.commandsEnabled);
        // After a load the easy editor puts the cursor on row 0, while the classic one names row
        // -1, that is, no data row. Only the last two notes are compared, because the load tells
        // the view other things before them.
        EXPECT_EQ(editor->view.told.mid(editor->view.told.size() - 2),
                  (QStringList{QStringLiteral("cell %1 CATValue").arg(easy ? 0 : -1), QStringLiteral("focus grid")}));
        EXPECT_EQ(editor->view.description, QStringLiteral("{old}"));
        EXPECT_EQ(status.steps, (QStringList{QStringLiteral("red Loading BRN.."), QStringLiteral("green Ready")}));

        status.steps.clear();
        editor->enter(QStringLiteral("4711"));
        // For the unknown 4711 the easy editor empties its box. The classic one writes the shown
        // number back into the view while core.number() still holds 4711, so the view's text and
        // the core's number may differ here.
        EXPECT_EQ(editor->view.number, easy ? QString() : QStringLiteral("00000123"));
        EXPECT_EQ(editor->core.number(), easy ? QString() : QStringLiteral("4711"));
        EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000123"));
        EXPECT_TRUE(editor->view.panels);
        // The easy editor saved the record shown before looking the number up.
        EXPECT_EQ(status.steps.contains(QStringLiteral("red 00000123: Updating ISBD..")), easy);
        EXPECT_EQ(status.steps.last(), QStringLiteral("green Ready"));
    }
}

TEST_P(Loading, TheClassicTreeHoldsEachRecordOnceAndTheHistoryEveryLoad)
{
    auto editor = open(EditorKind::classic());
    // Record 00000123 is loaded twice. The tree and loadedRecords hold it once, in the place of
    // its first load, and the repeated load merely selects its node again; the history gets an
    // entry for the repeat as well, after the empty one it starts with.
    for (const char* typed : {"123", "200", "123"})
        editor->enter(QString::fromLatin1(typed));
    EXPECT_EQ(editor->view.nodes, (QStringList{QStringLiteral("00000123"), QStringLiteral("00000200")}));
    EXPECT_EQ(editor->view.selectedNode, QStringLiteral("00000123"));
    EXPECT_EQ(editor->core.history(),
              (QStringList{QString(), QStringLiteral("00000123"), QStringLiteral("00000200"), QStringLiteral("00000123")}));
    EXPECT_EQ(editor->core.loadedRecords(), (QStringList{QStringLiteral("00000123"), QStringLiteral("00000200")}));

    auto easy = open(EditorKind::easy());
    easy->enter(QStringLiteral("123"));
    easy->enter(QStringLiteral("200"));
    // In the easy editor the first history entry follows the latest load, here 00000200, whereas
    // the classic history keeps an empty first entry. Code that reads history().first() therefore
    // has to know which editor it serves.
    EXPECT_EQ(easy->core.history().first(), QStringLiteral("00000200"));
    EXPECT_TRUE(easy->view.nodes.isEmpty());
}

TEST_P(Loading, GridRowsComeInTagOrderAndTheEasyGridNeedsTheirMarcRow)
{
    const QString brn = QStringLiteral("00000042");
    // The rows are added out of order, so the expected list can come about only if loading sorts
    // them. The 200 row is not in the list: addRecord makes it from the title. Tag 999 z stands
    // for a subfield that has no entry in the MARC table.
    addRecord(brn, kOdd, {{"700", "b", "1", "Second"}, {"700", "a", "1", "First"}, {"300", "a", "0", kLong},
                          {"700", "a", "0", "Zero"}, {"999", "z", "0", "No MARC row"}});
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        auto editor = open(kindNamed(kind));
        ASSERT_TRUE(editor->core.loadCatRows(brn));
        QStringList expected{QStringLiteral("200a0"), QStringLiteral("300a0"), QStringLiteral("700a0"),
                             QStringLiteral("700a1"), QStringLiteral("700b1")};
        // The easy grid leaves out a row without a MARC entry, in line with the description it
        // shows beside each value, which is checked below for that editor. The classic grid shows
        // the row, so its list is one longer.
        if (QByteArray(kind) == "classic")
            expected << QStringLiteral("999z0");
        QStringList keys;
        for (int row = 0; row < editor->core.grid().dataRowCount(); ++row)
            keys << editor->core.grid().value(row, QStringLiteral("MARC")).toString()
                        + editor->core.grid().value(row, QStringLiteral("Item")).toString()
                        + editor->core.grid().value(row, QStringLiteral("Seg")).toString();
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(editor->core.grid().value(0, QStringLiteral("CATValue")).toString(), kOdd);
        EXPECT_EQ(editor->core.grid().value(1, QStringLiteral("CATValue")).toString(), kLong);
        if (QByteArray(kind) == "easy") {
            EXPECT_EQ(editor->core.grid().value(0, QStringLiteral("Description")).toString(), QStringLiteral("Title proper"));
        }

        ASSERT_TRUE(editor->core.loadCatRows(brn, QStringLiteral("7??")));
        EXPECT_EQ(column(editor->core, "CATValue"),
                  (QStringList{QStringLiteral("Zero"), QStringLiteral("First"), QStringLiteral("Second")}));
        ASSERT_TRUE(editor->core.loadCatRows(brn, QStringLiteral("%")));
        EXPECT_EQ(editor->core.grid().dataRowCount(), 0);
    }
}

TEST_P(Loading, AnOpenLoanIsToldByTheEasyEditorOnly)
{
    // The two loans differ in the last argument alone. The one passed true counts as open and
    // makes the easy editor speak when 00000200 is loaded; the one passed false leaves the load of
    // 00000300 silent.
    addLoan(QStringLiteral("123"), QStringLiteral("00000200"), true);
    addLoan(QStringLiteral("555"), QStringLiteral("00000300"), false);
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        responder.clear();
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("200"));
        editor->enter(QStringLiteral("300"));
        EXPECT_EQ(responder.messageTexts(), QByteArray(kind) == "easy"
                                                ? QStringList{QStringLiteral("Stock has been issued for this BRN")}
                                                : QStringList{});
        // The classic pass shows no box, so the icon is looked at just where a message exists.
        if (!responder.asked().isEmpty()) {
            EXPECT_EQ(responder.lastMessage().icon, Icon::None);
        }
    }
}

TEST_P(Loading, RowsThatCannotBeReadLeaveTheEasyWindowEmpty)
{
    auto easy = open(EditorKind::easy());
    easy->enter(QStringLiteral("123"));
    // A record whose rows cannot be read: the database refuses the grid's statement.
    db::execute(db, QStringLiteral("ALTER TABLE CAT RENAME TO CAT_AWAY"));
    EXPECT_FALSE(easy->core.loadRecord(QStringLiteral("200")));
    const QStringList texts = responder.messageTexts();
    // Two boxes in a fixed order: first the database's own failure as critical, then the plain
    // statement of which record could not be loaded. The count is asserted because the lines below
    // index both.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("There was an error loading a BRN\r\n")));
    EXPECT_EQ(responder.messages()[0].icon, Icon::Critical);
    EXPECT_EQ(texts[1], QStringLiteral("BRN 00000200 could not be loaded."));
    EXPECT_EQ(responder.messages()[1].icon, Icon::Exclamation);
    // Both numbers are emptied, although 00000123 was shown before. With no record named, a later
    // save cannot take the header of one record for another. The history does not record the
    // failed load and still begins with 00000123.
    EXPECT_EQ(easy->core.headerBRN(), QString());
    EXPECT_EQ(easy->core.shownBRN(), QString());
    EXPECT_EQ(easy->core.history().first(), QStringLiteral("00000123"));
    db::execute(db, QStringLiteral("ALTER TABLE CAT_AWAY RENAME TO CAT"));
}

FOLIVAR_BOTH_ENGINES(Loading);

// ---- finding

class Finding : public test::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Both titles hold the word "salt", so one search can offer either record and the scripted
        // pick decides. The index is rebuilt because the search needs the titles' words, and the
        // records are inserted directly rather than saved by an editor.
        for (const auto& [brn, title] : {std::pair{"00000042", "Salt river"}, std::pair{"00000043", "Salt marsh"}}) {
            addRecord(QString::fromLatin1(brn), QString::fromLatin1(title));
            RebuildSearchIndex(db, QString::fromLatin1(brn));
        }
    }
};

TEST_P(Finding, TheFirstFindAsksTheSecondShowsThePreviousHits)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        // The search engine and the scripted windows are shared by both passes. Without the reset
        // the second editor would inherit the first one's search, and its first find would show
        // old hits instead of asking.
        engine.seNewSearch = true;
        engine.seField = 1;
        windows.requestsShown = 0;
        windows.resultsShown.clear();
        auto editor = open(kindNamed(kind));
        // Requests and results are queued before the call that uses them. The first find takes one
        // of each. The second has just a result queued, and the request count must stay at 1,
        // which proves that it went straight to the earlier hits.
        windows.requests.push_back(test::searchFor(QStringLiteral("salt"), 1));
        windows.results.push_back(test::pick(QStringLiteral("B00000042")));
        editor->core.find();
        EXPECT_EQ(windows.requestsShown, 1);
        // A find from the editor looks for records, so seBRN is on and seARN off; crossReference
        // sets the two the other way round.
        EXPECT_TRUE(engine.seBRN);
        EXPECT_FALSE(engine.seARN);
        ASSERT_EQ(windows.resultsShown.size(), 1u);
        EXPECT_TRUE(windows.resultsShown[0].newSearchButton);
        EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000042"));
        EXPECT_EQ(editor->view.number, QStringLiteral("00000042"));
        EXPECT_EQ(editor->view.told.mid(editor->view.told.size() - 3),
                  (QStringList{QStringLiteral("panels shown"), QStringLiteral("cell 0 CATValue"), QStringLiteral("focus grid")}));

        windows.results.push_back(test::pick(QStringLiteral("B00000043")));
        editor->core.find();
        EXPECT_EQ(windows.requestsShown, 1);
        EXPECT_EQ(windows.resultsShown.size(), 2u);
        EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000043"));
    }
}

TEST_P(Finding, AfterAnAuthoritySearchFindStartsANewRequestOnTheFirstTagBlock)
{
    auto editor = open(EditorKind::easy());
    // With seNewSearch false a find would normally show the previous hits. Field 10 was left by an
    // authority search, whose hits are no records, so find has to start a new request and put the
    // field back to 1.
    engine.seNewSearch = false;
    engine.seField = 10;
    qint16 fieldAsked = -1;
    // The lambda runs while the request window is open and reads the field at that moment, before
    // it cancels. fieldAsked starts at -1, so a request that was never shown could not pass for
    // one opened on field 1.
    windows.requests.push_back([&](cSearchEngine& e) {
        fieldAsked = e.seField;
        e.requestCancel();
    });
    editor->core.find();
    EXPECT_EQ(windows.requestsShown, 1);
    EXPECT_EQ(fieldAsked, 1);
    // Nothing picked and no record shown: the easy editor's focus goes to the number box.
    EXPECT_EQ(editor->view.told.last(), QStringLiteral("focus number"));
}

TEST_P(Finding, ACancelledFindHasSavedTheRecordInTheNumberBox)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        // The first pass replaces the description, so the marker is put back for both records
        // before each editor is opened. Otherwise the second pass could find the right text
        // without having saved anything.
        db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = '{old}'"));
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        // No request is scripted, so the request is cancelled. The new description can therefore
        // come only from the save that find makes before it asks.
        engine.seNewSearch = true;
        editor->core.find();
        EXPECT_EQ(description(QStringLiteral("00000042")), QStringList{QStringLiteral("Salt river |")});
        EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000042"));
        EXPECT_EQ(editor->view.told.last(), QStringLiteral("focus grid"));
    }
}

TEST_P(Finding, AnEarlierRecordIsRefusedByTheClassicEditorAndLoadedAgainByTheEasyOne)
{
    // The open loan makes loads of 00000042 noticeable, since the easy editor speaks of issued
    // stock when it loads such a record. Without it a repeated load would leave no trace in the
    // messages.
    addCopy(QStringLiteral("A1"), QStringLiteral("00000042"));
    addLoan(QStringLiteral("A1"), QStringLiteral("00000042"), true);
    for (const char* kind : {"classic", "easy"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        editor->enter(QStringLiteral("43"));
        // The messages of the first two loads are cleared, so what follows belongs to the find.
        // The easy editor then tells of the loan twice for a single pick; the classic one refuses
        // the record because its number is already among the loaded ones, and stays on 00000043.
        responder.clear();
        engine.seNewSearch = true;
        windows.requests.push_back(test::searchFor(QStringLiteral("salt"), 1));
        windows.results.push_back(test::pick(QStringLiteral("B00000042")));
        editor->core.find();
        if (easy) {
            EXPECT_EQ(responder.messageTexts(), QStringList(2, QStringLiteral("Stock has been issued for this BRN")));
            EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000042"));
        } else {
            EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("BRN 00000042 has already been loaded")});
            EXPECT_EQ(responder.lastMessage().icon, Icon::None);
            EXPECT_EQ(editor->core.shownBRN(), QStringLiteral("00000043"));
        }
    }
}

FOLIVAR_BOTH_ENGINES(Finding);

// ---- saving

class Saving : public test::EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    void SetUp() override
    {
        EditorTest::SetUp();
        // With the 200 row from the title the record has six rows, chosen for what a save may do
        // to them: one with an empty value, one with Null, an odd and a very long one, and one
        // linked to an authority. The linked row says "Old name" while the authority says "Smith",
        // so a refreshed link can be told from an untouched one.
        addRecord(brn, QStringLiteral("The cat"), {{"300", "a", "0", ""}, {"700", "c", "0", kLong}, {"300", "a", "2", kOdd}});
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Old name"),
                    QStringLiteral("00000001"));
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("b"), QStringLiteral("0"), QVariant(), QVariant());
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000001', 'Smith')"));
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, Indicators, ARNValue) "
                                       "VALUES ('PERS', '00000001', 'a', '0', '  ', 'Smith')"));
    }
    // The segment is part of the line and of the sort, since 300 a occurs twice. A Null value is
    // printed as <null> and an empty one as nothing, which keeps the two apart.
    QStringList catValues()
    {
        return lines(QStringLiteral("SELECT MARC, Item, Seg, CATValue FROM CAT WHERE BRN = ? ORDER BY MARC, Item, Seg"), {brn});
    }
};

TEST_P(Saving, EachEditorBuildsTheSameDescriptionAndIndexInEitherMode)
{
    // The easy editor has to go first. The classic save removes the rows without a value, and the
    // easy pass expects to find them still there.
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = '{old}', ISBDPrefix = NULL"));
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        status.steps.clear();
        // The log is opened after the record was entered, so calls made while loading stay out of
        // it and the comparison covers the save alone.
        db::ProcedureCallLog calls;
        editor->core.saveRecord(brn);

        EXPECT_EQ(description(brn), QStringList{QStringLiteral("cat |The")});
        // The odd value yields 100, BRIEN, PURE and VALUE: punctuation separates the words and the
        // single letters left over are not indexed. The ten thousand letter value gives no entry.
        // The index holds OLD and NAME even on the server, where the value later becomes "Smith",
        // because indexing comes before the linked values are refreshed.
        EXPECT_EQ(searchIndex(brn), (QStringList{QStringLiteral("200|CAT"), QStringLiteral("200|THE"), QStringLiteral("300|100"),
                                                 QStringLiteral("300|BRIEN"),
                                                 QStringLiteral("300|PURE"), QStringLiteral("300|VALUE"),
                                                 QStringLiteral("700|NAME"), QStringLiteral("700|OLD")}));
        // The order of the steps is part of what is checked. The easy save ends by reading the
        // record again, hence its extra "Loading" step before the label turns green.
        QStringList steps{QStringLiteral("red 00000042: Updating ISBD.."), QStringLiteral("red 00000042: Updating search indices .."),
                          QStringLiteral("red 00000042: Updating Stock details.."),
                          QStringLiteral("red 00000042: Updating ARN details..")};
        if (easy)
            steps << QStringLiteral("red 00000042: Loading ..");
        steps << QStringLiteral("green Ready");
        EXPECT_EQ(status.steps, steps);

        // Without a server the list stays empty, as the same work is then done with no procedure
        // at all. With one, the easy save shows the stock step on the label but does not call
        // updatecatfromstock.
        QStringList serverCalls;
        if (server()) {
            serverCalls << QStringLiteral("isbd") << QStringLiteral("updatesearchindex");
            if (!easy)
                serverCalls << QStringLiteral("updatecatfromstock");
            serverCalls << QStringLiteral("updatecatvalues");
        }
        EXPECT_EQ(calls.names(), serverCalls);
        for (const db::ProcedureCall& call : calls.calls())
            EXPECT_EQ(call.arguments, QVariantList{brn});

        // Only the server refreshes linked values; only the classic save
        // drops the rows without a value.
        QStringList values{QStringLiteral("200|a|0|The cat"), QStringLiteral("300|a|0|"), QStringLiteral("300|a|2|") + kOdd,
                           QStringLiteral("700|a|0|") + (server() ? QStringLiteral("Smith") : QStringLiteral("Old name")),
                           QStringLiteral("700|b|0|<null>"), QStringLiteral("700|c|0|") + kLong};
        // The higher index goes first. Removing entry 1, the empty 300 row, before entry 4, the
        // Null 700 b row, would shift the rest down and take out the long 700 c value instead.
        if (!easy) {
            values.removeAt(4);
            values.removeAt(1);
        }
        EXPECT_EQ(catValues(), values);
        // On the server the first pass turned this value into "Smith". It is put back so that the
        // second editor starts with a stored value that differs from its authority.
        db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'Old name' WHERE MARC = '700' AND Item = 'a'"));
    }
}

// A record from a template whose rows have no default (a blank, an empty
// text or none) starts with empty values; the classic save, in either mode,
// drops every row left without a value, so the description holds no empty
// punctuation. A record that kept blank rows from before mends at its next
// save.
TEST_P(Saving, RowsLeftWithoutAValueGoAtTheClassicSave)
{
    db::execute(db, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = '05'"));
    // The template covers each way of having no default: one blank, several blanks, an empty text
    // and Null, next to one real default. A row that has just a real value is needed too, or
    // dropping every row would also pass.
    db::execute(db, QStringLiteral("INSERT INTO PUBMARCS (PubType, MARC, Item, DefaultValue) VALUES "
                                   "('05', '200', 'a', ' '), ('05', '200', 'e', ' '), ('05', '200', 'f', ''), "
                                   "('05', '210', 'a', NULL), ('05', '210', 'c', 'Kalahari Films Pty'), ('05', '215', 'a', '  ')"));
    const QString made = QStringLiteral("00000500");
    const QString cat = QStringLiteral("SELECT MARC, Item, CATValue FROM CAT WHERE BRN = ? ORDER BY MARC, Item");
    const QString isbd = QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = ?");
    auto editor = open(EditorKind::classic());
    dialogs.newRecords.push_back(test::ScriptedRecordDialogs::NewRecord{made, QStringLiteral("05")});
    editor->core.newRecord();
    ASSERT_EQ(editor->core.shownBRN(), made);
    // The new record has all six rows, so nothing is dropped at creation. Blank defaults have
    // become empty texts, while the Null default stays Null; the save has to treat both as no
    // value.
    EXPECT_EQ(lines(cat, {made}),
              (QStringList{QStringLiteral("200|a|"), QStringLiteral("200|e|"), QStringLiteral("200|f|"),
                           QStringLiteral("210|a|<null>"), QStringLiteral("210|c|Kalahari Films Pty"), QStringLiteral("215|a|")}));
    // The title is written straight into the table, not through the grid. The save works from the
    // stored rows, so it must pick this value up without a reload.
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'Wildlife of the Kalahari' WHERE BRN = ? AND MARC = '200' AND Item = 'a'"),
                {made});
    editor->core.saveRecord(made);
    EXPECT_EQ(lines(cat, {made}),
              (QStringList{QStringLiteral("200|a|Wildlife of the Kalahari"), QStringLiteral("210|c|Kalahari Films Pty")}));
    // Of the six rows two have a value, and the text joins just those two. An empty subfield left
    // in the record would show here as extra punctuation.
    EXPECT_EQ(lines(isbd, {made}), QStringList{QStringLiteral("Wildlife of the Kalahari. - Kalahari Films Pty ")});

    addRecord(QStringLiteral("00000043"), QStringLiteral("Old film"), {{"215", "a", "0", " "}, {"215", "c", "0", "  "}});
    // This row has a blank link as well as a blank value. A blank key does not count as a link, so
    // it gives the row no protection from being dropped.
    addSubfield(QStringLiteral("00000043"), QStringLiteral("200"), QStringLiteral("e"), QStringLiteral("0"),
                QStringLiteral(" "), QStringLiteral(" "));
    editor->enter(QStringLiteral("43"));
    editor->core.saveRecord(QStringLiteral("00000043"));
    EXPECT_EQ(lines(cat, {QStringLiteral("00000043")}), QStringList{QStringLiteral("200|a|Old film")});
    EXPECT_EQ(lines(isbd, {QStringLiteral("00000043")}), QStringList{QStringLiteral("Old film ")});
}

TEST_P(Saving, TheEasySaveWritesTheHeaderOfTheRecordItWasReadFor)
{
    addRecord(QStringLiteral("00000043"), QStringLiteral("Other"));
    auto editor = open(EditorKind::easy());
    editor->enter(QStringLiteral("42"));
    EXPECT_EQ(editor->view.header, (editors::HeaderValues{QStringLiteral("01"), QString(), QStringLiteral("http://x.org"),
                                                          QStringLiteral("5"), QStringLiteral("9")}));
    // setHeader changes what the core holds, not the database. These values belong to 00000042,
    // the record the header was read for, and the leading blanks are there to show whether the
    // save trims them.
    editor->core.setHeader({QStringLiteral("02"), QStringLiteral("00000007"), QStringLiteral(" http://y.org "),
                            QStringLiteral(" 6"), QStringLiteral("10")});
    // A number typed without Enter gets its description but none of the header.
    editor->core.setNumber(QStringLiteral("00000043"));
    editor->core.saveRecord(QStringLiteral("00000043"));
    const QString header = QStringLiteral("SELECT PubType, MasterBRN, HyperLink, ReadFrom, ReadTo, CatLastUpdate, Operator "
                                          "FROM PUBS WHERE BRN = ?");
    EXPECT_EQ(lines(header, {QStringLiteral("00000043")}),
              QStringList{QStringLiteral("01||http://x.org|5|9|<null>|<null>")});
    EXPECT_EQ(description(QStringLiteral("00000043")), QStringList{QStringLiteral("Other |")});

    // This time the number saved is the record the header belongs to, so the pending values are
    // written. The same values were held back a moment ago for 00000043.
    editor->core.saveRecord(brn);
    const auto stored = db::rows(db, header, {brn});
    ASSERT_EQ(stored.size(), 1u);
    const QSqlRecord& row = stored.front();
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("02"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("00000007"));
    // The two modes store the header differently. The server keeps the blanks as typed and leaves
    // update time and operator Null. Without it the link and the first age are trimmed, and the
    // row is stamped with the fixed clock's time and the operator.
    if (server()) {
        EXPECT_EQ(row.value(2).toString(), QStringLiteral(" http://y.org "));
        EXPECT_EQ(row.value(3).toString(), QStringLiteral(" 6"));
        EXPECT_TRUE(row.isNull(5));
        EXPECT_TRUE(row.isNull(6));
    } else {
        EXPECT_EQ(row.value(2).toString(), QStringLiteral("http://y.org"));
        EXPECT_EQ(row.value(3).toString(), QStringLiteral("6"));
        EXPECT_EQ(db::readDateTime(row.value(5)), fixedClock.now());
        EXPECT_EQ(row.value(6).toString(), QStringLiteral("Admin"));
    }
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("10"));

    // An empty or unknown number saves nothing, not even on the label.
    status.steps.clear();
    // The label steps are cleared first, so a save that began and gave up halfway would be noticed
    // too, not just one that ran to the end.
    editor->core.saveRecord(QString());
    editor->core.saveRecord(QStringLiteral("00000999"));
    EXPECT_TRUE(status.steps.isEmpty());
}

TEST_P(Saving, AFailedLoadLeavesNoHeaderToWriteIntoTheRecordBefore)
{
    auto editor = open(EditorKind::easy());
    editor->enter(QStringLiteral("42"));
    addRecord(QStringLiteral("00000043"), QStringLiteral("Other"));
    db::execute(db, QStringLiteral("ALTER TABLE CAT RENAME TO CAT_AWAY"));
    // The load of 00000043 fails at the rows, after 00000042 was shown, and leaves the header
    // without a record. The table is put back before the save, so that the save itself can
    // succeed.
    editor->core.loadRecord(QStringLiteral("43"));
    db::execute(db, QStringLiteral("ALTER TABLE CAT_AWAY RENAME TO CAT"));
    // Record 00000042 is saved by number after the header was given up. Its type, link and ages
    // must be the stored ones; a save that wrote the emptied header would blank them.
    editor->core.saveRecord(brn);
    EXPECT_EQ(lines(QStringLiteral("SELECT PubType, HyperLink, ReadFrom, ReadTo FROM PUBS WHERE BRN = ?"), {brn}),
              QStringList{QStringLiteral("01|http://x.org|5|9")});
}

TEST_P(Saving, ClassicExitSavesEveryLoadedRecordOnceInFirstLoadOrder)
{
    addRecord(QStringLiteral("00000043"), QStringLiteral("Second"));
    addRecord(QStringLiteral("00000044"), QStringLiteral("Third"));
    auto editor = open(EditorKind::classic());
    // 00000043 is entered twice, first and third. Saving once per loaded record in the order of
    // first loading gives 43, 42, 44; saving by history would give 43 twice.
    for (const char* typed : {"43", "42", "43", "44"})
        editor->enter(QString::fromLatin1(typed));
    status.steps.clear();
    // The current number is set by hand so that the check after exit has something to see emptied.
    // A successful exit clears it for the program's other windows.
    g().gCurrentBRN = QStringLiteral("00000043");
    EXPECT_TRUE(editor->core.exit());
    EXPECT_EQ(g().gCurrentBRN, QString());
    EXPECT_EQ(status.steps.filter(QStringLiteral("Updating ISBD")),
              (QStringList{QStringLiteral("red 00000043: Updating ISBD.."), QStringLiteral("red 00000042: Updating ISBD.."),
                           QStringLiteral("red 00000044: Updating ISBD..")}));
    // The unlinked row without a value went; the linked one stays.
    EXPECT_EQ(lines(QStringLiteral("SELECT Item FROM CAT WHERE BRN = ? AND MARC = '700' ORDER BY Item"), {brn}),
              (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(description(QStringLiteral("00000044")), QStringList{QStringLiteral("Third |")});
}

TEST_P(Saving, AFailureAtTheIndexStepLeavesTheDescriptionAsItWas)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        responder.clear();
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        // The record has no index rows, so the index step has rows to write.
        db::execute(db, QStringLiteral("DELETE FROM SEARCHINDEX WHERE BRN = ?"), {brn});
        // The refusal hits the second step of the save, when the description has already been
        // written. A description that is still {old} therefore shows that the first step was taken
        // back together with the second.
        test::refuseStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"));
        EXPECT_FALSE(editor->core.exit());
        // Inserts are allowed again before any check, as the next pass saves through the same
        // table and has to reach the failure by its own refusal.
        test::allowStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"));
        EXPECT_EQ(description(brn), QStringList{QStringLiteral("{old}|<null>")});
        // All six rows are still there, so the classic editor's removal of rows without a value is
        // not kept either when a later step fails.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = ?"), {brn}), 6);
        // The label stops at the step that failed and does not return to green, so the last step
        // tells where the save broke off.
        EXPECT_EQ(status.steps.last(), QStringLiteral("red 00000042: Updating search indices .."));
        EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
        EXPECT_TRUE(responder.lastMessage().text.contains(QString::fromLatin1(test::RefusedText)));
        EXPECT_EQ(responder.lastMessage().icon, Icon::Critical);
    }
}

FOLIVAR_BOTH_ENGINES(Saving);

// ---- record commands

class Commands : public test::EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    void SetUp() override
    {
        EditorTest::SetUp();
        addRecord(brn, kOdd, {{"300", "a", "0", kLong}});
        // A known counter makes the numbers handed out predictable: the first one taken is 500,
        // shown as 00000500.
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET nextbrn = 500"));
    }
    qint64 nextBRN() { return db::scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong(); }
    // Sums the record's rows in the four tables a delete has to clear. Comparing the sum before
    // and after shows a partial delete at once, and zero means that no table kept any. The table
    // names are literals from the list above, which is why they may go into the statement text.
    int rowsOf(const QString& record)
    {
        int total = 0;
        for (const char* table : {"ISSUES", "SEARCHINDEX", "CAT", "PUBS"})
            total += count(QStringLiteral("SELECT count(*) FROM %1 WHERE BRN = ?").arg(QLatin1String(table)), {record});
        return total;
    }
};

TEST_P(Commands, CopyTakesTheNumberFirstAndCancelCreatesNothing)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = '{old}'"));
        // The record count and the counter are read anew in each pass, since the first pass
        // already used up a number. The dialog is then offered 00000500 in the first pass and
        // 00000501 in the second.
        const int records = count(QStringLiteral("SELECT count(*) FROM PUBS"));
        const qint64 before = nextBRN();
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        // An empty optional is the dialog cancelled. The number was taken before the dialog opened
        // and is not given back, so a gap in the numbering is normal after a cancel.
        dialogs.copies.push_back(std::nullopt);
        editor->core.copyRecord();
        EXPECT_EQ(nextBRN(), before + 1);
        EXPECT_EQ(dialogs.copiesShown.last(), brn + QLatin1Char('>') + PadNumber(QString::number(before)));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS")), records);
        EXPECT_EQ(editor->core.shownBRN(), brn);
        // Only the easy editor saved the record shown first.
        EXPECT_EQ(description(brn).first().startsWith(QStringLiteral("{old}")), !easy);
    }
}

TEST_P(Commands, CopyLoadsTheCopyUnderTheNumberGiven)
{
    // The easy pass comes first and saves the source. The classic editor does not do so, and its
    // copy matches the source's description because that was already rebuilt in the pass before.
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        const QString copy = easy ? QStringLiteral("00000777") : QStringLiteral("00000778");
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        editor->core.setHeader({QStringLiteral("01"), QStringLiteral("00000001"), QStringLiteral("http://z.org"),
                                QStringLiteral("7"), QStringLiteral("12")});
        const qint64 before = nextBRN();
        // The dialog returns a number of its own choosing, 00000777 or 00000778, and not the one
        // offered. The editor has to load what the dialog created, while the counter has still
        // moved on by one.
        dialogs.copies.push_back(test::ScriptedRecordDialogs::Copy{QString(), copy});
        editor->core.copyRecord();
        EXPECT_EQ(nextBRN(), before + 1);
        EXPECT_EQ(editor->core.shownBRN(), copy);
        EXPECT_EQ(editor->view.number, copy);
        EXPECT_EQ(lines(QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? ORDER BY MARC"), {copy}),
                  (QStringList{kOdd, kLong}));
        EXPECT_EQ(description(copy), description(brn));
        const QString header = QStringLiteral("SELECT ReadFrom, ReadTo, HyperLink FROM PUBS WHERE BRN = ?");
        // The header set above reaches the easy copy but not the classic one. The master number
        // typed there does not carry over: the copy shows its source as master.
        if (easy) {
            // The copy carries the source's reading ages and link and shows the source as its master.
            EXPECT_EQ(lines(header, {copy}), QStringList{QStringLiteral("7|12|http://z.org")});
            EXPECT_EQ(editor->view.header.masterBRN, brn);
            EXPECT_EQ(editor->core.header().masterBRN, brn);
            EXPECT_EQ(editor->core.headerBRN(), copy);
        } else {
            EXPECT_EQ(lines(header, {copy}), QStringList{QStringLiteral("<null>|<null>|<null>")});
            EXPECT_EQ(editor->view.nodes, (QStringList{brn, copy}));
        }
    }
}

// A failure saving the new copy: the easy editor shows the engine's text
// alone in a plain box; the classic one tells it as any database failure.
// Either way the number stays taken and the rows the dialog copied stay.
TEST_P(Commands, AFailedSaveOfTheCopyIsToldPerEditor)
{
    struct Case {
        const char* kind;
        QString copy;
        Icon icon;
        bool prefixed;  // "There was an error accessing the database " before the engine's text
    };
    const Case cases[] = {
        {"easy", QStringLiteral("00000777"), Icon::None, false},
        {"classic", QStringLiteral("00000778"), Icon::Critical, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto editor = open(kindNamed(c.kind));
        editor->enter(QStringLiteral("42"));
        const qint64 before = nextBRN();
        // The condition limits the refusal to the copy's own index rows. The easy editor saves the
        // source before it copies, and a refusal for the whole table would stop it there, before
        // any copy existed.
        test::refuseStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"),
                               QStringLiteral("NEW.BRN = '%1'").arg(c.copy));
        responder.clear();
        dialogs.copies.push_back(test::ScriptedRecordDialogs::Copy{QString(), c.copy});
        editor->core.copyRecord();
        test::allowStatements(db, test::Statement::Insert, QStringLiteral("SEARCHINDEX"));
        // Exactly one box may appear. The texts are joined into the failure output, because a
        // second message is the likeliest way for this to break.
        ASSERT_EQ(responder.messages().size(), 1) << responder.messageTexts().join(QLatin1Char(';')).toStdString();
        const dialogs::Message told = responder.lastMessage();
        EXPECT_EQ(told.icon, c.icon);
        EXPECT_TRUE(told.text.contains(QString::fromLatin1(test::RefusedText))) << told.text.toStdString();
        EXPECT_EQ(told.text.startsWith(QStringLiteral("There was an error accessing the database")), c.prefixed)
            << told.text.toStdString();
        EXPECT_EQ(nextBRN(), before + 1);
        // The two rows are the title and the 300 note, copied by the dialog before the save that
        // failed. The index has none, so the failed save left nothing behind there.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = ?"), {c.copy}), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SEARCHINDEX WHERE BRN = ?"), {c.copy}), 0);
    }
}

TEST_P(Commands, DeleteRefusesWhileAnythingIsAmiss)
{
    addRecord(QStringLiteral("00000043"), QStringLiteral("Has a copy"));
    // The copy makes 00000043 the record that may not be deleted, in contrast to 00000042, which
    // has none.
    addCopy(QStringLiteral("C1"), QStringLiteral("00000043"));
    struct Case {
        QString number;
        QList<Answer> answers;
        QStringList told;
    };
    // The question names the record in the BRN box, or its number alone when there is none.
    const auto sure = [](const QString& named) { return QStringLiteral("Are you sure you wish to delete this BRN?\r") + named; };
    const QString shown = brn + QStringLiteral(" {old}");
    // Each answer belongs to one box in order, so three answers lead through the question, the
    // stock notice and the second question. "42" is not padded here: the question carries the bare
    // number and the record is not found, although entering 42 would load 00000042. The SQL text
    // goes the same way as any unknown number.
    const Case cases[] = {
        {brn, {Answer::Cancel}, {sure(shown)}},
        {QStringLiteral("00000043"), {Answer::Ok}, {sure(QStringLiteral("00000043 {old}")), QStringLiteral("Stock still exists for this BRN")}},
        {brn, {Answer::Ok, Answer::Ok, Answer::Cancel}, {sure(shown), QStringLiteral("No Stock has been found"), QStringLiteral("Are you sure?")}},
        {QStringLiteral("42"), {Answer::Ok}, {sure(QStringLiteral("42")), QStringLiteral("This BRN/Accession Number does not exist.")}},
        {QStringLiteral("00000099"), {Answer::Ok}, {sure(QStringLiteral("00000099")), QStringLiteral("This BRN/Accession Number does not exist.")}},
        {QStringLiteral("1' OR '1'='1"), {Answer::Ok}, {sure(QStringLiteral("1' OR '1'='1")), QStringLiteral("This BRN/Accession Number does not exist.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString() + " " + c.told.last().toStdString());
        auto editor = open(EditorKind::easy());
        // 00000042 is loaded first and the number box is changed afterwards without Enter, so
        // delete has to go by the box and not by the record shown.
        editor->enter(brn);
        editor->core.setNumber(c.number);
        responder.clear();
        for (Answer a : c.answers)
            responder.answer(a);
        editor->core.deleteRecord();
        EXPECT_EQ(responder.messageTexts(), c.told);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PUBS")), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = ?"), {brn}), 2);
        EXPECT_TRUE(editor->view.panels);
    }
    // The messages left are those of the last case, since the list is cleared at the start of
    // each. The first is the delete question, where Cancel is the default so that a stray Enter
    // deletes nothing.
    const QList<dialogs::Message> told = responder.messages();
    EXPECT_EQ(told.first().icon, Icon::Question);
    EXPECT_EQ(dialogs::defaultAnswer(told.first()), Answer::Cancel);
    EXPECT_EQ(told.first().buttons, dialogs::Buttons::OkCancel);
    EXPECT_EQ(told.last().icon, Icon::Information);
}

TEST_P(Commands, DeleteRemovesTheRecordWholeOrNotAtAll)
{
    // The copy belongs to another record, so the stock check finds nothing for 00000042. Both
    // loans are booked on 00000042 itself, though, which gives ISSUES rows that the delete must
    // remove as well.
    addCopy(QStringLiteral("C9"), QStringLiteral("00000077"));
    addLoan(QStringLiteral("C9"), brn, false);
    addLoan(QStringLiteral("C8"), brn, true);
    RebuildSearchIndex(db, brn);
    const int rows = rowsOf(brn);
    ASSERT_GT(count(QStringLiteral("SELECT count(*) FROM SEARCHINDEX WHERE BRN = ?"), {brn}), 0);

    auto editor = open(EditorKind::classic());
    editor->enter(brn);
    // Refusing deletes on CAT alone makes the operation fail partway through the tables. The
    // unchanged row sum then shows that whatever was removed before the failure has come back.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("CAT"));
    // Three agreements are needed, one for each box: the question, the notice that no stock was
    // found, and the second question.
    const auto sureTwice = [this] { responder.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok); };
    sureTwice();
    editor->core.deleteRecord();
    test::allowStatements(db, test::Statement::Delete, QStringLiteral("CAT"));
    EXPECT_EQ(rowsOf(brn), rows);
    EXPECT_EQ(responder.lastMessage().icon, Icon::Critical);
    EXPECT_TRUE(responder.lastMessage().text.contains(QString::fromLatin1(test::RefusedText)));

    for (const char* kind : {"classic", "easy"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        // The classic pass goes on with the editor whose delete was just refused, which shows that
        // it can still delete. It removes the record, so the easy pass has to add it again before
        // it opens its own editor.
        if (easy) {
            addRecord(brn, kOdd);
            editor = open(EditorKind::easy());
            editor->enter(brn);
        }
        responder.clear();
        sureTwice();
        editor->core.deleteRecord();
        EXPECT_EQ(responder.lastMessage().text, QStringLiteral("BRN 00000042 has been deleted"));
        EXPECT_EQ(responder.lastMessage().icon, Icon::Information);
        EXPECT_EQ(rowsOf(brn), 0);
        EXPECT_FALSE(editor->view.panels);
        EXPECT_EQ(editor->view.description, QString());
        // Both editors hide the panels and empty the description. The easy one also empties its
        // number box, while the classic one leaves the deleted number standing there.
        EXPECT_EQ(editor->view.number, easy ? QString() : brn);
    }
}

TEST_P(Commands, StockHandsTheRecordOverAfterTheEasyEditorsSave)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        auto editor = open(kindNamed(kind));
        editor->enter(QStringLiteral("42"));
        status.steps.clear();
        // The arguments are the grid's row and column, which the core keeps so that savedRow and
        // savedCol can give them back later. Different values are used so that a swap would show.
        editor->core.openStock(3, 4);
        EXPECT_EQ(editor->stockOpened, QStringList{brn + (easy ? QStringLiteral(" with Distribute") : QString())});
        EXPECT_EQ(status.steps.contains(QStringLiteral("red 00000042: Updating ISBD..")), easy);
        EXPECT_EQ(editor->core.savedRow(), 3);
        EXPECT_EQ(editor->core.savedCol(), 4);
    }
}

TEST_P(Commands, NewLoadsTheCreatedRecordAfterSavingTheOneShown)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        auto editor = open(kindNamed(kind));
        status.steps.clear();
        dialogs.newRecords.push_back(std::nullopt);
        editor->core.newRecord();
        // An empty number box: nothing to save, nothing created.
        EXPECT_FALSE(status.steps.contains(QStringLiteral("red : Updating ISBD..")));
        EXPECT_EQ(editor->core.shownBRN(), QString());

        editor->enter(QStringLiteral("42"));
        status.steps.clear();
        // The number is read before the call, as creating the record moves the counter on. The
        // default NewRecord names no number, so the record is expected under the next free one.
        const QString created = PadNumber(QString::number(nextBRN()));
        dialogs.newRecords.push_back(test::ScriptedRecordDialogs::NewRecord{});
        editor->core.newRecord();
        // Both editors save the record shown before they create a new one, unlike copying, where
        // the classic editor skips this. The save has to be the very first step on the label.
        EXPECT_EQ(status.steps.first(), QStringLiteral("red 00000042: Updating ISBD.."));
        EXPECT_EQ(editor->core.shownBRN(), created);
        EXPECT_EQ(editor->view.number, created);
        EXPECT_EQ(editor->core.history().last(), created);
        EXPECT_TRUE(editor->view.panels);
    }
}

FOLIVAR_BOTH_ENGINES(Commands);

// ---- the notes box and repeated fields

class Fields : public test::EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    // value(0) gives an empty text when there is no such row, so an empty result means either an
    // empty value or no row. A stored Null can be told apart, because lines prints it as <null>.
    QString storedValue(const QString& tag, const QString& seg)
    {
        const QStringList found = lines(QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = ? AND Seg = ?"),
                                        {brn, tag, seg});
        return found.value(0);
    }
    // Opens the record and makes the row of this tag and occurrence current.
    std::unique_ptr<test::Editor> openAt(const EditorKind& kind, const QString& tag, const QString& seg)
    {
        auto editor = open(kind);
        editor->enter(brn);
        // The notes box and the repeat work on the current row, and the row's position depends on
        // the record's other rows. It is therefore looked up by tag and segment instead of being
        // counted.
        const int row = editor->core.grid().findFirst({{QStringLiteral("MARC"), tag}, {QStringLiteral("Seg"), seg}});
        EXPECT_GE(row, 0);
        editor->core.grid().setCurrentRow(row);
        return editor;
    }
};

TEST_P(Fields, TheNotesBoxWritesBackOnlyAChangedText)
{
    // The two halves use different letters, so a cut shows where it fell: the first 250 characters
    // are all the a's and the first 100 b's.
    const QString long300 = QString(150, QLatin1Char('a')) + QString(150, QLatin1Char('b'));
    addRecord(brn, QStringLiteral("Title"), {{"300", "a", "0", long300}, {"300", "a", "1", "  padded  "}, {"300", "a", "2", kOdd}});
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        // The pass before has cut this value and changed the next one, so both are restored for
        // the second editor.
        db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = ? WHERE MARC = '300' AND Seg = '0'"), {long300});
        db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = '  padded  ' WHERE MARC = '300' AND Seg = '1'"));
        responder.clear();

        // Opened and closed unchanged: stays whole, nothing said.
        auto editor = openAt(kindNamed(kind), QStringLiteral("300"), QStringLiteral("0"));
        const auto opened = editor->core.openNotes();
        ASSERT_TRUE(opened);
        EXPECT_EQ(*opened, long300);
        // The gauge shows 100 for a text of 300 characters, which is already beyond the 250 an
        // edited text may have. It does not pass its full mark.
        EXPECT_EQ(editors::EditorCore::notesGauge(*opened), 100);
        editor->core.closeNotes(*opened);
        editor->core.saveRecord(brn);
        EXPECT_EQ(storedValue(QStringLiteral("300"), QStringLiteral("0")), long300);
        EXPECT_TRUE(responder.asked().isEmpty());

        // Edited: told and cut to 250.
        editor->core.openNotes();
        // One more letter makes 301 characters and counts as a change, so the limit applies now:
        // back to 250. The unchanged 300 characters above were left alone, which protects long
        // values that someone merely looks at.
        editor->core.closeNotes(long300 + QLatin1Char('c'));
        editor->core.saveRecord(brn);
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Text is too long.  The text has been truncated")});
        EXPECT_EQ(responder.lastMessage().icon, Icon::None);
        EXPECT_EQ(storedValue(QStringLiteral("300"), QStringLiteral("0")), long300.left(250));

        // A padded value: the easy box opens it trimmed, and writes nothing back unless changed.
        editor = openAt(kindNamed(kind), QStringLiteral("300"), QStringLiteral("1"));
        EXPECT_EQ(*editor->core.openNotes(), easy ? QStringLiteral("padded") : QStringLiteral("  padded  "));
        // Each editor gets back exactly what its own box had opened with. The easy editor has to
        // compare with the trimmed text it showed; compared with the stored value, "padded" would
        // look like an edit and the blanks would be lost.
        editor->core.closeNotes(easy ? QStringLiteral("padded") : QStringLiteral("  padded  "));
        editor->core.saveRecord(brn);
        EXPECT_EQ(storedValue(QStringLiteral("300"), QStringLiteral("1")), QStringLiteral("  padded  "));

        // A typed line break is kept as CR LF; an emptied box stores Null or "".
        editor->core.openNotes();
        editor->core.closeNotes(QStringLiteral("one\ntwo ") + kOdd);
        editor->core.saveRecord(brn);
        EXPECT_EQ(storedValue(QStringLiteral("300"), QStringLiteral("1")), QStringLiteral("one\r\ntwo ") + kOdd);
        editor->core.openNotes();
        // The value is read without a save in between, so closing the box is enough to store it. A
        // classic save at this point would also drop the row, which has neither value nor link.
        editor->core.closeNotes(QString());
        EXPECT_EQ(storedValue(QStringLiteral("300"), QStringLiteral("1")), easy ? QStringLiteral("<null>") : QString());
    }
    // The easy editor edits nothing while its number box is empty.
    auto easy = openAt(EditorKind::easy(), QStringLiteral("300"), QStringLiteral("2"));
    easy->core.setNumber(QString());
    EXPECT_FALSE(easy->core.openNotes());
}

TEST_P(Fields, InsertCopiesTheOccurrenceToTheLowestFreeNumberAbove)
{
    struct Case {
        QString seg;
        QList<QStringList> present;  // further 700 rows: item, seg, value
        QString stored;              // the occurrence that gets the copies; empty: none
    };
    // From 0 with 1 taken the copies go to 2, even where occurrence 1 has just an f and no a or b:
    // any row of the tag makes a number taken. From 97 with 98 and 99 taken nothing is copied and
    // nothing is said. From 150 the next number, 151, is used.
    const Case cases[] = {
        {QStringLiteral("0"), {{"a", "1", "x"}, {"b", "1", "y"}}, QStringLiteral("2")},
        {QStringLiteral("0"), {{"f", "1", "1901-1980"}}, QStringLiteral("2")},
        {QStringLiteral("97"), {{"a", "98", "x"}, {"a", "99", "y"}}, QString()},
        {QStringLiteral("150"), {}, QStringLiteral("151")},
    };
    for (const char* kind : {"easy", "classic"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + " occurrence " + c.seg.toStdString());
            // The table is emptied for each case, because some queries below select by tag and
            // segment without naming the record.
            db::execute(db, QStringLiteral("DELETE FROM CAT"));
            db::execute(db, QStringLiteral("DELETE FROM PUBS"));
            addRecord(brn, QStringLiteral("Title"));
            addSubfield(brn, QStringLiteral("700"), QStringLiteral("a"), c.seg, kOdd, QStringLiteral("00000001"));
            addSubfield(brn, QStringLiteral("700"), QStringLiteral("b"), c.seg, kLong);
            for (const QStringList& p : c.present)
                addSubfield(brn, QStringLiteral("700"), p[0], p[1], p[2]);
            const QStringList before = lines(QStringLiteral("SELECT Item, Seg, CATValue FROM CAT WHERE MARC = '700' ORDER BY Seg, Item"));
            responder.clear();
            auto editor = openAt(kindNamed(kind), QStringLiteral("700"), c.seg);
            editor->core.repeatField();
            EXPECT_TRUE(responder.asked().isEmpty());
            const QString copies = QStringLiteral("SELECT Item, ItemLevel, Indicators, CATValue, KeyValue FROM CAT "
                                                  "WHERE MARC = '700' AND Seg = ? ORDER BY Item");
            if (c.stored.isEmpty()) {
                EXPECT_EQ(lines(QStringLiteral("SELECT Item, Seg, CATValue FROM CAT WHERE MARC = '700' ORDER BY Seg, Item")), before);
                continue;
            }
            // The copies have the item codes and levels but no indicators, value or link, although
            // the source's a row has a value and a link. A repeated field starts empty.
            EXPECT_EQ(lines(copies, {c.stored}),
                      (QStringList{QStringLiteral("a|0|<null>|<null>|<null>"), QStringLiteral("b|0|<null>|<null>|<null>")}));
            // All the other occurrences must read as they did before, so the copies are added and
            // nothing is moved or renumbered.
            EXPECT_EQ(lines(QStringLiteral("SELECT Item, Seg, CATValue FROM CAT WHERE MARC = '700' AND Seg <> ? ORDER BY Seg, Item"),
                            {c.stored}),
                      before);
            const int current = editor->core.grid().currentRow();
            // The easy editor moves to the a row of the new occurrence. For the classic editor the
            // current row is not fixed here, but in both the view is sent to the row the grid
            // calls current.
            if (QByteArray(kind) == "easy") {
                EXPECT_EQ(editor->core.grid().value(current, QStringLiteral("Seg")).toString(), c.stored);
                EXPECT_EQ(editor->core.grid().value(current, QStringLiteral("Item")).toString(), QStringLiteral("a"));
            }
            EXPECT_EQ(editor->view.told.mid(editor->view.told.size() - 2),
                      (QStringList{QStringLiteral("cell %1 CATValue").arg(current), QStringLiteral("focus grid")}));
        }
    }
}

FOLIVAR_BOTH_ENGINES(Fields);

// ---- the grid's row rules

class RowRules : public test::EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    void SetUp() override
    {
        EditorTest::SetUp();
        addRecord(brn, QStringLiteral("Title"));
        // Three equal occurrences let the delete test show that just the middle one goes. The 4
        // row and the 999 row have no link and no authority type, which makes them the
        // counterexamples.
        for (const char* seg : {"0", "1", "2"}) {
            addSubfield(brn, QStringLiteral("700"), QStringLiteral("a"), QString::fromLatin1(seg), QStringLiteral("Smith"),
                        QStringLiteral("00000001"));
            addSubfield(brn, QStringLiteral("700"), QStringLiteral("b"), QString::fromLatin1(seg), QStringLiteral("John"),
                        QStringLiteral("00000001"));
        }
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("aut"));
        addSubfield(brn, QStringLiteral("999"), QStringLiteral("z"), QStringLiteral("0"), QStringLiteral("local"));
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000001', 'Smith, John')"));
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = 123"));
    }
    // The record is opened by its full number, so the rows come from the database as each case has
    // just left it; a grid that was open during the change would still hold the old ones.
    std::unique_ptr<test::Editor> openRecord(const EditorKind& kind)
    {
        auto editor = open(kind);
        editor->enter(brn);
        return editor;
    }
    static int rowOf(test::Editor& editor, const char* tag, const char* item, const char* seg)
    {
        return editor.core.grid().findFirst({{QStringLiteral("MARC"), QString::fromLatin1(tag)},
                                             {QStringLiteral("Item"), QString::fromLatin1(item)},
                                             {QStringLiteral("Seg"), QString::fromLatin1(seg)}});
    }
    // Types a new classic row on the grid's last line and leaves it.
    static void addRow(test::Editor& editor, const QString& tag, const QString& item, const QString& value)
    {
        // Index dataRowCount() is the empty line after the last data row. The three cells are
        // filled while it is current; moving to row 0 leaves the line, and this is what sets off
        // the checks, the authority offer and the store.
        EditableGridModel& grid = editor.core.grid();
        const int row = grid.dataRowCount();
        grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("MARC"))), tag);
        grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("Item"))), item);
        grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("CATValue"))), value);
        grid.setCurrentRow(0);
    }
    QStringList rowsOf(const QString& tag, const QString& item)
    {
        return lines(QStringLiteral("SELECT Seg, ItemLevel, CATValue, KeyValue FROM CAT WHERE BRN = ? AND MARC = ? AND Item = ? "
                                    "ORDER BY Seg"),
                     {brn, tag, item});
    }
};

TEST_P(RowRules, ANewClassicRowIsPresetCheckedAndOfferedAnAuthority)
{
    struct Case {
        QString tag, item;
        QList<Answer> answers;
        std::optional<test::ScriptedRecordDialogs::Authority> dialog;
        QStringList told;
        QStringList stored;  // the rows of tag and item afterwards
    };
    const QString offer = QStringLiteral("Add a new ARN");
    // A missing tag or code is told and nothing is stored. 300 a and 710 4 are stored without a
    // question, as no authority type belongs to them. Segment and level are preset to 0 and the
    // link to one blank, which gives "0|0|value| ".
    const Case cases[] = {
        {QString(), QStringLiteral("a"), {}, {}, {QStringLiteral("Enter a MARC Code")}, {}},
        {QStringLiteral("300"), QString(), {}, {}, {QStringLiteral("Enter an Item")}, {}},
        {QStringLiteral("300"), QStringLiteral("a"), {}, {}, {}, {QStringLiteral("0|0|") + kOdd + QStringLiteral("| ")}},
        {QStringLiteral("710"), QStringLiteral("4"), {}, {}, {}, {QStringLiteral("0|0|") + kOdd + QStringLiteral("| ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.tag + c.item).toStdString());
        responder.clear();
        auto editor = openRecord(EditorKind::classic());
        addRow(*editor, c.tag, c.item, kOdd);
        EXPECT_EQ(responder.messageTexts(), c.told);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(responder.lastMessage().icon, Icon::Exclamation);
            // A refused row keeps the cursor, so moving to row 0 did not succeed. It now counts as
            // the last data row, hence the minus one.
            EXPECT_EQ(editor->core.grid().currentRow(), editor->core.grid().dataRowCount() - 1);
        }
        if (!c.stored.isEmpty()) {
            EXPECT_EQ(rowsOf(c.tag, c.item), c.stored);
            db::execute(db, QStringLiteral("DELETE FROM CAT WHERE MARC = ?"), {c.tag});
        }
    }

    // A PERS subfield: Yes creates and links the authority; Cancel in the
    // dialog, or an authority number already taken, stores the row unlinked;
    // No stores nothing.
    struct Offer {
        Answer answer;
        std::optional<test::ScriptedRecordDialogs::Authority> dialog;
        QStringList stored;
    };
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000200', 'Taken')"));
    // The first offer takes the counter's number, 123, and the row ends with 00000123. A cancelled
    // dialog and a number that exists already both store the row with an empty link, so the typed
    // value is not lost. Answering No gives up the row altogether.
    const Offer offers[] = {
        {Answer::Yes, test::ScriptedRecordDialogs::Authority{}, {QStringLiteral("0|0|") + kOdd + QStringLiteral("|00000123")}},
        {Answer::Yes, std::nullopt, {QStringLiteral("0|0|") + kOdd + QStringLiteral("|")}},
        {Answer::Yes, test::ScriptedRecordDialogs::Authority{QStringLiteral("00000200")}, {QStringLiteral("0|0|") + kOdd + QStringLiteral("|")}},
        {Answer::No, std::nullopt, {}},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.answer == Answer::Yes ? (o.dialog ? o.dialog->number.toStdString() + " given" : "cancelled") : "No");
        db::execute(db, QStringLiteral("DELETE FROM CAT WHERE MARC = '701'"));
        responder.clear();
        responder.answer(o.answer);
        // A dialog answer is queued just where the dialog will open. One left over from the No
        // case would be used up by a later offer.
        if (o.answer == Answer::Yes)
            dialogs.authorities.push_back(o.dialog);
        auto editor = openRecord(EditorKind::classic());
        addRow(*editor, QStringLiteral("701"), QStringLiteral("a"), kOdd);
        EXPECT_EQ(responder.messageTexts().value(0), offer);
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_EQ(responder.messages().value(0).buttons, dialogs::Buttons::YesNo);
        EXPECT_EQ(rowsOf(QStringLiteral("701"), QStringLiteral("a")), o.stored);
        if (o.answer == Answer::Yes) {
            EXPECT_EQ(g().gCurrentARNType, QStringLiteral("PERS"));
            EXPECT_EQ(dialogs.headingsShown.last(), kOdd);
        }
    }
    // The created authority has the typed value as its heading, and the one that already had
    // number 200 keeps its text: the clash did not overwrite it.
    EXPECT_EQ(lines(QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARN = '00000123'")), QStringList{kOdd});
    EXPECT_EQ(lines(QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARN = '00000200'")), QStringList{QStringLiteral("Taken")});
}

// The authority dialog is shown before the row's store begins: another
// workstation can write meanwhile, and the row is stored linked afterwards.
TEST_P(RowRules, NoLockIsHeldWhileTheNewAuthorityDialogIsShown)
{
    // Passes every call on to the scripted dialogs and adds a write through a second connection
    // while the authority dialog is open. That write fails if the editor has already begun to
    // store the row and holds a lock, so wrote records the answer. The scripted dialogs are held
    // by reference and have to outlive this object.
    struct WritingWhileShown final : fastcat::RecordDialogs {
        test::ScriptedRecordDialogs& scripted;
        db::Database other;
        bool wrote = false;
        WritingWhileShown(test::ScriptedRecordDialogs& s, db::Database o) : scripted(s), other(std::move(o)) {}
        void catalogNewBRN() override { scripted.catalogNewBRN(); }
        void catalogCopyBRN(const QString& source, const QString& target) override { scripted.catalogCopyBRN(source, target); }
        void newAccession() override { scripted.newAccession(); }
        void newARN(const QString& heading) override
        {
            wrote = db::tryExecute(other, QStringLiteral("UPDATE GLOBAL SET NextAccNo = 77")) == db::ErrorClass::None;
            scripted.newARN(heading);
        }
    } shown(dialogs, fixture.connectAgain());
    test::RecordingEditorView view;
    // The core is built by hand because it needs the writing dialogs in place of the usual ones.
    // It is declared after the view and the dialogs, so it is destroyed before them.
    editors::EditorCore core(EditorKind::classic(), db, view, engine, shown, [](bool) {});
    core.setNumber(brn);
    core.enterNumber();
    responder.answer(Answer::Yes);
    dialogs.authorities.push_back(test::ScriptedRecordDialogs::Authority{});
    EditableGridModel& grid = core.grid();
    const int row = grid.dataRowCount();
    grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("MARC"))), QStringLiteral("701"));
    grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("Item"))), QStringLiteral("a"));
    grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("CATValue"))), kOdd);
    // Leaving the row runs the whole path: the question, the dialog with the other connection's
    // write, then the store. Both writes must be there afterwards.
    EXPECT_TRUE(grid.setCurrentRow(0));
    EXPECT_TRUE(shown.wrote);
    EXPECT_EQ(count(QStringLiteral("SELECT NextAccNo FROM GLOBAL")), 77);
    EXPECT_EQ(rowsOf(QStringLiteral("701"), QStringLiteral("a")), QStringList{QStringLiteral("0|0|") + kOdd + QStringLiteral("|00000123")});
}

TEST_P(RowRules, ACellEditOnAStoredRowIsStoredUnchecked)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        responder.clear();
        auto editor = openRecord(kindNamed(kind));
        EditableGridModel& grid = editor->core.grid();
        const int row = rowOf(*editor, "700", "4", "0");
        grid.setCurrentRow(row);
        // The cell is stored by setData itself, without leaving the row. The emptied value is
        // stored as Null, and no question is asked although the row has no value any more.
        ASSERT_TRUE(grid.setData(grid.index(row, grid.fieldIndex(QStringLiteral("CATValue"))), QString()));
        EXPECT_TRUE(responder.asked().isEmpty());
        EXPECT_EQ(rowsOf(QStringLiteral("700"), QStringLiteral("4")), QStringList{QStringLiteral("0|0|<null>|<null>")});
        db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'aut' WHERE MARC = '700' AND Item = '4'"));
    }
}

// A blanked tag or code would leave the subfield in no field of the record:
// the classic grid checks it as a save would and gives the cell back.
TEST_P(RowRules, AClassicCellEditThatBlanksTheTagOrCodeIsCheckedAndNotStored)
{
    struct Case {
        const char* field;
        QString typed;
        QStringList told;
        QString shown;     // the cell afterwards
        QStringList rows;  // MARC|Item|CATValue of the record's local rows afterwards
    };
    const QString tag = QStringLiteral("Enter a MARC Code");
    const QString item = QStringLiteral("Enter an Item");
    const QStringList unchanged{QStringLiteral("999|z|local")};
    const Case cases[] = {
        {"MARC", QString(), {tag}, QStringLiteral("999"), unchanged},
        {"MARC", QStringLiteral("   "), {tag}, QStringLiteral("999"), unchanged},
        {"Item", QString(), {item}, QStringLiteral("z"), unchanged},
        {"Item", QStringLiteral("y"), {}, QStringLiteral("y"), {QStringLiteral("999|y|local")}},
        {"MARC", QStringLiteral("998"), {}, QStringLiteral("998"), {QStringLiteral("998|z|local")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed.toStdString() + "\"");
        // The row is found again by its value, since the cases change its tag and its code. The
        // reset is made before the editor opens, so the grid loads the restored row.
        db::execute(db, QStringLiteral("UPDATE CAT SET MARC = '999', Item = 'z' WHERE CATValue = 'local'"));
        auto editor = openRecord(EditorKind::classic());
        EditableGridModel& grid = editor->core.grid();
        const int row = rowOf(*editor, "999", "z", "0");
        grid.setCurrentRow(row);
        responder.clear();
        // A blank tag counts as none, however many blanks it has. A refused edit restores the old
        // cell, and a valid one is stored at once; either way the row is not left marked as
        // changed.
        grid.setData(grid.index(row, grid.fieldIndex(QString::fromLatin1(c.field))), c.typed);
        EXPECT_EQ(responder.messageTexts(), c.told);
        EXPECT_EQ(grid.value(row, QString::fromLatin1(c.field)).toString(), c.shown);
        EXPECT_FALSE(grid.isChanged(row));
        EXPECT_EQ(lines(QStringLiteral("SELECT MARC, Item, CATValue FROM CAT WHERE BRN = ? AND MARC > '900'"), {brn}), c.rows);
        // Leaving the row stores nothing more and asks nothing.
        EXPECT_TRUE(grid.setCurrentRow(0));
        EXPECT_EQ(responder.messageTexts(), c.told);
    }
}

TEST_P(RowRules, DeleteAsksAndMayTakeTheWholeOccurrence)
{
    struct Case {
        const char* kind;
        const char* seg;
        QString keyValue;  // the row's link before the delete
        QList<Answer> answers;
        QStringList told;
        QStringList left;  // Seg|Item of the 700 a and b rows afterwards
    };
    const QString sure = QStringLiteral("Delete?");
    const QString all = QStringLiteral("Delete all related ARN MARC codes");
    const QStringList everything{QStringLiteral("0|a"), QStringLiteral("0|b"), QStringLiteral("1|a"), QStringLiteral("1|b"),
                                 QStringLiteral("2|a"), QStringLiteral("2|b")};
    // A link of 00000001 or an empty one brings the second question, while a single blank does
    // not. Yes to it removes a and b of occurrence 1 together; No removes just the a row.
    // Occurrences 0 and 2 stay in every case.
    const Case cases[] = {
        {"easy", "1", QStringLiteral("00000001"), {Answer::Cancel}, {sure}, everything},
        {"classic", "1", QStringLiteral("00000001"), {Answer::Ok, Answer::Yes}, {sure, all},
         {QStringLiteral("0|a"), QStringLiteral("0|b"), QStringLiteral("2|a"), QStringLiteral("2|b")}},
        {"easy", "1", QStringLiteral("00000001"), {Answer::Ok, Answer::No}, {sure, all},
         {QStringLiteral("0|a"), QStringLiteral("0|b"), QStringLiteral("1|b"), QStringLiteral("2|a"), QStringLiteral("2|b")}},
        {"classic", "1", QStringLiteral(""), {Answer::Ok, Answer::No}, {sure, all},
         {QStringLiteral("0|a"), QStringLiteral("0|b"), QStringLiteral("1|b"), QStringLiteral("2|a"), QStringLiteral("2|b")}},
        {"easy", "1", QStringLiteral(" "), {Answer::Ok}, {sure},
         {QStringLiteral("0|a"), QStringLiteral("0|b"), QStringLiteral("1|b"), QStringLiteral("2|a"), QStringLiteral("2|b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " link \"" + c.keyValue.toStdString() + "\" answers " + std::to_string(c.answers.size()));
        // The rows are built anew for each case, because most cases delete some. The link under
        // test is then set on the one row that is going to be deleted.
        db::execute(db, QStringLiteral("DELETE FROM CAT WHERE MARC = '700' AND Item IN ('a', 'b')"));
        for (const char* seg : {"0", "1", "2"})
            for (const char* item : {"a", "b"})
                addSubfield(brn, QStringLiteral("700"), QString::fromLatin1(item), QString::fromLatin1(seg), QStringLiteral(""),
                            QStringLiteral("00000001"));
        db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = ? WHERE MARC = '700' AND Item = 'a' AND Seg = ?"),
                    {c.keyValue, QString::fromLatin1(c.seg)});
        responder.clear();
        for (Answer a : c.answers)
            responder.answer(a);
        auto editor = openRecord(kindNamed(c.kind));
        // The case may have any link text, so the row is looked up by tag, item and segment rather
        // than by its key.
        const int row = rowOf(*editor, "700", "a", c.seg);
        editor->core.grid().setCurrentRow(row);
        editor->core.grid().deleteRow(row);
        EXPECT_EQ(responder.messageTexts(), c.told);
        EXPECT_EQ(lines(QStringLiteral("SELECT Seg, Item FROM CAT WHERE MARC = '700' AND Item IN ('a', 'b') ORDER BY Seg, Item")),
                  c.left);
        if (c.left == everything) {
            // The placeholders are given back: the value is empty again.
            EXPECT_EQ(editor->core.grid().value(row, QStringLiteral("CATValue")).toString(), QString());
            EXPECT_EQ(editor->core.grid().value(row, QStringLiteral("Seg")).toString(), QStringLiteral("1"));
        }
    }
}

TEST_P(RowRules, TheCurrentRowTellsItsLinksAndTheIconItsAuthority)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool classic = QByteArray(kind) == "classic";
        auto editor = openRecord(kindNamed(kind));
        EditableGridModel& grid = editor->core.grid();
        const int linked = rowOf(*editor, "700", "a", "0");
        grid.setCurrentRow(linked);
        editor->core.cellMoved();
        // The linked row offers its icon on its own position. The classic editor also shows the
        // field's caption, trimmed here for the comparison, whereas the easy one has none.
        EXPECT_TRUE(editor->view.links.linkable);
        EXPECT_EQ(editor->view.links.iconRow, linked);
        EXPECT_EQ(editor->view.links.valueCaption.trimmed(), classic ? QStringLiteral("Main author: entry element") : QString());

        responder.clear();
        editor->core.linkIconClicked();
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Smith, John")});

        grid.setCurrentRow(rowOf(*editor, "700", "4", "0"));
        editor->core.cellMoved();
        // For the classic editor the caption is compared with itself, so just the missing link and
        // the icon row -1 are tested there.
        EXPECT_EQ(editor->view.links, (editors::RowLinks{false, classic ? editor->view.links.valueCaption : QString(), -1}));

        // A link to an authority that is gone: told, and the link emptied.
        db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = '00000999' WHERE MARC = '700' AND Seg = '2'"));
        // The link was changed in the table behind the grid, so the rows are read again before the
        // click. The row is looked up after that, since a refresh may give it a new position.
        editor->core.refreshGrid();
        const int broken = rowOf(*editor, "700", "b", "2");
        grid.setCurrentRow(broken);
        responder.clear();
        editor->core.linkIconClicked();
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Cannot link ARN Type PERS and ARN 00000999")});
        EXPECT_EQ(responder.lastMessage().icon, Icon::None);
        EXPECT_EQ(grid.value(broken, QStringLiteral("KeyValue")).toString(), QString());
        // This sets the key on every row, so in the second pass even the 4 row has one. It must
        // still count as not linkable, which shows that the tag and code decide this and not the
        // key.
        db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = '00000001'"));
    }
}

FOLIVAR_BOTH_ENGINES(RowRules);

// ---- creating an authority from a field

class LinkField : public test::EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    void SetUp() override
    {
        EditorTest::SetUp();
        addRecord(brn, QStringLiteral("Title"));
        // Occurrence 0 has a value, an empty value and a code without an authority type;
        // occurrence 1 is another field of the same tag. None is linked at first, so each link
        // found later was made by the call under test.
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("0"), kOdd);
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("b"), QStringLiteral("0"), QStringLiteral(""));
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("aut"));
        addSubfield(brn, QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("Other"));
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = 123"));
    }
    qint64 nextARN() { return db::scalar(db, QStringLiteral("SELECT NextARN FROM GLOBAL")).toLongLong(); }
    QStringList links()
    {
        return lines(QStringLiteral("SELECT Item, Seg, KeyValue FROM CAT WHERE BRN = ? AND MARC = '700' ORDER BY Seg, Item"), {brn});
    }
    // Hides the base class's openOn to fill in this suite's record, which is why the base version
    // has to be called by its qualified name.
    std::unique_ptr<test::Editor> openOn(const EditorKind& kind, const char* tag, const char* item, const char* seg)
    {
        return EditorTest::openOn(kind, brn, tag, item, seg);
    }
};

TEST_P(LinkField, CreatesTheAuthorityFromTheOccurrencePerEditor)
{
    struct Case {
        const char* kind;
        QStringList subfields;  // Item|ARNValue of the new authority
        QString heading;
        QStringList links;      // Item|Seg|KeyValue of the 700 rows afterwards
    };
    // The easy editor takes the a row alone: b is empty and 4 has no authority type. The classic
    // one takes all three subfields, links a and b, and leaves an empty link on 4 where there was
    // Null. Occurrence 1 stays untouched in both.
    const Case cases[] = {
        {"easy", {QStringLiteral("a|") + kOdd}, kOdd,
         {QStringLiteral("4|0|<null>"), QStringLiteral("a|0|00000123"), QStringLiteral("b|0|"), QStringLiteral("a|1|<null>")}},
        {"classic", {QStringLiteral("4|aut"), QStringLiteral("a|") + kOdd, QStringLiteral("b|")}, QString(),
         {QStringLiteral("4|0|"), QStringLiteral("a|0|00000123"), QStringLiteral("b|0|00000123"), QStringLiteral("a|1|<null>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Authorities, links and the counter are all reset, so both editors create number 00000123
        // from the same start.
        db::execute(db, QStringLiteral("DELETE FROM AUTHORITYMARC"));
        db::execute(db, QStringLiteral("DELETE FROM AUTHORITIES"));
        db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = NULL"));
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = 123"));
        auto editor = openOn(kindNamed(c.kind), "700", "a", "0");
        responder.clear();
        responder.answer(Answer::Yes);
        editor->core.linkField(4);
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Create New ARN")});
        EXPECT_EQ(nextARN(), 124);
        EXPECT_EQ(g().gCurrentARN, QStringLiteral("00000123"));
        EXPECT_EQ(g().gCurrentARNType, QStringLiteral("PERS"));
        EXPECT_EQ(lines(QStringLiteral("SELECT Item, ARNValue FROM AUTHORITYMARC WHERE ARNType = 'PERS' AND ARN = '00000123' "
                                       "ORDER BY Item")),
                  c.subfields);
        const QString heading = lines(QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARNType = 'PERS' AND ARN = '00000123'")).value(0);
        // An empty expected heading means that the text is not fixed, as in the classic case. The
        // number of parts joined by ", " is checked instead: three subfields give three parts, the
        // empty b included, and the odd value has no comma to split on.
        if (c.heading.isEmpty()) {
            EXPECT_EQ(heading.split(QStringLiteral(", ")).size(), 3) << heading.toStdString();
        } else {
            EXPECT_EQ(heading, c.heading);
        }
        EXPECT_EQ(links(), c.links);
        EXPECT_EQ(editor->core.savedCol(), 4);
    }
}

TEST_P(LinkField, AsksNothingOrTakesNothingWhereItShouldNot)
{
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        // No to the question: the counter stays.
        auto editor = openOn(kindNamed(kind), "700", "a", "0");
        responder.clear();
        responder.answer(Answer::No);
        // The question comes before the counter is touched, so a No costs no number. Copying a
        // record behaves differently and takes its number first.
        editor->core.linkField(2);
        EXPECT_EQ(nextARN(), 123);
        // A subfield without an authority type: nothing asked or taken.
        editor = openOn(kindNamed(kind), "200", "a", "0");
        responder.clear();
        editor->core.linkField(2);
        EXPECT_TRUE(responder.asked().isEmpty());
        EXPECT_EQ(nextARN(), 123);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AUTHORITIES")), 0);
    }
    // A linked row: every linked row of the record refreshed, nothing asked.
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PERS', '00000007', 'a', '0', 'Jones')"));
    db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = '00000007' WHERE MARC = '700' AND Item = 'a'"));
    auto editor = openOn(EditorKind::classic(), "700", "a", "1");
    responder.clear();
    editor->core.linkField(4);
    EXPECT_TRUE(responder.asked().isEmpty());
    EXPECT_EQ(lines(QStringLiteral("SELECT CATValue FROM CAT WHERE MARC = '700' AND Item = 'a' ORDER BY Seg")),
              (QStringList{QStringLiteral("Jones"), QStringLiteral("Jones")}));
}

TEST_P(LinkField, ANumberAlreadyTakenUsesItUpAndWritesNothing)
{
    // The counter's next number is already in use, so creating the authority fails after the
    // question was answered with Yes.
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000123', 'Kept')"));
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PERS', '00000123', 'a', '0', 'Kept')"));
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        const bool easy = QByteArray(kind) == "easy";
        db::execute(db, QStringLiteral("UPDATE GLOBAL SET NextARN = 123"));
        auto editor = openOn(kindNamed(kind), "700", "a", "0");
        responder.clear();
        responder.answer(Answer::Yes);
        editor->core.linkField(2);
        ASSERT_EQ(responder.messageTexts().size(), 2);
        const QString told = responder.lastMessage().text;
        if (easy) {
            EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot add new authority : "))) << told.toStdString();
            // The fixed part has 27 characters, so more than 28 means that a reason follows it.
            // The reason's wording is left open, as it depends on the database engine.
            EXPECT_GT(told.size(), 28);
        } else {
            EXPECT_EQ(told, QStringLiteral("Cannot add new authority"));
        }
        EXPECT_EQ(responder.lastMessage().icon, Icon::None);
        // The number is used up even though nothing was created. Giving it back would let the next
        // attempt run into the same clash.
        EXPECT_EQ(nextARN(), 124);
        EXPECT_EQ(lines(QStringLiteral("SELECT Item, ARNValue FROM AUTHORITYMARC WHERE ARN = '00000123'")),
                  QStringList{QStringLiteral("a|Kept")});
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE KeyValue = '00000123'")), 0);
    }
}

FOLIVAR_BOTH_ENGINES(LinkField);

// ---- linking a field to an authority

class CrossReference : public test::EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    QStringList thesaurusOpened;
    void SetUp() override
    {
        EditorTest::SetUp();
        // Both records get the same rows, so a write to the wrong one would succeed without an
        // error. Only comparing the second record shows it.
        for (const QString& record : {brn, QStringLiteral("00000043")}) {
            addRecord(record, QStringLiteral("Title"), {{"700", "a", "0", "Smith"}, {"700", "b", "0", "J."}, {"700", "4", "0", "aut"},
                                                        {"700", "a", "1", "Other"}, {"210", "c", "0", "Penguin"}});
        }
        authority("PERS", "00000100", {{"a", kOdd}, {"b", "John"}});
        // Two a subfields in one authority cannot both become rows of the same occurrence, which
        // makes the replacement fail partway.
        authority("PERS", "00000101", {{"a", "Twice"}, {"a", "Twice"}});
        authority("SUBJ", "00000200", {{"a", "Smithing"}});
    }
    // The heading is made of the values joined by ", ", and each value also becomes a subfield row
    // of level 0. No uniqueness is assumed for the item codes, so a repeated one can be passed in.
    void authority(const char* type, const char* arn, const QList<QPair<const char*, QString>>& subfields)
    {
        QStringList values;
        for (const auto& [item, value] : subfields)
            values << value;
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(type), QString::fromLatin1(arn), values.join(QStringLiteral(", "))});
        for (const auto& [item, value] : subfields)
            db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, ?, '0', ?)"),
                        {QString::fromLatin1(type), QString::fromLatin1(arn), QString::fromLatin1(item), value});
    }
    std::unique_ptr<test::Editor> openOn(const EditorKind& kind, const char* tag, const char* item, const char* seg)
    {
        auto editor = EditorTest::openOn(kind, brn, tag, item, seg);
        // The hand-off notes type and number in place of opening a window, so a test can see what
        // the thesaurus would have been asked to show.
        editor->core.setThesaurusHandOff([this] { thesaurusOpened << g().gCurrentARNType + g().gLinkedARN; });
        return editor;
    }
    // A request that notes the field and term it was opened with, then searches.
    void searchAndPick(const QString& term, qint16 field, const QString& key)
    {
        // The lambda runs later, when the request opens, so term and field are copied into it;
        // references would no longer be valid by then. It notes field and term before searchFor
        // overwrites them.
        windows.requests.push_back([=, this](cSearchEngine& e) {
            asked << QStringLiteral("%1 %2").arg(e.seField).arg(e.seTerm);
            test::searchFor(term, field, 0, 2)(e);
        });
        windows.results.push_back(test::pick(key));
    }
    QStringList occurrence(const QString& record, const char* seg)
    {
        return lines(QStringLiteral("SELECT Item, Indicators, ItemLevel, CATValue, KeyValue FROM CAT "
                                    "WHERE BRN = ? AND MARC = '700' AND Seg = ? ORDER BY Item"),
                     {record, QString::fromLatin1(seg)});
    }
    QStringList asked;
};

TEST_P(CrossReference, ThePickedAuthorityReplacesTheOccurrence)
{
    // The second record's field is read before the loop and compared in both passes, so it must
    // survive both editors.
    const QStringList before43 = occurrence(QStringLiteral("00000043"), "0");
    for (const char* kind : {"easy", "classic"}) {
        SCOPED_TRACE(kind);
        // The pass before has replaced this occurrence with the authority's rows, so the plain
        // three are put back.
        db::execute(db, QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND MARC = '700' AND Seg = '0'"), {brn});
        for (const auto& [item, value] : {QPair{"a", "Smith"}, QPair{"b", "J."}, QPair{"4", "aut"}})
            addSubfield(brn, QStringLiteral("700"), QString::fromLatin1(item), QStringLiteral("0"), QString::fromLatin1(value));
        asked.clear();
        engine.seField = 1;
        auto editor = openOn(kindNamed(kind), "700", "a", "0");
        editor->core.setNumber(QStringLiteral("00000043"));  // typed, not entered: the write stays in the record shown
        searchAndPick(QStringLiteral("John"), 10, QStringLiteral("APERS00000100"));
        responder.clear();
        responder.answer(Answer::Yes);
        editor->core.crossReference(4);
        // The request opens on field 10 with the row's own value as its term, although the engine
        // stood on field 1 before. The user starts from what is written in the field.
        EXPECT_EQ(asked, QStringList{QStringLiteral("10 Smith")});
        EXPECT_TRUE(engine.seARN);
        EXPECT_FALSE(engine.seBRN);
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Add in all the details")});
        EXPECT_EQ(g().gCurrentARN, QStringLiteral("00000100"));
        // The occurrence is replaced, not merged: 4 is gone because the authority has no such
        // subfield. The new rows have two blanks as indicators, level 0 and the authority's
        // number.
        EXPECT_EQ(occurrence(brn, "0"), (QStringList{QStringLiteral("a|  |0|") + kOdd + QStringLiteral("|00000100"),
                                                     QStringLiteral("b|  |0|John|00000100")}));
        EXPECT_EQ(occurrence(brn, "1"), QStringList{QStringLiteral("a|  |0|Other|<null>")});
        EXPECT_EQ(occurrence(QStringLiteral("00000043"), "0"), before43);
        EXPECT_EQ(editor->core.savedCol(), 4);
    }
}

TEST_P(CrossReference, RefusalsWriteNothing)
{
    struct Case {
        const char* kind;
        const char* tag;
        const char* item;
        QString term;
        qint16 field;
        QString key;
        QList<Answer> answers;
        QStringList told;
        QString field0;  // "field term" the request opened with
    };
    // An authority of another type is refused before the question about the details. The row
    // decides the type: 700 a wants PERS, 210 c wants PUBL, and 700 4 has no type, so nothing can
    // fit and the message ends empty. The repeated subfield gets past the question and fails at
    // the write.
    const Case cases[] = {
        {"easy", "700", "a", QStringLiteral("Smithing"), 11, QStringLiteral("ASUBJ00000200"), {},
         {QStringLiteral("Must select an ARN of type PERS")}, QStringLiteral("10 Smith")},
        {"classic", "700", "a", QStringLiteral("John"), 10, QStringLiteral("APERS00000100"), {Answer::No},
         {QStringLiteral("Add in all the details")}, QStringLiteral("10 Smith")},
        {"easy", "700", "a", QStringLiteral("Twice"), 10, QStringLiteral("APERS00000101"), {Answer::Yes},
         {QStringLiteral("Add in all the details"), QStringLiteral("Check that the Segment is unique")}, QStringLiteral("10 Smith")},
        {"classic", "210", "c", QStringLiteral("John"), 10, QStringLiteral("APERS00000100"), {},
         {QStringLiteral("Must select an ARN of type PUBL")}, QStringLiteral("16 Penguin")},
        {"easy", "700", "4", QStringLiteral("John"), 10, QStringLiteral("APERS00000100"), {},
         {QStringLiteral("Must select an ARN of type ")}, QStringLiteral("1 aut")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.tag + c.item + " " + c.key.toStdString());
        // The rows of both records are compared, so the failed replacement must have brought back
        // what it removed and must not have reached the other record.
        const QString all = QStringLiteral("SELECT MARC, Item, Seg, CATValue, KeyValue FROM CAT ORDER BY BRN, MARC, Seg, Item");
        const QStringList before = lines(all);
        asked.clear();
        engine.seField = 1;
        engine.seTerm.clear();
        auto editor = openOn(kindNamed(c.kind), c.tag, c.item, "0");
        searchAndPick(c.term, c.field, c.key);
        responder.clear();
        for (Answer a : c.answers)
            responder.answer(a);
        editor->core.crossReference(2);
        // section takes the part before the first blank, so "10 Smith" is compared as 10. The term
        // is not compared here.
        EXPECT_EQ(asked.value(0).section(QLatin1Char(' '), 0, 0), c.field0.section(QLatin1Char(' '), 0, 0));
        EXPECT_EQ(responder.messageTexts(), c.told);
        // The picked number becomes the current one even when the pick is refused. mid(5) cuts the
        // letter A and the four letters of the type from a key such as APERS00000100.
        EXPECT_EQ(g().gCurrentARN, c.key.mid(5));
        EXPECT_EQ(lines(all), before);
    }
    EXPECT_EQ(responder.lastMessage().icon, Icon::None);
}

TEST_P(CrossReference, ALinkedRowGoesToTheThesaurus)
{
    db::execute(db, QStringLiteral("UPDATE CAT SET KeyValue = '00000100' WHERE BRN = ? AND MARC = '700' AND Item = 'b'"), {brn});
    auto editor = openOn(EditorKind::classic(), "700", "b", "0");
    // A row that already has a link is not searched for again: its type and number go to the
    // hand-off, and no request window is shown.
    editor->core.crossReference(4);
    EXPECT_EQ(thesaurusOpened, QStringList{QStringLiteral("PERS00000100")});
    EXPECT_EQ(windows.requestsShown, 0);
}

FOLIVAR_BOTH_ENGINES(CrossReference);

} // namespace

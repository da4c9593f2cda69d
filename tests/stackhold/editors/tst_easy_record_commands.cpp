// The easy editor's own record commands against a real database: removing a
// record's blank rows, bringing its type's template back into it, and the
// master record's search.
#include "editor_test.h"

#include "shared/derived_data.h"

using namespace folivar;
using editors::EditorKind;
using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

namespace {

const QString kBRN = QStringLiteral("00000042");

// Fixture for tests that run an editor command on a stored record and then compare the database
// rows, the messages asked and the editor's view. SetUp() stores record 42 and the templates,
// shown() opens an editor on it with clean recorders, and expectSavedAndShownAgain() checks the
// state a command must leave behind.
class EasyRecordCommands : public test::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Clears the template table first, so the four rows inserted below are the only template
        // lines a reload can find.
        db::execute(db, QStringLiteral("DELETE FROM PUBMARCS"));
        // Template "T1": title, language, author; "T2": a note; "T3": none.
        for (const auto& [type, tag, item] : {std::tuple{"T1", "200", "a"}, std::tuple{"T1", "101", "a"},
                                              std::tuple{"T1", "700", "a"}, std::tuple{"T2", "300", "a"}})
            db::execute(db, QStringLiteral("INSERT INTO PUBMARCS (PubType, MARC, Item, DefaultValue, Compulsory) "
                                           "VALUES (?, ?, ?, 'unused default', ?)"),
                        {QString::fromLatin1(type), QString::fromLatin1(tag), QString::fromLatin1(item), true});
        // Tag 101 is stored only at occurrence 1, so occurrence 0 of the same tag is still free
        // for the template to fill. Tag 500 belongs to no template and shows whether a reload
        // leaves such rows alone.
        addRecord(kBRN, QStringLiteral("Salt river"),
                  {{QStringLiteral("101"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("eng")},
                   {QStringLiteral("500"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Rivers")}});
        // Has to follow addRecord(), because an update only reaches rows that already exist.
        db::execute(db, QStringLiteral("UPDATE PUBS SET PubType = 'T1'"));
    }

    // Gives each row as one text with bars between the columns, such as "101|a|1|0|  |eng|", where
    // the last part is the key, empty when it is null. The fixed sort order lets tests compare
    // whole lists.
    QStringList catRows()
    {
        return lines(QStringLiteral("SELECT MARC, Item, Seg, ItemLevel, Indicators, CATValue, COALESCE(KeyValue, '') FROM CAT "
                                    "WHERE BRN = ? ORDER BY MARC, Seg, Item"),
                     {kBRN});
    }
    // The record shown after Enter on its number.
    std::unique_ptr<test::Editor> shown()
    {
        // Two digits are typed and the editor is expected to show the full eight-digit number.
        auto editor = open(EditorKind::easy());
        editor->enter(QStringLiteral("42"));
        EXPECT_EQ(editor->core.shownBRN(), kBRN);
        // Plants a marker once the record is on show. A later save rebuilds the description and so
        // overwrites it, which is how the tests tell a save from no save.
        db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = '{old}'"));
        // Messages and status steps from opening the record are dropped, so the lists checked
        // later hold only what the command itself produced.
        responder.clear();
        status.steps.clear();
        return editor;
    }
    // Saved (the description rebuilt) and shown again (the grid holds the rows stored).
    void expectSavedAndShownAgain(test::Editor& editor)
    {
        EXPECT_NE(description(kBRN).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("{old}"));
        // The join leaves out rows whose tag and item are not defined in MARC, so the grid is
        // compared only with rows that have a definition.
        EXPECT_EQ(editor.core.grid().dataRowCount(),
                  count(QStringLiteral("SELECT COUNT(*) FROM CAT INNER JOIN MARC ON MARC.MARC = CAT.MARC "
                                       "AND MARC.Item = CAT.Item WHERE BRN = ?"),
                        {kBRN}));
        EXPECT_EQ(editor.view.number, kBRN);
        // With an empty list the index is -1 and value() returns an empty string, so the check
        // fails without reading out of range.
        EXPECT_EQ(status.steps.value(status.steps.size() - 1), QStringLiteral("green Ready"));
    }
};

// Rows without text go on Yes even when they carry a link, as 700 a and 210 a do here. On No all
// seven rows stay, yet the record is still saved and shown again.
TEST_P(EasyRecordCommands, UpdateRemovesEmptyAndNullRowsLinkedOnesTooOnlyOnYes)
{
    struct Case {
        Answer answer;
        QStringList kept;  // MARC Item Seg of the rows left
    };
    const Case cases[] = {
        {Answer::Yes, {"101 a 1", "200 a 0", "210 c 0", "500 a 0"}},
        {Answer::No, {"101 a 1", "200 a 0", "210 a 0", "210 c 0", "300 a 0", "500 a 0", "700 a 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "Yes" : "No");
        // Both passes use the same record, so rows left by the first are removed before they are
        // added again.
        db::execute(db, QStringLiteral("DELETE FROM CAT WHERE MARC IN ('210', '300', '700')"));
        addSubfield(kBRN, QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("0"), QString(),
                    QStringLiteral("00000100"));
        addSubfield(kBRN, QStringLiteral("300"), QStringLiteral("a"), QStringLiteral("0"), QVariant());
        addSubfield(kBRN, QStringLiteral("210"), QStringLiteral("a"), QStringLiteral("0"), QVariant(),
                    QStringLiteral("00000101"));
        // A single blank is a value.
        addSubfield(kBRN, QStringLiteral("210"), QStringLiteral("c"), QStringLiteral("0"), QStringLiteral(" "));
        auto editor = shown();
        // Set after shown(), because that clears the responder.
        responder.answer(c.answer);
        editor->core.removeBlankLines();

        ASSERT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Remove Blank Lines ?")});
        EXPECT_EQ(responder.lastMessage().icon, Icon::Question);
        EXPECT_EQ(responder.lastMessage().buttons, Buttons::YesNo);
        EXPECT_TRUE(responder.lastMessage().title.isEmpty());
        QStringList kept;
        for (const QString& row : catRows())
            kept << row.section(QLatin1Char('|'), 0, 2).replace(QLatin1Char('|'), QLatin1Char(' '));
        EXPECT_EQ(kept, c.kept);
        expectSavedAndShownAgain(*editor);
    }
}

// The record has 101 a 1, 200 a 0 and 500 a 0, and the template asks for 101, 200 and 700.
// Occurrence 0 of 101 and 700 is added, while the title in 200 keeps its text.
TEST_P(EasyRecordCommands, ReloadAddsTheTemplateAtOccurrenceZeroAndLeavesWhatTheRecordHas)
{
    auto editor = shown();
    editor->core.reloadTemplate();

    // The added rows have an empty value, not the 'unused default' stored with the template.
    EXPECT_EQ(catRows(), (QStringList{QStringLiteral("101|a|0|0|  ||"), QStringLiteral("101|a|1|0|  |eng|"),
                                      QStringLiteral("200|a|0|0|  |Salt river|"),
                                      QStringLiteral("500|a|0|0|  |Rivers|"), QStringLiteral("700|a|0|0|  ||")}));
    // The steps follow tag order, not the order in which the template rows were inserted, and 200
    // is reported although its row already exists. Only the first four are compared, since saving
    // and showing add later steps.
    EXPECT_EQ(status.steps.mid(0, 4), (QStringList{QStringLiteral("red 00000042: Reloading .."), QStringLiteral("red 101"),
                                                   QStringLiteral("red 200"), QStringLiteral("red 700")}));
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    expectSavedAndShownAgain(*editor);

    // Reloading again finds everything there.
    const QStringList before = catRows();
    editor->core.reloadTemplate();
    EXPECT_EQ(catRows(), before);
}

TEST_P(EasyRecordCommands, ReloadTakesTheTypeTheWindowShowsAndKeepsTheOldTypesRows)
{
    struct Case {
        const char* type;
        QStringList added;  // tags added at occurrence 0
    };
    const Case cases[] = {
        {"T2", {"300"}},
        {"T3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto editor = shown();
        editor->core.reloadTemplate();
        // Taken after a reload with T1, so this baseline of five rows already includes the blank
        // ones that type adds.
        const QStringList withFirstType = catRows();
        editors::HeaderValues header = editor->core.header();
        header.pubType = QString::fromLatin1(c.type);
        // The type is changed in the header only; the reload must both use it and store it in
        // PUBS.
        editor->core.setHeader(header);
        editor->core.reloadTemplate();

        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PUBS WHERE BRN = ? AND PubType = ?"), {kBRN, header.pubType}), 1);
        QStringList added;
        for (const QString& row : catRows())
            if (!withFirstType.contains(row))
                added << row.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(added, c.added);
        // The loop above finds only new rows, so the total is needed to notice lost ones: with T2,
        // five rows plus one make six.
        EXPECT_EQ(catRows().size(), withFirstType.size() + c.added.size());
        expectSavedAndShownAgain(*editor);
        // Puts back the first type and drops the blank rows, so the next case starts from the same
        // record.
        db::execute(db, QStringLiteral("UPDATE PUBS SET PubType = 'T1'"));
        db::execute(db, QStringLiteral("DELETE FROM CAT WHERE BRN = ? AND (CATValue = '' OR CATValue IS NULL)"), {kBRN});
    }
}

TEST_P(EasyRecordCommands, UpdateAndReloadActOnlyOnTheRecordShown)
{
    addRecord(QStringLiteral("00000043"), QStringLiteral("Other"));
    db::execute(db, QStringLiteral("UPDATE PUBS SET PubType = 'T2' WHERE BRN = '00000043'"));
    const auto all = QStringLiteral("SELECT BRN, MARC, Item, Seg, CATValue FROM CAT ORDER BY BRN, MARC, Seg, Item");
    using Command = void (editors::EditorCore::*)();
    // Each command gets a fresh editor holding a number but no shown record. It must do nothing,
    // and removing blank lines must not even ask its question.
    for (Command command : {&editors::EditorCore::removeBlankLines, &editors::EditorCore::reloadTemplate}) {
        // No record shown, a number typed.
        auto editor = open(EditorKind::easy());
        editor->core.setNumber(kBRN);
        const QStringList before = lines(all);
        const QStringList describedBefore = description(kBRN);
        (editor->core.*command)();
        EXPECT_TRUE(responder.messageTexts().isEmpty());
        EXPECT_EQ(lines(all), before);
        EXPECT_EQ(description(kBRN), describedBefore);
    }

    // Another number typed over the record shown: the record shown gets its own template.
    auto editor = shown();
    editor->core.setNumber(QStringLiteral("00000043"));
    editor->core.reloadTemplate();
    // Record 43 has type T2 and keeps its single row, while record 42 gains 700 from its own type
    // T1. The command follows the shown record, not the number in the box.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = '00000043'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = ? AND MARC = '700'"), {kBRN}), 1);
    EXPECT_EQ(editor->core.shownBRN(), kBRN);
}

TEST_P(EasyRecordCommands, TheMasterSearchRefusesTheRecordItselfAndACancelChangesNothing)
{
    addRecord(QStringLiteral("00000043"), QStringLiteral("Salt marsh"));
    // Both titles contain "salt", so once indexed the search can find the record itself as well as
    // another one.
    RebuildSearchIndex(db, kBRN);
    RebuildSearchIndex(db, QStringLiteral("00000043"));
    struct Case {
        const char* picked;  // nullptr: the search is cancelled
        QString master;
        QStringList told;
    };
    const Case cases[] = {
        {"B00000043", QStringLiteral("00000043"), {}},
        {"B00000042", QStringLiteral("00000009"), {QStringLiteral("You have selected the same Master BRN as itself")}},
        {nullptr, QStringLiteral("00000009"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked ? c.picked : "cancelled");
        auto editor = shown();
        editors::HeaderValues header = editor->core.header();
        // A master that neither pick matches, so a refused or cancelled search can be seen to
        // leave it in place.
        header.masterBRN = QStringLiteral("00000009");
        editor->core.setHeader(header);
        engine.seNewSearch = true;
        engine.seField = 1;
        if (c.picked) {
            // Request and result are queued before findMaster() runs, as it is during that call
            // that they are used. The cancelled case queues no result.
            windows.requests.push_back(test::searchFor(QStringLiteral("salt"), 1));
            windows.results.push_back(test::pick(QString::fromLatin1(c.picked)));
        } else {
            windows.requests.push_back([](cSearchEngine& e) { e.requestCancel(); });
        }
        editor->core.findMaster();
        EXPECT_EQ(editor->core.header().masterBRN, c.master);
        // Only a master taken is shown anew.
        EXPECT_EQ(editor->view.header.masterBRN, c.told.isEmpty() && c.picked ? c.master : QString());
        EXPECT_EQ(responder.messageTexts(), c.told);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(responder.lastMessage().icon, Icon::Exclamation);
        }
        // The master search is a record search over the catalogue.
        EXPECT_TRUE(engine.seBRN);
        EXPECT_FALSE(engine.seARN);
    }
}

// Only the number of the shown record leads to a save. With an empty box or an unknown number the
// marker stays in the description, but the box is emptied and the panels hidden all the same.
TEST_P(EasyRecordCommands, NextSavesTheRecordInTheBoxThenEmptiesTheBoxAndHidesTheGrid)
{
    struct Case {
        const char* typed;  // over the record shown
        bool saved;
    };
    const Case cases[] = {{"00000042", true}, {"", false}, {"00000999", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto editor = shown();
        editor->core.setNumber(QString::fromLatin1(c.typed));
        // Cleared after setNumber(), so the list checked below starts with what leaveRecord()
        // tells the view.
        editor->view.told.clear();
        editor->core.leaveRecord();
        EXPECT_EQ(description(kBRN).value(0).startsWith(QStringLiteral("{old}")), !c.saved);
        EXPECT_EQ(editor->view.told, (QStringList{QStringLiteral("number "), QStringLiteral("focus number"),
                                                  QStringLiteral("panels hidden")}));
        EXPECT_TRUE(editor->core.number().isEmpty());
        EXPECT_FALSE(editor->core.panelsShown());
    }
}

FOLIVAR_BOTH_ENGINES(EasyRecordCommands);

} // namespace

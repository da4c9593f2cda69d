// What the classic editor window's own controls ask of the editor core: the
// tree of loaded records and MARC areas, a click on its nodes, the type
// combo, the close and "N&ext".
#include "editor_test.h"

#include "stackhold/editors/classic_tree.h"

namespace folivar::test {
namespace {

using editors::EditorKind;
using editors::TreeNode;

// The description is padded with blanks to 30 characters and a longer one is left whole, so
// "Descriptive" gets 19 blanks after it. The expected node texts below pad in the same way, and an
// unpadded entry would not match them.
MarcAreaEntry area(const char* code, const char* tag, const char* description)
{
    MarcAreaEntry entry;
    entry.Area = QString::fromLatin1(code);
    entry.MARC = QString::fromLatin1(tag);
    entry.Description = QString::fromLatin1(description).leftJustified(30, QLatin1Char(' '));
    return entry;
}

TEST(ClassicTree, AnAreaOrTagListedAgainKeepsItsFirstNode)
{
    MarcAreaEntry unset;  // a row whose columns were Null
    unset.Area = QStringLiteral("9XX");
    unset.MARC = QStringLiteral("900");
    // Six entries give nine nodes besides the two roots' own pair removed: the second 2XX and the
    // second 700 add nothing. Tag 700 stays under A7XX, yet 7YY still gets an area node, since 701
    // hangs below it.
    const QList<TreeNode> nodes = editors::classicTreeNodes(
        {area("2XX", "200", "Descriptive"), area("2XX", "210", "Publication"), area("7XX", "700", "Responsibility"),
         area("7YY", "700", "Again"), area("7YY", "701", "Co-authors"), unset});
    const QString pad30 = QString(30, QLatin1Char(' '));
    const auto text = [](const char* code, const char* description) {
        return QString::fromLatin1(code) + QLatin1Char(' ') + QString::fromLatin1(description).leftJustified(30, QLatin1Char(' '));
    };
    // QList equality takes order into account, so the list also fixes that a parent stands before
    // its children. A key is one letter and the code, A for an area and M for a tag, and
    // nodeClicked is later given keys of this form. The last two entries expect 30 blanks where
    // the row had no description.
    const QList<TreeNode> expected{
        {QStringLiteral("IBRN"), QStringLiteral("Loaded BRNS"), {}, 3, 3},
        {QStringLiteral("IMARCAreas"), QStringLiteral("MARC Areas"), {}, 4, 4},
        {QStringLiteral("A2XX"), text("2XX", "Descriptive"), QStringLiteral("IMARCAreas"), 4, 5},
        {QStringLiteral("M200"), text("200", "Descriptive"), QStringLiteral("A2XX"), 4, 5},
        {QStringLiteral("M210"), text("210", "Publication"), QStringLiteral("A2XX"), 4, 5},
        {QStringLiteral("A7XX"), text("7XX", "Responsibility"), QStringLiteral("IMARCAreas"), 4, 5},
        {QStringLiteral("M700"), text("700", "Responsibility"), QStringLiteral("A7XX"), 4, 5},
        {QStringLiteral("A7YY"), text("7YY", "Again"), QStringLiteral("IMARCAreas"), 4, 5},
        {QStringLiteral("M701"), text("701", "Co-authors"), QStringLiteral("A7YY"), 4, 5},
        {QStringLiteral("A9XX"), QStringLiteral("9XX ") + pad30, QStringLiteral("IMARCAreas"), 4, 5},
        {QStringLiteral("M900"), QStringLiteral("900 ") + pad30, QStringLiteral("A9XX"), 4, 5},
    };
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(editors::loadedRecordNode(QStringLiteral("00000042")),
              (TreeNode{QStringLiteral("B00000042"), QStringLiteral("BRN 00000042"), QStringLiteral("IBRN"), 1, 2}));
}

class ClassicWindowCore : public EditorTest {
protected:
    const QString brn = QStringLiteral("00000042");
    const QString other = QStringLiteral("00000043");

    void SetUp() override
    {
        EditorTest::SetUp();
        addRecord(brn, QStringLiteral("The cat"),
                  {{"210", "c", "0", "Penguin"}, {"300", "a", "0", "A note"}, {"700", "a", "0", "Smith"}});
        addRecord(other, QStringLiteral("The dog"), {{"700", "a", "0", "Jones"}});
        LoadMARCTables();
    }
    QStringList shownTags(editors::EditorCore& core) { return column(core, "MARC"); }
    // The column name goes into the statement text because a bound parameter can stand for a value
    // only; the record number is bound. Pass a literal column name, never typed text.
    QString stored(const char* field, const QString& record)
    {
        return db::scalar(db, QStringLiteral("SELECT %1 FROM PUBS WHERE BRN = ?").arg(QString::fromLatin1(field)), {record})
            .toString();
    }
};

TEST_P(ClassicWindowCore, ANodeClickNarrowsTheRowsOfTheNumberBoxsRecord)
{
    struct Case {
        const char* key;
        QStringList tags;
    };
    // The cases share one editor and build on each other: IBRN leaves the rows alone, so it
    // expects the 300 that A3XX left behind. Moving or inserting a case before it changes what it
    // must expect. A2ZZ matches no area, yet shows 200 and 210 like A2XX.
    const Case cases[] = {
        {"A2XX", {"200", "210"}},  // the area's first character makes the pattern
        {"A2ZZ", {"200", "210"}},
        {"M700", {"700"}},
        {"IMARCAreas", {"200", "210", "300", "700"}},
        {"A3XX", {"300"}},
        {"IBRN", {"300"}},  // the rows stay as they are
    };
    auto editor = open(EditorKind::classic());
    editor->enter(brn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        editor->view.told.clear();
        editor->core.nodeClicked(QString::fromLatin1(c.key));
        EXPECT_EQ(shownTags(editor->core), c.tags);
        EXPECT_EQ(editor->view.told.mid(editor->view.told.size() - 2),
                  (QStringList{QStringLiteral("cell 0 CATValue"), QStringLiteral("focus grid")}));
        EXPECT_EQ(editor->core.headerBRN(), brn);
    }
    // The marker {old} is still stored after all six clicks, which shows that narrowing the rows
    // saves nothing.
    EXPECT_EQ(description(brn), (QStringList{QStringLiteral("{old}|<null>")}));
}

TEST_P(ClassicWindowCore, ANodeClickReadsTheRecordTypedWithoutEnterButAddsNoNode)
{
    auto editor = open(EditorKind::classic());
    editor->enter(brn);
    // The number is set without enterNumber, so 00000042 is still the loaded record when the node
    // is clicked. The click then reads 00000043 into rows, description and header, while the list
    // of loaded records does not grow.
    editor->core.setNumber(other);
    editor->core.nodeClicked(QStringLiteral("M700"));
    EXPECT_EQ(column(editor->core, "CATValue"), QStringList{QStringLiteral("Jones")});
    EXPECT_EQ(editor->view.description, QStringLiteral("{old}"));
    EXPECT_EQ(editor->core.headerBRN(), other);
    EXPECT_EQ(editor->core.loadedRecords(), QStringList{brn});

    editor->core.setNumber(QString());
    editor->core.nodeClicked(QStringLiteral("A7XX"));
    EXPECT_EQ(editor->core.grid().dataRowCount(), 0);
    EXPECT_EQ(editor->view.description, QString());
}

TEST_P(ClassicWindowCore, ALoadedRecordsNodeSavesItAndShowsItWhole)
{
    auto editor = open(EditorKind::classic());
    editor->enter(brn);
    editor->enter(other);
    // The record saved is the one clicked, not the one being left: 00000042 gets a new description
    // and 00000043 keeps {old}. The leading article of "The cat" is split off into the prefix
    // column, hence "cat. - Penguin |The".
    editor->core.nodeClicked(QStringLiteral("B") + brn);
    EXPECT_EQ(editor->view.number, brn);
    EXPECT_EQ(shownTags(editor->core), (QStringList{QStringLiteral("200"), QStringLiteral("210"), QStringLiteral("300"),
                                                    QStringLiteral("700")}));
    EXPECT_EQ(description(brn), (QStringList{QStringLiteral("cat. - Penguin |The")}));
    EXPECT_EQ(description(other), (QStringList{QStringLiteral("{old}|<null>")}));
    EXPECT_EQ(editor->core.headerBRN(), brn);
}

TEST_P(ClassicWindowCore, TheTypeIsStoredOnAPickAndOnCloseWithoutSavingTheRecord)
{
    auto editor = open(EditorKind::classic());
    editor->enter(brn);
    editor->core.typePicked(QStringLiteral("03"));
    EXPECT_EQ(stored("PubType", brn), QStringLiteral("03"));

    // Starting from the core's present header changes the type alone. setHeader is followed by
    // storeHeaderOnClose before the database is read; the ISBD must still be {old}, as closing
    // stores the header without the save steps.
    editors::HeaderValues pending = editor->core.header();
    pending.pubType = QStringLiteral("02");
    editor->core.setHeader(pending);
    editor->core.storeHeaderOnClose();
    EXPECT_EQ(stored("PubType", brn), QStringLiteral("02"));
    EXPECT_EQ(stored("ISBD", brn), QStringLiteral("{old}"));
    EXPECT_TRUE(responder.messageTexts().isEmpty());

    auto fresh = open(EditorKind::classic());
    fresh->core.storeHeaderOnClose();  // no record: nothing to store
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(ClassicWindowCore, NextEmptiesTheNumberBoxAndKeepsTheRecordUnsaved)
{
    auto editor = open(EditorKind::classic());
    editor->enter(brn);
    editor->view.told.clear();
    editor->core.next();
    // "number " with nothing after the blank is the view being told an empty number. The number
    // box and the shown record are separate state: the box empties while the four rows (200, 210,
    // 300, 700) and shownBRN stay.
    EXPECT_EQ(editor->view.told, (QStringList{QStringLiteral("number "), QStringLiteral("focus number")}));
    EXPECT_EQ(editor->core.number(), QString());
    EXPECT_EQ(editor->core.grid().dataRowCount(), 4);
    EXPECT_EQ(editor->core.shownBRN(), brn);
    EXPECT_EQ(stored("ISBD", brn), QStringLiteral("{old}"));
}

FOLIVAR_BOTH_ENGINES(ClassicWindowCore);

} // namespace
} // namespace folivar::test

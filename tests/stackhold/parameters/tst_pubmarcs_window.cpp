/*
 * Exercises the window for MARC templates: its filter menu, sorting, editing, deletion, and the
 * button that generates a default template. The fixture gives type 05 three known rows before the
 * window opens, so tests can compare exact contents while the other types keep their seeded rows.
 * Tests act through the menu actions, the button and the grid model, then compare what the grid
 * shows with what PUBMARCS stores. The chosen type is state inside the window: it decides the type
 * of added rows and of a generated template, and it outlives Select All.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "stackhold/parameters/pubmarcs_window.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <memory>

using namespace folivar;

namespace {

// Type 05 starts with a template of two known subfields and 999 z, a tag
// that MARC does not know; type 01 keeps its seeded template.
class Templates : public test::ParameterWindowTest {
protected:
    std::unique_ptr<parameters::MaintPubMARCS> window;

    void SetUp() override
    {
        ParameterWindowTest::SetUp();
        // The seeded rows go first, and all of this happens before the window is built, so its
        // opening view already holds the three rows.
        db::execute(db, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = '05'"));
        db::execute(db, QStringLiteral("INSERT INTO PUBMARCS (PubType, MARC, Item, DefaultValue, Compulsory) VALUES "
                                       "('05', '200', 'a', 'Untitled', true), ('05', '210', 'c', 'Anon', false), "
                                       "('05', '999', 'z', NULL, false)"));
        window = std::make_unique<parameters::MaintPubMARCS>();
        // Shown at once because the tests send mouse and key events to its widgets.
        window->show();
    }

    EditableGridModel& model() { return window->model(); }
    QStringList shown(int column) { return test::shownColumn(*window, column); }
    // Lists the distinct types in the order of their first rows. One entry means that a type
    // filter is in force, several mean that it is not.
    QStringList typesShown()
    {
        QStringList types;
        for (int row = 0; row < model().dataRowCount(); ++row)
            types << model().value(row, QStringLiteral("PubType")).toString();
        types.removeDuplicates();
        return types;
    }
    // Goes by the code stored with the menu entry, not by its caption. A code without an entry
    // triggers nothing, so the view stays as it was.
    void choose(const char* code)
    {
        for (QAction* entry : window->findChild<QMenu*>(QStringLiteral("mnuPubs"))->actions())
            if (entry->data().toString() == QLatin1String(code))
                entry->trigger();
    }
    void selectAll() { window->findChild<QAction*>(QStringLiteral("mnuItem2(0)"))->trigger(); }
    void generate() { QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("SSCommand2(0)")), Qt::LeftButton); }
    // Finds the first match in the current view whatever its type, so in an unfiltered view 200 a
    // may belong to another type. 999 z is unique to type 05. A negative result means that the row
    // is not shown.
    int rowOf(const char* marc, const char* item)
    {
        return model().findFirst({{QStringLiteral("MARC"), QString::fromLatin1(marc)}, {QStringLiteral("Item"), QString::fromLatin1(item)}});
    }
    // The condition is pasted into the statement as it stands, so it has to be valid SQL. Rows
    // read like "05|200|a|Untitled|Yes".
    QStringList stored(const QString& condition)
    {
        QStringList rows;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT PubType, MARC, Item, DefaultValue, Compulsory FROM PUBMARCS "
                                                               "WHERE ") + condition + QStringLiteral(" ORDER BY PubType, MARC, Item")))
            rows << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                r.isNull(3) ? QStringLiteral("<null>") : r.value(3).toString(),
                                r.value(4).toBool() ? QStringLiteral("Yes") : QStringLiteral("No")}
                        .join(QLatin1Char('|'));
        return rows;
    }
};

} // namespace

TEST_P(Templates, ShowsEveryRowWithItsLabelsAndTheFilterMenu)
{
    const QStringList captions{QStringLiteral("Pub Type"), QStringLiteral("MARC"), QStringLiteral("Item"),
                               QStringLiteral("Description"), QStringLiteral("Default"), QStringLiteral("Compulsory")};
    // Column 0 comes before the captioned ones, hence the shift by one: "Pub Type" is column 1 and
    // "Compulsory" is column 6.
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(model().headerData(i + 1, Qt::Horizontal).toString(), captions.at(i));
    EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\PubMarcs.rpt"));
    // The opening view must list every stored row, including 999 z, whose tag has no description
    // to show.
    EXPECT_EQ(model().dataRowCount(), db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBMARCS")).toInt());
    const int unknown = rowOf("999", "z");
    ASSERT_GE(unknown, 0);
    EXPECT_EQ(model().value(unknown, QStringLiteral("TypeDescription")).toString(), QStringLiteral("Printed music"));
    EXPECT_EQ(model().value(unknown, QStringLiteral("MarcDescription")).toString(), QString());
    EXPECT_FALSE(model().value(rowOf("210", "c"), QStringLiteral("MarcDescription")).toString().isEmpty());

    QMenu* types = window->findChild<QMenu*>(QStringLiteral("mnuPubs"));
    ASSERT_NE(types, nullptr);
    // The menu offers one entry for each publication type, whether or not it has templates.
    EXPECT_EQ(types->actions().size(), db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPEPUBS")).toInt());
    EXPECT_EQ(types->actions().first()->text(), QStringLiteral("Books"));
    EXPECT_EQ(window->popupMenu()->title(), QStringLiteral("Filter"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(Templates, AnUnknownTagLeavesTheSelectAllAndSortedViews)
{
    selectAll();
    // 999 z was visible when the window opened and goes with Select All, while known tags such as
    // 200 a stay.
    EXPECT_LT(rowOf("999", "z"), 0);
    EXPECT_GE(rowOf("200", "a"), 0);
    EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("mnuItem2(0)"))->isEnabled());
    for (int column = 1; column <= 6; ++column) {
        window->sortByColumn(column);
        EXPECT_LT(rowOf("999", "z"), 0) << column;
        // More than one type shows that sorting has not brought in a type filter; the missing row
        // is due to its tag alone.
        EXPECT_GT(typesShown().size(), 1) << column;
    }
}

TEST_P(Templates, OneTypesViewAddsRowsOfThatType)
{
    choose("05");
    EXPECT_EQ(typesShown(), QStringList{QStringLiteral("05")});
    EXPECT_EQ(model().rowCount(), model().dataRowCount() + 1);  // the row for adding
    const int added = model().dataRowCount();
    // Tag and item are entered one after the other, and the row is in the table once the item is
    // set. Its type is never typed: it comes from the filter.
    model().setData(model().index(added, 2), QStringLiteral("999"));
    responder.clear();
    EXPECT_TRUE(model().setData(model().index(added, 3), QStringLiteral("a")));
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.messageTexts().join(u'\n').toStdString();
    // The default value of a row added by hand is a single blank, not null; a generated row has
    // null there instead.
    EXPECT_EQ(stored(QStringLiteral("MARC = '999' AND Item = 'a'")), QStringList{QStringLiteral("05|999|a| |No")});

    // An edited row keeps its type, also with another type chosen.
    choose("01");
    selectAll();
    // Looks for type and tag together, since other types can have a 200 row in this view.
    const int untitled = model().findFirst({{QStringLiteral("PubType"), QStringLiteral("05")}, {QStringLiteral("MARC"), QStringLiteral("200")}});
    ASSERT_GE(untitled, 0);
    EXPECT_TRUE(model().setData(model().index(untitled, 5), QStringLiteral("Nameless")));
    EXPECT_EQ(stored(QStringLiteral("MARC = '200' AND PubType = '05'")), QStringList{QStringLiteral("05|200|a|Nameless|Yes")});
    // With all types shown there is no row for adding, so the two counts are equal; with one type
    // chosen they differed by one.
    EXPECT_EQ(model().rowCount(), model().dataRowCount());
}

TEST_P(Templates, CompulsoryTakesTheFirstLetter)
{
    choose("05");
    const int row = rowOf("210", "c");
    EXPECT_TRUE(model().setData(model().index(row, 6), QStringLiteral("yes")));
    EXPECT_EQ(stored(QStringLiteral("PubType = '05' AND MARC = '210'")), QStringList{QStringLiteral("05|210|c|Anon|Yes")});
    // "yes" is taken by its y, but m is neither answer, so the edit is refused and both the cell
    // and the table keep Yes.
    EXPECT_FALSE(model().setData(model().index(row, 6), QStringLiteral("maybe")));
    EXPECT_EQ(model().data(model().index(row, 6)).toString(), QStringLiteral("Yes"));
    EXPECT_EQ(stored(QStringLiteral("PubType = '05' AND MARC = '210'")), QStringList{QStringLiteral("05|210|c|Anon|Yes")});
}

TEST_P(Templates, SortingKeepsTheFilterUntilSelectAll)
{
    choose("05");
    window->sortByColumn(5);
    EXPECT_EQ(typesShown(), QStringList{QStringLiteral("05")});
    // Ascending by default value, Anon comes before Untitled. The third row of type 05, 999 z, is
    // absent because its tag is unknown.
    EXPECT_EQ(shown(5), (QStringList{QStringLiteral("Anon"), QStringLiteral("Untitled")}));

    selectAll();
    window->sortByColumn(2);
    EXPECT_GT(typesShown().size(), 1);
    // The template is emptied so that the count below is that of a full default template.
    db::execute(db, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = '05'"));
    responder.answer(dialogs::Answer::Ok);
    generate();
    // All types are on view again, yet the question names 05: Select All lifts the filter but does
    // not forget the chosen type.
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Generate a default template for Publication type 05"));
    // These are the 18 default subfields; 999 z was deleted with the rest and is not one of them.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBMARCS WHERE PubType = '05'")).toInt(), 18);
}

TEST_P(Templates, GenerateWantsATypeThenAddsTheDefaultTemplateOnce)
{
    // No type has been chosen since the window opened, so the button can only ask for one.
    generate();
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Please select a publication type using the filter button"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Information);

    choose("05");
    responder.clear();
    responder.answer(dialogs::Answer::Cancel);
    generate();
    const dialogs::Message asked = responder.lastMessage();
    EXPECT_EQ(asked.text, QStringLiteral("Generate a default template for Publication type 05"));
    EXPECT_EQ(asked.buttons, dialogs::Buttons::OkCancel);
    EXPECT_EQ(asked.icon, dialogs::Icon::None);
    EXPECT_EQ(dialogs::defaultAnswer(asked), dialogs::Answer::Cancel);  // Enter adds nothing
    EXPECT_EQ(stored(QStringLiteral("PubType = '05'")).size(), 3);

    responder.answer(dialogs::Answer::Ok);
    generate();
    // In the order of the stored rows, by tag and then item. Type 05 already has 200 a, 210 c and
    // 999 z, so 16 rows are added to reach 19.
    const QStringList pairs{"010a", "101a", "200a", "200f", "200g", "205a", "210a", "210c", "210d",
                            "215a", "215e", "225a", "225v", "300a", "600a", "676b", "700a", "700b", "999z"};
    QStringList rows = stored(QStringLiteral("PubType = '05'"));
    QStringList found;
    for (const QString& row : rows)
        found << row.section(u'|', 1, 1) + row.section(u'|', 2, 2);
    EXPECT_EQ(found, pairs);
    // The rows the template had keep their values; the new ones have none.
    EXPECT_TRUE(rows.contains(QStringLiteral("05|200|a|Untitled|Yes")));
    EXPECT_TRUE(rows.contains(QStringLiteral("05|700|b|<null>|No")));
    // The grid has to show the new rows without a further choice, and in the view of one type it
    // keeps 999 z.
    EXPECT_EQ(shown(2).size(), 19);

    // A further press must neither double a row nor change one. Three presses since the responder
    // was cleared account for the three messages.
    generate();
    EXPECT_EQ(stored(QStringLiteral("PubType = '05'")), rows);
    EXPECT_EQ(responder.messageTexts().size(), 3);
}

TEST_P(Templates, TheDeleteKeyRemovesARowWithoutAQuestion)
{
    choose("05");
    const int row = rowOf("210", "c");
    window->grid()->setFocus();
    window->grid()->setCurrentIndex(model().index(row, 2));
    // The key goes to the grid itself, with the current cell on the row to remove. Unlike a
    // publication type, a template row is deleted without confirmation.
    QTest::keyClick(window->grid(), Qt::Key_Delete);
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("PubType = '05'")).size(), 2);
    EXPECT_LT(rowOf("210", "c"), 0);
}

TEST_P(Templates, ARefusedSelectAllIsToldInItsOwnWords)
{
    // With the table renamed, the query behind Select All fails although PUBMARCS itself is
    // untouched.
    db::execute(db, QStringLiteral("ALTER TABLE MARC RENAME TO MARC_AWAY"));
    selectAll();
    const dialogs::Message told = responder.lastMessage();
    // The beginning is matched character for character, line break included; what follows it is
    // left open because the two engines may word the failure differently.
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("There was an error acessing the database\r\n"))) << told.text.toStdString();
    EXPECT_EQ(told.icon, dialogs::Icon::Critical);
    EXPECT_EQ(responder.messages().size(), 1);
    // The table gets its name back so that nothing run afterwards on this database finds it
    // missing.
    db::execute(db, QStringLiteral("ALTER TABLE MARC_AWAY RENAME TO MARC"));
}

FOLIVAR_BOTH_ENGINES(Templates);

/*
 * Drives the publication types window through its grid, icon tree and update button, then checks
 * the dialogs it raised and the rows it left in the database. The fixture opens one window per
 * test after the base set-up has prepared the database, and the tests reach the window's model
 * through a borrowed pointer. Helpers add records and catalogue rows, make a type's row current
 * and press the button. Answers to dialogs are queued on the responder before the action that
 * raises them, because the action runs to its end within the call.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "search/engine/publication_icons.h"
#include "stackhold/parameters/publication_types_window.h"
#include "support/refuse_statements.h"

#include <QPushButton>
#include <QTreeWidget>

#include <memory>

using namespace folivar;
using dialogs::Answer;

namespace {

// The GMD update and the GMD removal both end with this text, so the two tests share it.
const QString ClosingText = QStringLiteral("Complete.  Run Update BRNs in the Maintenance menu");

// The six publication types of a new library (01 Books, 02 Serials, …), each
// with its templates; records added by the tests.
class PublicationTypes : public test::ParameterWindowTest {
protected:
    std::unique_ptr<parameters::MaintPublications> window;
    // Borrowed from the window, which owns the model; it must not be used once the window is gone.
    EditableGridModel* grid = nullptr;

    void SetUp() override
    {
        // The base set-up has to come first: the window is built on the database that the base
        // class provides.
        ParameterWindowTest::SetUp();
        window = std::make_unique<parameters::MaintPublications>();
        grid = &window->model();
    }

    void addRecord(const QString& brn, const QString& type)
    {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, ?)"), {brn, type});
    }
    // ItemLevel is fixed at '0', which is why the expected values of gmdOf carry "/0" after the
    // occurrence.
    void addCat(const QString& brn, const QString& marc, const QString& item, const QString& seg, const QString& value)
    {
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES (?, ?, ?, ?, '0', ?)"),
                    {brn, marc, item, seg, value});
    }
    // The record's 204 subfield a rows as "occurrence=value", by occurrence.
    QStringList gmdOf(const QString& brn)
    {
        // An entry holds Seg, ItemLevel and CATValue: Seg 1 at level 0 with the value older gives
        // "1/0=older". Showing the level lets a test notice a row written at the wrong one.
        QStringList found;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT Seg, ItemLevel, CATValue FROM CAT WHERE BRN = ? "
                                                               "AND MARC = '204' AND Item = 'a' ORDER BY Seg"),
                                            {brn}))
            found.append(QStringLiteral("%1/%2=%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()));
        return found;
    }
    // Reads the first value of the result as a number, so it serves for an Icon column as well as
    // for count(*). A null or non-numeric value comes back as 0.
    int count(const QString& sql, const QVariantList& values = {}) { return db::scalar(db, sql, values).toInt(); }
    // Makes the type's row current, as a click on its "Type" cell does.
    int makeCurrent(const QString& type)
    {
        // The row is looked up again on each call because edits, deletions and refreshes can move
        // it. A code that is not in the grid gives -1.
        const int row = grid->findFirst({{QStringLiteral("PubType"), type}});
        window->grid()->setCurrentIndex(grid->index(row, 1));
        return row;
    }
    void setGmdDescription(const QString& type, const QString& description)
    {
        // Column 4 holds the GMD description. Looking up the row also makes it current, so the
        // button pressed afterwards works on the type that was just edited.
        grid->setData(grid->index(makeCurrent(type), 4), description);
    }
    // click() does not return until the handler has finished, dialogs included, so a test queues
    // its answers first and can check the database straight after.
    void clickUpdate() { window->findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click(); }
};

} // namespace

TEST_P(PublicationTypes, ADoubleClickedPictureBecomesTheTypesIcon)
{
    window->show();
    // The clicks below are aimed at item positions, which are dependable only once the window has
    // been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidget* tree = window->iconTree();
    ASSERT_EQ(tree->topLevelItemCount(), 92);
    // The first, ninth and last pictures stand for the list. Numbering starts at 1 while tree
    // indexes start at 0, so index 8 is labelled " 9", with a leading blank, and carries "ICON 9".
    for (int i : {0, 8, 91}) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        EXPECT_EQ(node->text(0), QStringLiteral(" %1").arg(i + 1));
        EXPECT_EQ(node->data(0, Qt::UserRole).toString(), QStringLiteral("ICON %1").arg(i + 1));
        EXPECT_FALSE(node->icon(0).isNull()) << i;
    }
    const int row = makeCurrent(QStringLiteral("02"));
    // Leaves the current cell in column 3 on purpose. The later check for column 1 proves
    // something only if the cell was elsewhere before the double click.
    window->grid()->setCurrentIndex(grid->index(row, 3));
    QTreeWidgetItem* nine = tree->topLevelItem(8);
    tree->scrollToItem(nine);
    const QPoint onNine = tree->visualItemRect(nine).center();
    // The item is scrolled into view first, since a click outside the viewport would miss it. The
    // events go to the viewport, which is the widget that receives mouse input in an item view.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onNine);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, onNine);
    EXPECT_EQ(count(QStringLiteral("SELECT Icon FROM TYPEPUBS WHERE PubType = '02'")), 9);
    // Reads the choice back through the search side too, so the number the window stores and the
    // picture the search shows cannot drift apart.
    EXPECT_EQ(search::PublicationIcons(db).pictureOf(QStringLiteral("02")), 9);
    EXPECT_EQ(window->grid()->currentIndex().column(), 1);  // back to "Type"
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(PublicationTypes, TheGmdUpdateWritesTheDescriptionIntoEveryRecordOfTheType)
{
    addRecord(QStringLiteral("B1"), QStringLiteral("02"));  // one row, no 204
    addCat(QStringLiteral("B1"), QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Title"));
    addRecord(QStringLiteral("B2"), QStringLiteral("02"));  // 204 a twice
    addCat(QStringLiteral("B2"), QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Title"));
    addCat(QStringLiteral("B2"), QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("old"));
    addCat(QStringLiteral("B2"), QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("older"));
    addRecord(QStringLiteral("B3"), QStringLiteral("02"));  // no rows at all
    addRecord(QStringLiteral("B4"), QStringLiteral("01"));  // another type
    addCat(QStringLiteral("B4"), QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Text"));
    // The apostrophe is deliberate: it would end a quoted SQL literal early if the description
    // were pasted into the statement text.
    setGmdDescription(QStringLiteral("02"), QStringLiteral("Children's"));

    // Cancel changes nothing.
    responder.clear();
    responder.answer(Answer::Cancel);
    clickUpdate();
    // An assertion rather than an expectation, because the checks that follow read the last
    // message and need one to exist.
    ASSERT_EQ(responder.messages().size(), 1);
    const dialogs::Message question = responder.lastMessage();
    EXPECT_EQ(question.text, QStringLiteral("Update all \r02 / Serials\rGMD details to \rChildren's"));
    EXPECT_EQ(question.title, QStringLiteral("Update the GMD Description "));
    EXPECT_EQ(question.buttons, dialogs::Buttons::OkCancel);
    // With Cancel as the default, pressing Enter by habit leaves the catalogue as it was.
    EXPECT_EQ(question.defaultButton, Answer::Cancel);
    EXPECT_EQ(question.icon, dialogs::Icon::Question);
    EXPECT_TRUE(gmdOf(QStringLiteral("B1")).isEmpty());

    responder.clear();
    // One answer for each dialog in turn: the question, the "Updating" notice and the closing
    // text.
    responder.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    clickUpdate();
    ASSERT_EQ(responder.messages().size(), 3);
    EXPECT_EQ(responder.messages().at(1).text, QStringLiteral("Updating"));
    EXPECT_EQ(responder.messages().at(1).buttons, dialogs::Buttons::Ok);
    EXPECT_EQ(responder.messages().at(2).text, ClosingText);
    EXPECT_EQ(responder.messages().at(2).icon, dialogs::Icon::Information);
    // B1 had no 204, so it gains one at occurrence 0. B2 has both of its occurrences overwritten,
    // not just the first. B3 has no catalogue rows and gets none, and B4 belongs to type 01 and
    // keeps its text.
    EXPECT_EQ(gmdOf(QStringLiteral("B1")), QStringList{QStringLiteral("0/0=Children's")});
    EXPECT_EQ(gmdOf(QStringLiteral("B2")), (QStringList{QStringLiteral("0/0=Children's"), QStringLiteral("1/0=Children's")}));
    EXPECT_TRUE(gmdOf(QStringLiteral("B3")).isEmpty());
    EXPECT_EQ(gmdOf(QStringLiteral("B4")), QStringList{QStringLiteral("0/0=Text")});
}

TEST_P(PublicationTypes, AFailedGmdUpdateLeavesNoPlaceholderBehind)
{
    addRecord(QStringLiteral("B1"), QStringLiteral("02"));
    addCat(QStringLiteral("B1"), QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Title"));
    setGmdDescription(QStringLiteral("02"), QStringLiteral("Serial"));
    // Inserts into CAT still work here and updates fail, so the command can break off after it has
    // added a row for B1, which has no 204 of its own.
    test::refuseStatements(db, test::Statement::Update, QStringLiteral("CAT"));
    responder.clear();
    responder.answer(Answer::Ok).answer(Answer::Ok);
    clickUpdate();
    test::allowStatements(db, test::Statement::Update, QStringLiteral("CAT"));
    ASSERT_EQ(responder.messages().size(), 3);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database ")));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT WHERE CATValue = 'GMD'")), 0);
    // The one row left is the 200 title. A 204 row that survived under any value would make this
    // 2, even if the check for 'GMD' passed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CAT")), 1);
}

TEST_P(PublicationTypes, ABlankGmdDescriptionRemovesTheTypesDesignation)
{
    addRecord(QStringLiteral("B1"), QStringLiteral("02"));
    addCat(QStringLiteral("B1"), QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Serial"));
    addCat(QStringLiteral("B1"), QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("Serial"));
    addRecord(QStringLiteral("B4"), QStringLiteral("01"));
    addCat(QStringLiteral("B4"), QStringLiteral("204"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Text"));
    // A null string stands for an emptied cell and turns the same button from updating to
    // removing.
    setGmdDescription(QStringLiteral("02"), QString());

    // Cancel must run first: it has to leave both 204 rows in place so that the Ok pass has
    // something to remove.
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        responder.clear();
        responder.answer(answer).answer(Answer::Ok).answer(Answer::Ok);
        clickUpdate();
        const dialogs::Message warning = responder.messages().first();
        EXPECT_EQ(warning.text, QStringLiteral("GMD Description Blank"));
        EXPECT_EQ(warning.title, QStringLiteral("Remove the GMD Description"));
        EXPECT_EQ(warning.buttons, dialogs::Buttons::OkCancel);
        EXPECT_EQ(warning.defaultButton, Answer::Cancel);
        EXPECT_EQ(warning.icon, dialogs::Icon::Exclamation);
        if (answer == Answer::Cancel) {
            // The size is checked on the Cancel pass alone, where the warning must be the only
            // dialog. The messages of the Ok pass are compared after the loop.
            EXPECT_EQ(responder.messages().size(), 1);
            EXPECT_EQ(gmdOf(QStringLiteral("B1")).size(), 2);
        }
    }
    // The responder is cleared at the start of each pass, so these three texts belong to the Ok
    // pass.
    EXPECT_EQ(responder.messageTexts(), (QStringList{QStringLiteral("GMD Description Blank"), QStringLiteral("Removing"), ClosingText}));
    EXPECT_TRUE(gmdOf(QStringLiteral("B1")).isEmpty());
    EXPECT_EQ(gmdOf(QStringLiteral("B4")), QStringList{QStringLiteral("0/0=Text")});

    // The row for a new type has no code: nothing is asked.
    responder.clear();
    // Data rows are numbered from 0, so the index equal to their count is the empty row kept for
    // adding a type.
    window->grid()->setCurrentIndex(grid->index(grid->dataRowCount(), 1));
    clickUpdate();
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(PublicationTypes, ATypeInUseIsKeptAndAnUnusedOneGoesWithItsPrivileges)
{
    // Twelve records give the message a number to show, and its wording takes the type's
    // description, Serials, rather than the code 02.
    for (int i = 0; i < 12; ++i)
        addRecord(QStringLiteral("S%1").arg(i), QStringLiteral("02"));
    responder.clear();
    EXPECT_FALSE(grid->deleteRow(makeCurrent(QStringLiteral("02"))));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("You still have 12 Serials in the database")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE PubType = '02'")), 1);

    // Two privileges name type 05 and one names 01. After the deletion the total must be 1, which
    // shows that the other type's privilege was left alone.
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType) VALUES ('A', '05'), ('J', '05'), ('A', '01')"));
    db::execute(db, QStringLiteral("INSERT INTO BUDGETS (PubType, Locn) VALUES ('05', 'MAIN')"));
    // The number is read from the seeded data and put into the expected message, so a change to
    // the default templates does not break this test.
    const int templates = count(QStringLiteral("SELECT count(*) FROM PUBMARCS WHERE PubType = '05'"));
    ASSERT_GT(templates, 0);

    // Its budget and templates name it: the type is kept until they go.
    responder.clear();
    // No answer is queued: a type that is still named elsewhere is refused outright, before any
    // question about deleting it.
    EXPECT_FALSE(grid->deleteRow(makeCurrent(QStringLiteral("05"))));
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("The publication type 05 is used by 1 budget and %1 templates and cannot be "
                                         "deleted.")
                              .arg(templates)});
    // Both kinds of reference have to go, since either one would stop the deletion before the
    // question that the next part is about.
    db::execute(db, QStringLiteral("DELETE FROM BUDGETS WHERE PubType = '05'"));
    db::execute(db, QStringLiteral("DELETE FROM PUBMARCS WHERE PubType = '05'"));

    // No, then a failure of the type's own delete: both keep everything.
    test::refuseStatements(db, test::Statement::Delete, QStringLiteral("TYPEPUBS"));
    // Both passes must keep the two privileges. In the Yes pass the type's own delete is refused,
    // so privileges already removed would have to come back: the two deletions stand or fall
    // together.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        responder.clear();
        responder.answer(answer);
        EXPECT_FALSE(grid->deleteRow(makeCurrent(QStringLiteral("05"))));
        EXPECT_EQ(responder.messages().first().text, QStringLiteral("Are you sure you want to delete this Publication type "));
        EXPECT_EQ(responder.messages().first().buttons, dialogs::Buttons::YesNo);
        EXPECT_EQ(responder.messages().first().icon, dialogs::Icon::None);
        EXPECT_EQ(responder.messages().first().defaultButton, Answer::No);  // Enter keeps the type
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS WHERE PubType = '05'")), 2);
    }
    // This is the last message of the Yes pass, the database error that follows the confirmation.
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    test::allowStatements(db, test::Statement::Delete, QStringLiteral("TYPEPUBS"));

    responder.clear();
    responder.answer(Answer::Yes);
    EXPECT_TRUE(grid->deleteRow(makeCurrent(QStringLiteral("05"))));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE PubType = '05'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS WHERE PubType = '05'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PRIVS")), 1);
    // The row must leave the grid as well as the table; -1 means that no row matches.
    EXPECT_EQ(grid->findFirst({{QStringLiteral("PubType"), QStringLiteral("05")}}), -1);
}

TEST_P(PublicationTypes, OnlyTheCodeOfAnUnusedTypeMayChange)
{
    // Every type of a new library has templates.
    const int serials = makeCurrent(QStringLiteral("02"));
    responder.clear();
    // Column 1 holds the code. Type 02 has no records in this test, so its templates alone are
    // enough to count as use.
    grid->setData(grid->index(serials, 1), QStringLiteral("SE"));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("You cannot change the code of a publication type that is in use")});
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);
    // The refused edit must not linger in the cell, or the grid would show a code that the table
    // does not have.
    EXPECT_EQ(grid->value(serials, QStringLiteral("PubType")).toString(), QStringLiteral("02"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE PubType = '02'")), 1);

    db::execute(db, QStringLiteral("INSERT INTO TYPEPUBS (PubType, Description) VALUES ('ZZ', 'Toys')"));
    // The row was inserted behind the window's back, so the grid knows nothing of it until it is
    // refreshed. ZZ has no templates or records, which leaves its code free to change.
    ASSERT_TRUE(window->refresh());
    const int toys = makeCurrent(QStringLiteral("ZZ"));
    responder.clear();
    EXPECT_TRUE(grid->setData(grid->index(toys, 1), QStringLiteral("TOY")));
    EXPECT_TRUE(responder.messages().isEmpty());
    // The description has to follow the new code, which shows that the row was renamed and not
    // replaced by an empty one.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Description FROM TYPEPUBS WHERE PubType = 'TOY'")).toString(),
              QStringLiteral("Toys"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TYPEPUBS WHERE PubType = 'ZZ'")), 0);
}

// A TEST_P body runs only for the parameters that an instantiation supplies, so a new fixture in
// this style needs such a line too.
FOLIVAR_BOTH_ENGINES(PublicationTypes);

/*
 * Checks a combo box that shows a description while it holds a code, bound by a widget mapper to
 * the location column of an editable model. The mapper moves through five copies; at each the test
 * reads the text and code shown, submits, and compares the row in the database with what the model
 * holds. Last, another entry is chosen and its code must reach the database. The fixture takes its
 * database engine from the test parameter.
 */
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/code_combo_box.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDataWidgetMapper>

using namespace folivar;
using folivar::test::TestDatabase;

namespace {

class CodeCombo : public ::testing::TestWithParam<db::Engine> {
protected:
    // Must stay ahead of db, which is a reference taken from this object when the fixture is
    // built.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;
};

} // namespace

// Copies at their locations, shown through a mapper: the list shows the
// location's name and the copy keeps its code.
TEST_P(CodeCombo, ShowsDescriptionsAndHoldsTheCodeOfTheRow)
{
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Main library'), "
                                   "('ANNEX', 'Annex'), ('STORE', NULL), ('OLD', 'Closed branch')"));
    // Each copy is one case: an exact code, a code in another case, a code no location has, no
    // code at all, and a location without a name.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, Locn) VALUES ('1', 'MAIN'), ('2', 'annex'), ('3', 'GONE'), "
                                   "('4', NULL), ('5', 'STORE')"));
    EditableGridModel copies(db);
    copies.setColumns({{QStringLiteral("AccNo"), QStringLiteral("Accession"), QStringLiteral("STOCK")},
                       {QStringLiteral("Locn"), QStringLiteral("Location"), QStringLiteral("STOCK")}});
    copies.setTables({{QStringLiteral("STOCK"), {QStringLiteral("AccNo")}}});
    // The cases below address copies by row number, so the order matters: row 0 is copy 1, row 4
    // is copy 5.
    copies.setStatement(QStringLiteral("SELECT AccNo, Locn FROM STOCK ORDER BY AccNo"));
    copies.select();

    CodeComboBox list;
    // The closed branch is left out through the bound parameter, so the list offers ANNEX, MAIN
    // and STORE.
    list.fill(db, QStringLiteral("SELECT Locn, Name FROM LOCATIONS WHERE Locn <> ? ORDER BY Locn"), {QStringLiteral("OLD")});
    QDataWidgetMapper mapper;
    mapper.setModel(&copies);
    // Section 1 is the second column of the statement, Locn.
    mapper.addMapping(&list, 1);

    // Copy 2 shows the difference between stored and listed codes: the row holds "annex", the list
    // finds its entry ANNEX, shows "Annex" and reports the code as the list spells it.
    const struct {
        int row;
        const char* shown;
        QVariant code;
    } cases[] = {
        {0, "Main library", QStringLiteral("MAIN")},
        {1, "Annex", QStringLiteral("ANNEX")},  // codes compare as the database compares them
        {2, "GONE", QStringLiteral("GONE")},    // a code the list lacks is kept
        {3, "", QVariant()},
        {4, "STORE", QStringLiteral("STORE")},  // no description: the code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        mapper.setCurrentIndex(c.row);
        EXPECT_EQ(list.currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(list.code(), c.code);
        EXPECT_TRUE(mapper.submit());
        // Submitting with nothing chosen must leave model and database in agreement. Both sides go
        // through toString, so the Null of copy 4 compares as an empty text.
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Locn FROM STOCK WHERE AccNo = ?"), {copies.value(c.row, QStringLiteral("AccNo"))}).toString(),
                  copies.storedValue(c.row, QStringLiteral("Locn")).toString());
    }

    // Choosing another entry stores its code.
    mapper.setCurrentIndex(0);
    // The entry is looked up by its description, so the test does not depend on its place in the
    // list.
    list.setCurrentIndex(list.findText(QStringLiteral("Annex")));
    EXPECT_TRUE(mapper.submit());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Locn FROM STOCK WHERE AccNo = '1'")).toString(), QStringLiteral("ANNEX"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

// A TEST_P runs only once it is instantiated with parameters; GetParam() in the fixture reads the
// engine from there.
FOLIVAR_BOTH_ENGINES(CodeCombo);

// AddTable, AddIndex, AddField and the copy of a table's columns, in each
// engine: the columns they make are those of a new library's schema, and
// whatever exists already is passed over without ending the transaction.

#include "schema_shape.h"

#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "stackhold/startup/schema_helpers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using namespace folivar::startup;
using db::ColumnType;
using folivar::test::TestDatabase;

namespace {

// Calls the schema helpers on a test database of the engine given as parameter, then reads the
// structure back through readSchemaShape and checks the normalised definitions found there, not
// the SQL that made them. GoogleTest builds a new fixture object for each test, so a test may drop
// or alter tables without restoring them. The database comes first, db refers into it, and the
// responder collects the messages the helpers show. The last test stands outside the fixture
// because it concerns PostgreSQL only.
class SchemaHelpers : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // Members are initialised in the order they are declared, so this reference has to stay below
    // fixture.
    const db::Database& db = fixture.db();
    dialogs::ScriptedResponder responder;
};

// A column made by the helpers, and a column of the same kind in a new
// library's schema.
struct ColumnCase {
    // A plain int, as AddField takes it, which is also how a later test can pass a code that is no
    // known type.
    int typeCode;
    int size;
    Nulls nulls;
    const char* table;
    const char* column;
};

// The expected definitions are not written out here: each scratch column is compared with a column
// of the same database, so one table of cases serves both engines.
TEST_P(SchemaHelpers, ColumnsTakeTheDefinitionsOfANewLibrarysSchema)
{
    // Case i becomes column Ci of SCRATCH, C0 to C9. Text occurs three times: with a width, with
    // size 0, which must come out like STOCK.Shelf, and with Nulls refused.
    const ColumnCase cases[] = {
        {ColumnType::YesNo, 0, Nulls::Allowed, "STOCK", "OverNight"},
        {ColumnType::Integer16, 0, Nulls::Allowed, "STOCK", "IssueStatus"},
        {ColumnType::Integer32, 0, Nulls::Allowed, "GLOBAL", "NextMemberNo"},
        {ColumnType::Currency, 0, Nulls::Allowed, "STOCK", "Price"},
        {ColumnType::DateTime, 0, Nulls::Allowed, "STOCK", "StockDate"},
        {ColumnType::DateOnly, 0, Nulls::Allowed, "STOCK", "IssueDate"},
        {ColumnType::Text, 8, Nulls::Allowed, "STOCK", "Locn"},
        {ColumnType::Text, 0, Nulls::Allowed, "STOCK", "Shelf"},
        {ColumnType::LongBinary, 0, Nulls::Allowed, "PUBS", "OLEObject"},
        {ColumnType::Text, 6, Nulls::Refused, "RMTRANSACTIONS", "TrxType"},
    };
    // Table and columns are made in one transaction, and the shape is read only after the commit.
    db::Transaction transaction(db);
    AddTable(db, QStringLiteral("SCRATCH"), QStringLiteral("Id"), ColumnType::Text, 10);
    for (size_t i = 0; i < std::size(cases); ++i)
        AddField(db, QStringLiteral("SCRATCH"), QStringLiteral("C%1").arg(i), cases[i].typeCode, cases[i].size,
                 cases[i].nulls);
    transaction.commit();

    const test::SchemaShape shape = test::readSchemaShape(db);
    // Id is made by AddTable and not by AddField, so it needs a check of its own; DocNumber of
    // RMTRANSACTIONS is its model.
    EXPECT_EQ(test::columnShape(shape, QStringLiteral("SCRATCH"), QStringLiteral("Id")),
              test::columnShape(shape, QStringLiteral("RMTRANSACTIONS"), QStringLiteral("DocNumber")))
        << "the first column of a new table";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString wanted = test::columnShape(shape, QLatin1String(cases[i].table), QLatin1String(cases[i].column));
        // columnShape answers with an empty string for a missing column. Without this stop, a
        // misspelt model and a scratch column that was never made would compare as equal.
        ASSERT_FALSE(wanted.isEmpty()) << cases[i].table << '.' << cases[i].column;
        EXPECT_EQ(test::columnShape(shape, QStringLiteral("SCRATCH"), QStringLiteral("C%1").arg(i)), wanted)
            << "type code " << cases[i].typeCode << ", like " << cases[i].table << '.' << cases[i].column;
    }
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(SchemaHelpers, WhatExistsAlreadyIsPassedOverAndTheTransactionGoesOn)
{
    // A row is entered first so that the end of the test can tell a table left alone from one
    // dropped and made again.
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Main library')"));
    const test::SchemaShape before = test::readSchemaShape(db);

    db::Transaction transaction(db);
    AddTable(db, QStringLiteral("LOCATIONS"), QStringLiteral("Locn"), ColumnType::Text, 8);
    AddIndex(db, QStringLiteral("LOCATIONS"), QStringLiteral("Locations"), QStringLiteral("Locn"), true);
    AddField(db, QStringLiteral("LOCATIONS"), QStringLiteral("Name"), ColumnType::Text, 50);
    QString existsText;
    // Unlike AddField, appendColumn reports the existing column to its caller: it returns false
    // and hands over the engine's text. The name is sought in either letter case, as an engine may
    // fold it.
    EXPECT_FALSE(appendColumn(db, QStringLiteral("STOCK"), QStringLiteral("Locn"), ColumnType::Text, 8, &existsText));
    EXPECT_TRUE(existsText.contains(QLatin1String("locn"), Qt::CaseInsensitive)) << existsText.toStdString();
    // On PostgreSQL a failed statement makes the rest of its transaction fail until a rollback.
    // This insert therefore succeeds only if the four calls above left the transaction usable.
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('BRANCH')"));
    transaction.commit();

    EXPECT_TRUE(test::shapeDifferences(before, test::readSchemaShape(db)).isEmpty());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Name FROM LOCATIONS WHERE Locn = 'MAIN'")).toString(),
              QStringLiteral("Main library"));
    // MAIN from before the transaction and BRANCH from within it.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(), 2);
    EXPECT_TRUE(responder.asked().isEmpty());
}

TEST_P(SchemaHelpers, APrimaryIndexIsAUniqueKeyInItsColumnOrderAndAnyOtherAllowsRepeats)
{
    AddTable(db, QStringLiteral("SCRATCH"), QStringLiteral("A"), ColumnType::Text, 4);
    AddField(db, QStringLiteral("SCRATCH"), QStringLiteral("B"), ColumnType::Text, 4);
    // The columns are named in the order B;A, the reverse of their order in the table, so that a
    // key built in table order would be noticed.
    AddIndex(db, QStringLiteral("SCRATCH"), QStringLiteral("Both"), QStringLiteral("B;A"), true);
    AddIndex(db, QStringLiteral("SCRATCH"), QStringLiteral("Loose"), QStringLiteral("B"), false);

    const test::TableShape table = test::readSchemaShape(db).at(QStringLiteral("scratch"));
    // Exactly one key is expected: Loose must not appear among the unique keys.
    EXPECT_EQ(table.keys, (std::vector<QStringList>{{QStringLiteral("b"), QStringLiteral("a")}}));
    EXPECT_EQ(table.indexes.size(), 2);
    // The index name carries the table's name in front, in upper case after normalising. The space
    // at the end of the pattern keeps a longer name from matching.
    EXPECT_EQ(table.indexes.filter(QLatin1String("UNIQUE INDEX SCRATCH_BOTH ")).size(), 1) << table.indexes.join(u'\n').toStdString();
    EXPECT_EQ(table.indexes.filter(QLatin1String(" INDEX SCRATCH_LOOSE ")).size(), 1) << table.indexes.join(u'\n').toStdString();

    db::execute(db, QStringLiteral("INSERT INTO SCRATCH (A, B) VALUES ('1', 'x')"));
    // Both rows have 'x' in B, which Loose has to allow, while their pairs (x, 1) and (x, 2)
    // differ and so satisfy Both.
    db::execute(db, QStringLiteral("INSERT INTO SCRATCH (A, B) VALUES ('2', 'x')"));
    // The pair (X, 2) repeats (x, 2) only when letter case is ignored, so the refusal also shows
    // that the key compares text that way.
    EXPECT_EQ(db::tryExecute(db, QStringLiteral("INSERT INTO SCRATCH (A, B) VALUES ('2', 'X')")),
              db::ErrorClass::DuplicateKey);
}

TEST_P(SchemaHelpers, AnUnknownTypeIsToldAndAddsNothing)
{
    const test::SchemaShape before = test::readSchemaShape(db);
    // The code 7 must lead to a message box and a normal return, not to an exception; the text has
    // two spaces before the number.
    AddField(db, QStringLiteral("STOCK"), QStringLiteral("Odd"), 7, 0);

    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Cannot add this type  7"));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);
    EXPECT_TRUE(test::shapeDifferences(before, test::readSchemaShape(db)).isEmpty());
}

TEST_P(SchemaHelpers, AColumnThatCannotBeAddedNamesItselfWithTheEnginesWords)
{
    // Only the words up to the colon are fixed. What follows comes from the engine and differs
    // between the two, so the test just asks that something is there.
    const QString prefix = QStringLiteral("Cannot add field Quota into table NOSUCH : ");
    try {
        AddField(db, QStringLiteral("NOSUCH"), QStringLiteral("Quota"), ColumnType::Integer16, 0);
        FAIL() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(prefix)) << e.text().toStdString();
        EXPECT_GT(e.text().size(), prefix.size()) << "the engine's words are missing";
    }
}

TEST_P(SchemaHelpers, ACopiedTableHasTheModelsColumnsInOrderWithoutItsKey)
{
    const test::TableShape wanted = test::readSchemaShape(db).at(QStringLiteral("stockaudit"));
    db::execute(db, QStringLiteral("DROP TABLE STOCKAUDIT"));
    // With a row in the model, the count of 0 further down shows that the structure is copied and
    // the contents are not.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo) VALUES ('A1')"));

    QString existsText;
    EXPECT_TRUE(createTableLike(db, QStringLiteral("STOCKAUDIT"), QStringLiteral("STOCK"), &existsText));

    const test::TableShape copy = test::readSchemaShape(db).at(QStringLiteral("stockaudit"));
    // The dropped STOCKAUDIT of the new library is the standard: a copy of STOCK has to give the
    // same definitions in the same order.
    EXPECT_EQ(copy.columns, wanted.columns);
    EXPECT_TRUE(copy.indexes.isEmpty());
    EXPECT_TRUE(copy.keys.empty());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM STOCKAUDIT")).toInt(), 0);

    // The table is there now, so the second call must return false with the engine's text instead
    // of throwing.
    EXPECT_FALSE(createTableLike(db, QStringLiteral("STOCKAUDIT"), QStringLiteral("STOCK"), &existsText));
    EXPECT_TRUE(existsText.contains(QLatin1String("stockaudit"), Qt::CaseInsensitive)) << existsText.toStdString();
}

FOLIVAR_BOTH_ENGINES(SchemaHelpers);

// A text column of width 7 is defined through a type named citext7, which the helper has to create
// when the database lacks it.
TEST(SchemaHelpersPostgres, ATextWidthWithoutItsDomainGetsOne)
{
    TestDatabase fixture(db::Engine::PostgreSQL);
    const db::Database& db = fixture.db();
    AddField(db, QStringLiteral("STOCK"), QStringLiteral("Shelf7"), ColumnType::Text, 7);

    EXPECT_EQ(test::columnShape(test::readSchemaShape(db), QStringLiteral("STOCK"), QStringLiteral("Shelf7")),
              QStringLiteral("CITEXT7"));
    // The cast fails if the type does not exist, and the comparison is true only if it ignores
    // letter case.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT 'abc'::citext7 = 'ABC'::citext7")).toBool(), true);
}

} // namespace

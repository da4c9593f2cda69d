/*
 * Runs an editable grid model against real test tables, once for each database engine, and checks
 * both what the model shows and what reaches the database. The usual path is that a test
 * configures a model, selects, edits cells by index or by field name, and then reads the tables
 * with separate SQL, so a pending edit cannot pass for a stored one. Messages and questions go to
 * a scripted responder, which keeps the texts and gives answers queued before the call that asks.
 * The store rule decides when an edit is written: as the cell is accepted, or when the row is
 * left, stored or closed. Later tests bind line edits to a model through a widget mapper and
 * follow the same path from box to table.
 */
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/editable_grid_model.h"
#include "shared/grid/bound_boxes.h"
#include "stackhold/shell/form_fields.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QLineEdit>

using namespace folivar;
using folivar::test::TestDatabase;
using Model = EditableGridModel;

namespace {

// The engine is the test parameter, so one test body has to hold for both engines. Expected texts
// are therefore compared whole where the model words them, and just in part where the engine adds
// its own.
class EditableGrid : public ::testing::TestWithParam<db::Engine> {
protected:
    // Must stay declared before db, which is a reference into it; members are initialised in the
    // order of declaration.
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    // Stands in for the user at message boxes. An answer has to be queued before the call that
    // raises the question, and clear() between steps keeps the count of messages to the step under
    // test.
    dialogs::ScriptedResponder responder;

    void SetUp() override
    {
        // The table is emptied first, so the rows are exactly afr, eng and zul. Tests rely on
        // this: sorted by LangType these are rows 0, 1 and 2, and index 3 is the empty row where a
        // new one begins.
        db::execute(db, QStringLiteral("DELETE FROM TYPELANG"));
        for (const auto& [code, name] : {QPair{"afr", "Afrikaans"}, QPair{"eng", "English"}, QPair{"zul", "isiZulu"}})
            db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES (?, ?)"),
                        {QString::fromLatin1(code), QString::fromLatin1(name)});
    }

    // Gives a selected model over the three languages. Without an argument each accepted cell is
    // written at once; tests that need a pending edit pass WhenRowLeft.
    std::unique_ptr<Model> languages(Model::StoreRule rule = Model::StoreRule::WhenCellAccepted)
    {
        auto model = std::make_unique<Model>(db);
        // Each column gives its field, its caption and the table it is written to. The captions
        // matter to the tests, since messages name a column by its caption: a duplicate LangType
        // is reported as "Type ENG".
        model->setColumns({{QStringLiteral("LangType"), QStringLiteral("Type"), QStringLiteral("TYPELANG")},
                           {QStringLiteral("Description"), QStringLiteral("Description"), QStringLiteral("TYPELANG")}});
        // The key fields are what a store uses to find the row again in the table.
        model->setTables({{QStringLiteral("TYPELANG"), {QStringLiteral("LangType")}}});
        // The order is part of the fixture: tests address rows by number, so another sort would
        // make them edit the wrong language.
        model->setStatement(QStringLiteral("SELECT * FROM TYPELANG ORDER BY LangType"));
        model->setStoreRule(rule);
        // Comes last, because it reads with the columns, tables and statement set above.
        model->select();
        return model;
    }
    // Locations, their code under the caption given.
    std::unique_ptr<Model> locations(const QString& codeCaption)
    {
        // The store rule is left at the model's default, and the tests using this model see a cell
        // stored, or its store refused, as soon as it is accepted.
        auto model = std::make_unique<Model>(db);
        model->setColumns({{QStringLiteral("Locn"), codeCaption, QStringLiteral("LOCATIONS")},
                           {QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("LOCATIONS")}});
        model->setTables({{QStringLiteral("LOCATIONS"), {QStringLiteral("Locn")}}});
        model->setStatement(QStringLiteral("SELECT * FROM LOCATIONS"));
        model->select();
        return model;
    }
    // Reads the table itself and not the model, so it shows an edit only after it has been
    // written.
    QString stored(const QString& code)
    {
        return db::scalar(db, QStringLiteral("SELECT Description FROM TYPELANG WHERE LangType = ?"), {code}).toString();
    }
    int languageCount() { return db::scalar(db, QStringLiteral("SELECT count(*) FROM TYPELANG")).toInt(); }
};

} // namespace

TEST_P(EditableGrid, StoresACellAtOnceOrWhenTheRowIsLeft)
{
    auto atOnce = languages();
    // Row 1, column 1 is the description of eng. No row change or explicit store follows, so the
    // next check passes only if setData wrote the cell itself.
    EXPECT_TRUE(atOnce->setData(atOnce->index(1, 1), QStringLiteral("English (UK)")));
    EXPECT_EQ(stored(QStringLiteral("eng")), QStringLiteral("English (UK)"));

    auto onLeave = languages(Model::StoreRule::WhenRowLeft);
    // Row 0 is made current before the edit, so that the later move to row 2 counts as leaving it.
    onLeave->setCurrentRow(0);
    onLeave->setData(onLeave->index(0, 1), QStringLiteral("Afrikaans taal"));
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afrikaans"));
    // While an edit is pending, storedValue still gives the value last read or written, not the
    // typed one. It follows the edit once the row has been stored.
    EXPECT_EQ(onLeave->storedValue(0, QStringLiteral("Description")).toString(), QStringLiteral("Afrikaans"));
    EXPECT_TRUE(onLeave->setCurrentRow(2));
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afrikaans taal"));
    EXPECT_EQ(onLeave->storedValue(0, QStringLiteral("Description")).toString(), QStringLiteral("Afrikaans taal"));
    // Row 2 is current here, and a change made through setValue is pending like a typed one.
    // Closing has to write it, as no further row change will.
    onLeave->setValue(2, QStringLiteral("Description"), QStringLiteral("Zulu"));  // changed by code
    EXPECT_TRUE(onLeave->close());
    EXPECT_EQ(stored(QStringLiteral("zul")), QStringLiteral("Zulu"));
}

TEST_P(EditableGrid, TheHookHearsEachActionAndMayFillOrCancel)
{
    auto model = languages(Model::StoreRule::WhenRowLeft);
    QList<GridAction> heard;
    bool cancel = false;
    // The hook is called before the action takes place, and its result decides whether the action
    // goes on. It may write to the row it is told about, which is how a default gets into a new
    // row. The flag is captured by reference, so the test can switch to refusing later.
    model->setHook([&](GridAction action, int row) {
        heard.append(action);
        if (action == GridAction::BeginNewRow)
            model->setValue(row, QStringLiteral("Description"), QStringLiteral("(new)"));
        return !cancel;
    });
    // A new row begun on the empty last row takes the hook's default.
    EXPECT_TRUE(model->setData(model->index(3, 0), QStringLiteral("xho")));
    // Row 3 was the empty last row and became a data row with the first typed cell. The default
    // set in the hook is stored together with the typed key.
    EXPECT_TRUE(model->storeRow(3));
    EXPECT_EQ(stored(QStringLiteral("xho")), QStringLiteral("(new)"));
    EXPECT_EQ(heard, (QList<GridAction>{GridAction::BeginNewRow, GridAction::StoreRow}));

    // An unchecked store does not ask.
    heard.clear();
    model->setValue(0, QStringLiteral("Description"), QStringLiteral("Afr"));
    // The second argument false leaves out the question to the hook, but the row is written just
    // the same.
    EXPECT_TRUE(model->storeRow(0, false));
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afr"));

    // Cancelled actions write nothing.
    cancel = true;
    // The value stays pending in the model; the refused storeRow below is what keeps it from the
    // table.
    model->setValue(1, QStringLiteral("Description"), QStringLiteral("never"));
    EXPECT_FALSE(model->storeRow(1));
    EXPECT_FALSE(model->deleteRow(2));
    // With xho stored there are four data rows, so this index is 4, the new empty row. The refusal
    // of BeginNewRow makes setData fail before the typed text starts a row.
    EXPECT_FALSE(model->setData(model->index(model->dataRowCount(), 0), QStringLiteral("ven")));
    EXPECT_EQ(stored(QStringLiteral("eng")), QStringLiteral("English"));
    // Three languages from the fixture and xho: the refused delete removed nothing and the refused
    // new row added nothing.
    EXPECT_EQ(languageCount(), 4);
    EXPECT_EQ(heard, (QList<GridAction>{GridAction::StoreRow, GridAction::DeleteRow, GridAction::BeginNewRow}));
}

TEST_P(EditableGrid, AJoinWritesEachCellToItsOwnTableByTheKeyItWasReadWith)
{
    // The flag is bound as a parameter, so the statement does not depend on how an engine writes
    // true.
    db::execute(db, QStringLiteral("INSERT INTO USERS (UserId, FullNames, UserEnabled) VALUES ('DESK1', 'Front desk', ?)"), {true});
    db::execute(db, QStringLiteral("INSERT INTO SECURITIES (UserId, ModuleId, AllowAdd, AllowChange) VALUES ('DESK1', 'STOCK', ?, ?)"),
                {false, false});
    Model model(db);
    // The fourth value of a column is its name in the table, for a field that the statement
    // renames: UserKey is read under that alias but belongs to USERS.UserId. It is left empty
    // where field and table column have the same name.
    model.setColumns({{QStringLiteral("UserId"), QStringLiteral("User"), QStringLiteral("SECURITIES")},
                      {QStringLiteral("ModuleId"), QStringLiteral("Module"), QStringLiteral("SECURITIES")},
                      {QStringLiteral("AllowAdd"), QStringLiteral("Add"), QStringLiteral("SECURITIES"), {}, Model::Format::YesNo},
                      {QStringLiteral("AllowChange"), QStringLiteral("Change"), QStringLiteral("SECURITIES"), {}, Model::Format::YesNo},
                      {QStringLiteral("FullNames"), QStringLiteral("Name"), QStringLiteral("USERS")},
                      {QStringLiteral("UserKey"), QStringLiteral("User key"), QStringLiteral("USERS"), QStringLiteral("UserId")}});
    // Each table in the join has its own key, given by the field names of the result. USERS is
    // keyed by the alias UserKey, because the plain UserId in this result comes from SECURITIES.
    model.setTables({{QStringLiteral("SECURITIES"), {QStringLiteral("UserId"), QStringLiteral("ModuleId")}},
                     {QStringLiteral("USERS"), {QStringLiteral("UserKey")}}});
    model.setStatement(QStringLiteral("SELECT SECURITIES.*, USERS.FullNames, USERS.UserId AS UserKey FROM SECURITIES "
                                      "INNER JOIN USERS ON SECURITIES.UserId = USERS.UserId WHERE USERS.UserEnabled = ?"),
                       {true});
    // Holds the three edits below together until storeRow, so one store has to split them between
    // two tables.
    model.setStoreRule(Model::StoreRule::WhenRowLeft);
    model.select();
    ASSERT_EQ(model.dataRowCount(), 1);

    // Meanwhile another workstation changes a column this grid does not touch.
    db::Database other = fixture.connectAgain();
    // The model read AllowChange as false and still holds that value, while the table now has
    // true.
    db::execute(other, QStringLiteral("UPDATE SECURITIES SET AllowChange = ? WHERE UserId = 'DESK1'"), {true});

    // The row must be looked up by the STOCK it was read with. A lookup by the new text STOCKTAKE
    // would find nothing to change.
    model.setData(model.index(0, 1), QStringLiteral("STOCKTAKE"));  // a key cell
    model.setData(model.index(0, 2), QStringLiteral("yes"));
    model.setData(model.index(0, 4), QStringLiteral("Front desk, ground floor"));
    EXPECT_TRUE(model.storeRow(0));
    const auto rows = db::rows(db, QStringLiteral("SELECT ModuleId, AllowAdd, AllowChange FROM SECURITIES"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("STOCKTAKE"));
    EXPECT_TRUE(rows[0].value(1).toBool());
    // True here means the store wrote just the edited cells. Writing back the whole row would have
    // returned AllowChange to the false this grid had read.
    EXPECT_TRUE(rows[0].value(2).toBool());
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT FullNames FROM USERS WHERE UserId = 'DESK1'")).toString(),
              QStringLiteral("Front desk, ground floor"));

    // The changed key is the key of the next store.
    model.setData(model.index(0, 3), QStringLiteral("n"));
    EXPECT_TRUE(model.storeRow(0));
    EXPECT_FALSE(db::scalar(db, QStringLiteral("SELECT AllowChange FROM SECURITIES WHERE ModuleId = 'STOCKTAKE'")).toBool());
}

TEST_P(EditableGrid, RequeryFindAndCancelKeepTheirPlace)
{
    auto model = languages(Model::StoreRule::WhenRowLeft);
    model->setCurrentRow(1);
    // The new code sorts before afr, so eng moves from row 1 to row 2. Keeping the row number
    // would leave the wrong language current.
    db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('abc', 'First')"));
    // The current row is found again by its key after the read, not by its position.
    EXPECT_TRUE(model->requery());
    EXPECT_EQ(model->value(model->currentRow(), QStringLiteral("LangType")).toString(), QStringLiteral("eng"));
    // The search ignores case: ISIZULU finds isiZulu. The rows are now abc, afr, eng and zul,
    // which makes it row 3. A search without a match gives -1.
    EXPECT_EQ(model->findFirst({{QStringLiteral("Description"), QStringLiteral("ISIZULU")}}), 3);
    EXPECT_EQ(model->findFirst({{QStringLiteral("LangType"), QStringLiteral("xyz")}}), -1);
    model->setData(model->index(3, 1), QStringLiteral("changed"));
    // Drops the pending edit and brings back the stored value, after which the row no longer
    // counts as changed and nothing is left to write.
    model->cancelRow(3);
    EXPECT_EQ(model->value(3, QStringLiteral("Description")).toString(), QStringLiteral("isiZulu"));
    EXPECT_FALSE(model->isChanged(3));
}

TEST_P(EditableGrid, ARefusedWriteShowsTheEnginesTextAndChangesNothing)
{
    auto model = languages();
    // The result of setData speaks for the cell and not for the store: the text fits its column,
    // so it is true even though the database then refuses the row. ENG clashes with eng because
    // these keys are compared without regard to case.
    EXPECT_TRUE(model->setData(model->index(2, 0), QStringLiteral("ENG")));  // a duplicate key
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);
    // Our sentence names the key first, the engine's text follows.
    const QString text = responder.lastMessage().text;
    const QString sentence = QStringLiteral("There is already a row with Type ENG.\r\n");
    EXPECT_TRUE(text.startsWith(sentence)) << text.toStdString();
    // The engine's wording differs, so the test asks just that more than five characters follow
    // our sentence.
    EXPECT_GT(text.size(), sentence.size() + 5);
    // The refused key is taken back in the grid as well, so cell and table agree again.
    EXPECT_EQ(model->value(2, QStringLiteral("LangType")).toString(), QStringLiteral("zul"));
    EXPECT_EQ(stored(QStringLiteral("zul")), QStringLiteral("isiZulu"));
}

TEST_P(EditableGrid, ARefusedWriteCanShowTheWindowsOwnText)
{
    auto model = languages();
    // With a text of its own the window replaces both the sentence about the key and the engine's
    // text, and the message carries the critical icon where the other has none.
    model->setRefusedStoreText(QStringLiteral("Please check the code."));
    EXPECT_TRUE(model->setData(model->index(2, 0), QStringLiteral("ENG")));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("Please check the code."));
    EXPECT_EQ(stored(QStringLiteral("zul")), QStringLiteral("isiZulu"));
}

TEST_P(EditableGrid, YesNoCellsTakeTheFirstLetter)
{
    Model model(db);
    model.setColumns({{QStringLiteral("Status"), QStringLiteral("Type"), QStringLiteral("STOCKSTATUS")},
                      {QStringLiteral("AllowIssue"), QStringLiteral("Allow Issue"), QStringLiteral("STOCKSTATUS"), {}, Model::Format::YesNo}});
    model.setTables({{QStringLiteral("STOCKSTATUS"), {QStringLiteral("Status")}}});
    model.setStatement(QStringLiteral("SELECT * FROM STOCKSTATUS WHERE Status = '0'"));
    model.select();
    const auto allowed = [&] { return db::scalar(db, QStringLiteral("SELECT AllowIssue FROM STOCKSTATUS WHERE Status = '0'")).toBool(); };
    // The cases run in order on the same cell, so a refused entry must leave what the one before
    // it stored. No stores false; "1" and the empty text are refused and false remains; Y then
    // makes it true.
    const struct {
        const char* typed;
        bool accepted;
        bool stored;
    } cases[] = {{"n", true, false}, {"yes", true, true}, {"No", true, false}, {"1", false, false}, {"", false, false}, {"Y", true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.setData(model.index(0, 1), QString::fromLatin1(c.typed)), c.accepted) << c.typed;
        EXPECT_EQ(allowed(), c.stored) << c.typed;
    }
    // The cell shows the full word, although just the letter Y was typed last.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Yes"));
    // A refused yes/no entry is turned down silently: setData gives false and no message is
    // raised.
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(EditableGrid, AmountsOfMoneyAreRightAlignedAndOtherColumnsKeepTheViewsAlignment)
{
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Items, Fine, LendingFee) "
                                   "VALUES ('Z', '01', 2, 0.5, 1234.5)"));
    Model model(db);
    // Fee and Label name no table, so they are read only, and their money form comes from the
    // format asked for. Fine asks for no format and gets its form from the type of its table
    // column.
    model.setColumns({{QStringLiteral("MemberType"), QStringLiteral("Type"), QStringLiteral("PRIVS")},
                      {QStringLiteral("Items"), QStringLiteral("Items"), QStringLiteral("PRIVS")},
                      {QStringLiteral("Fine"), QStringLiteral("Fine"), QStringLiteral("PRIVS")},
                      {QStringLiteral("Fee"), QStringLiteral("Fee"), QString(), {}, Model::Format::Currency},
                      {QStringLiteral("Label"), QStringLiteral("Label"), QString(), {}, Model::Format::Currency}});
    model.setTables({{QStringLiteral("PRIVS"), {QStringLiteral("MemberType"), QStringLiteral("PubType")}}});
    model.setStatement(QStringLiteral("SELECT MemberType, Items, Fine, LendingFee AS Fee, NULL AS Label FROM PRIVS "
                                      "WHERE MemberType = 'Z'"));
    // Takes away the empty last row for a new entry, so rowCount equals the one row read.
    model.setAllowAdd(false);
    model.select();
    ASSERT_EQ(model.rowCount(), 1);
    // The combined flags are turned into an int, the type in which the cases hold the expected
    // alignment.
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    const struct {
        int column;
        // An invalid value means the model leaves the alignment to the view. Whole numbers such as
        // Items are left so too; right alignment is for money.
        QVariant alignment;
        const char* shown;
    } cases[] = {
        {0, QVariant(), "Z"},    // text
        {1, QVariant(), "2"},    // a whole number
        {2, right, "0.50"},      // the table's money column, no format asked
        {3, right, "1,234.50"},  // a currency column read only
        {4, right, ""},          // an empty amount
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(model.data(model.index(0, c.column), Qt::TextAlignmentRole), c.alignment);
        EXPECT_EQ(model.data(model.index(0, c.column)).toString(), QString::fromLatin1(c.shown));
    }
}

TEST_P(EditableGrid, AValueThatDoesNotFitItsColumnIsRefusedBeforeTheDatabaseAndStaysForCorrection)
{
    auto model = locations(QStringLiteral("Location code"));
    Model& locations = *model;
    const QString tooLong = QStringLiteral("The value \"WESTERNCAPE\" is longer than the 8 characters that Location code can hold.");
    // WESTERNCAPE has 11 characters and the column holds 8. Here setData gives false, as the value
    // fails before any store is tried, unlike a row that the database refuses.
    EXPECT_FALSE(locations.setData(locations.index(0, 0), QStringLiteral("WESTERNCAPE")));
    EXPECT_EQ(responder.messageTexts(), QStringList{tooLong});
    EXPECT_EQ(locations.data(locations.index(0, 0)).toString(), QStringLiteral("WESTERNCAPE"));
    // The editing role must keep the long text too, or an editor opened on the cell would not
    // offer it for correction.
    EXPECT_EQ(locations.data(locations.index(0, 0), Qt::EditRole).toString(), QStringLiteral("WESTERNCAPE"));
    // The row cannot be left or stored while the text is too long.
    EXPECT_FALSE(locations.storeRow(0));
    EXPECT_EQ(responder.lastMessage().text, tooLong);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(), 0);
    // Five characters fit, and under the default rule the corrected code stores the new row at
    // once.
    EXPECT_TRUE(locations.setData(locations.index(0, 0), QStringLiteral("WCAPE")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Locn FROM LOCATIONS")).toString(), QStringLiteral("WCAPE"));

    Model types(db);
    types.setColumns({{QStringLiteral("TrxType"), QStringLiteral("Type"), QStringLiteral("RMTRXTYPES")},
                      {QStringLiteral("DocNumber"), QStringLiteral("Next Document"), QStringLiteral("RMTRXTYPES")}});
    types.setTables({{QStringLiteral("RMTRXTYPES"), {QStringLiteral("TrxType")}}});
    types.setStatement(QStringLiteral("SELECT * FROM RMTRXTYPES WHERE TrxType = 'FINES'"));
    types.select();
    // Text that is no number is handled differently from text that is too long: the cell goes back
    // to 100000 instead of keeping what was typed.
    EXPECT_FALSE(types.setData(types.index(0, 1), QStringLiteral("abc")));
    EXPECT_EQ(responder.lastMessage().text, QStringLiteral("The value abc does not fit the column Next Document"));
    EXPECT_EQ(types.data(types.index(0, 1)).toString(), QStringLiteral("100000"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FINES'")).toInt(), 100000);
    EXPECT_TRUE(types.setData(types.index(0, 1), QStringLiteral("100200")));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT DocNumber FROM RMTRXTYPES WHERE TrxType = 'FINES'")).toInt(), 100200);
}

// Typed text is stored composed, and a width counts its composed letters;
// a row kept decomposed from before is found by its key and its untouched
// cells stay as they were.
TEST_P(EditableGrid, TypedTextIsStoredComposedAndOlderRowsAreNotRewritten)
{
    // The cedilla is a separate combining character here, so this text differs from the composed
    // spelling though it looks the same.
    const QString oldName = QStringLiteral("Franc\u0327ais");
    db::execute(db, QStringLiteral("INSERT INTO TYPELANG (LangType, Description) VALUES ('fra', ?)"), {oldName});
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES (?, ?)"),
                {QStringLiteral("A\u0300"), QStringLiteral("Ve\u0301lo")});
    auto model = languages();
    // The typed u and its combining circumflex are joined into the single letter U+00FB on the way
    // to the table.
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Afrikaans, taal van Su\u0302d-Afrika")));
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afrikaans, taal van S\u00FBd-Afrika"));
    // Storing one row must not rewrite its neighbours into the composed form.
    EXPECT_EQ(stored(QStringLiteral("fra")), oldName);

    auto places = locations(QStringLiteral("Code"));
    // Eight letters with their accents typed apart: sixteen characters as typed.
    EXPECT_TRUE(places->setData(places->index(0, 1), QStringLiteral("Ho\u0302tel")));
    // Row 1 is the new row. The 16 typed characters compose to 8 letters, which is exactly what
    // the code column can hold; counting before composing would refuse them.
    EXPECT_TRUE(places->setData(places->index(1, 0), QStringLiteral("E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301E\u0301")));
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastMessage().text.toStdString();
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Name FROM LOCATIONS WHERE Locn = ?"), {QStringLiteral("A\u0300")}).toString(),
              QStringLiteral("H\u00F4tel"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS WHERE Locn = ?"),
                         {QStringLiteral("\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9")})
                  .toInt(),
              1);
}

// A new location with a name and no code: our message names the code's
// column; Esc (cancelRow) abandons the row, and the close asks whether to
// discard it.
TEST_P(EditableGrid, ANewRowThatCannotBeStoredCanBeAbandoned)
{
    auto model = locations(QStringLiteral("Code"));
    Model& locations = *model;
    const auto stored = [&] { return db::scalar(db, QStringLiteral("SELECT count(*) FROM LOCATIONS")).toInt(); };

    // The cell is accepted and then the store is tried, which fails for want of a code. The
    // message comes from that store, and the typed name stays in the row.
    EXPECT_TRUE(locations.setData(locations.index(0, 1), QStringLiteral("Main library")));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Please enter a Code.")});
    // Row -1 means no current row. Leaving the grid altogether is held to the same rule as moving
    // to another row.
    EXPECT_FALSE(locations.setCurrentRow(-1));
    EXPECT_EQ(locations.data(locations.index(0, 1)).toString(), QStringLiteral("Main library"));
    // A new row has no stored values to go back to, so cancelling removes it. After that the grid
    // can be left.
    locations.cancelRow(locations.currentRow());
    EXPECT_EQ(locations.dataRowCount(), 0);
    EXPECT_TRUE(locations.setCurrentRow(-1));

    // An emptied code is as good as none.
    responder.clear();
    EXPECT_TRUE(locations.setData(locations.index(0, 1), QStringLiteral("Annex")));
    EXPECT_TRUE(locations.setData(locations.index(0, 0), QStringLiteral("  ")));
    // Two messages, as each of the two accepted cells tried to store the row. A code of blanks
    // counts as no code.
    EXPECT_EQ(responder.messageTexts(), QStringList(2, QStringLiteral("Please enter a Code.")));
    // Closing asks one question, which says why the row cannot be kept.
    responder.clear();
    const QString question = QStringLiteral("Please enter a Code.\r\n\r\nDiscard the changes to this row?");
    responder.answer(dialogs::Answer::No);
    // Answering No keeps the window open with the row still there. The reason and the question
    // share one message, so the user is not told first and asked afterwards.
    EXPECT_FALSE(locations.close());
    EXPECT_EQ(responder.messageTexts(), QStringList{question});
    EXPECT_EQ(responder.lastMessage().buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(locations.dataRowCount(), 1);
    responder.clear();
    responder.answer(dialogs::Answer::Yes);
    // Answering Yes drops the new row before closing, so neither the model nor the table keeps it.
    EXPECT_TRUE(locations.close());
    EXPECT_EQ(responder.messageTexts(), QStringList{question});
    EXPECT_EQ(locations.dataRowCount(), 0);
    EXPECT_EQ(stored(), 0);
}

// A new row the database refuses is one question on the way out: why, and
// whether to discard it.
TEST_P(EditableGrid, ANewRowTheDatabaseRefusesIsOneQuestionOnClosing)
{
    auto model = languages(Model::StoreRule::WhenRowLeft);
    EXPECT_TRUE(model->setData(model->index(3, 0), QStringLiteral("ENG")));
    EXPECT_TRUE(model->setData(model->index(3, 1), QStringLiteral("Twice")));
    // Under this rule the duplicate key is not noticed while typing; the database first sees the
    // row when close tries to store it.
    EXPECT_TRUE(responder.messages().isEmpty());
    responder.answer(dialogs::Answer::No);
    EXPECT_FALSE(model->close());
    ASSERT_EQ(responder.messages().size(), 1);
    const QString question = responder.lastMessage().text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("There is already a row with Type ENG.\r\n"))) << question.toStdString();
    // The engine's own text stands between the two parts, so the question is checked at its start
    // and its end.
    EXPECT_TRUE(question.endsWith(QStringLiteral("\r\n\r\nDiscard the changes to this row?"))) << question.toStdString();
    EXPECT_EQ(responder.lastMessage().buttons, dialogs::Buttons::YesNo);
    responder.clear();
    responder.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(model->close());
    EXPECT_EQ(responder.messages().size(), 1);
    // The discarded row is gone from the model too, leaving the three languages.
    EXPECT_EQ(model->dataRowCount(), 3);
    EXPECT_EQ(languageCount(), 3);
}

// Rows whose key holds a Null are found again for a change and a delete.
TEST_P(EditableGrid, ANullKeyFieldMatchesItsRow)
{
    db::execute(db, QStringLiteral("CREATE TABLE SHELVES (Code VARCHAR(4), Part VARCHAR(4), Label VARCHAR(20))"));
    db::execute(db, QStringLiteral("INSERT INTO SHELVES (Code, Part, Label) VALUES ('A', NULL, 'whole'), ('A', '1', 'first')"));
    Model shelves(db);
    shelves.setColumns({{QStringLiteral("Code"), QStringLiteral("Code"), QStringLiteral("SHELVES")},
                        {QStringLiteral("Part"), QStringLiteral("Part"), QStringLiteral("SHELVES")},
                        {QStringLiteral("Label"), QStringLiteral("Label"), QStringLiteral("SHELVES")}});
    // Both rows have Code A and differ in Part alone. In SQL a comparison with NULL using = is not
    // true, so the key needs a separate test for NULL to find the first row.
    shelves.setTables({{QStringLiteral("SHELVES"), {QStringLiteral("Code"), QStringLiteral("Part")}}});
    // Sorting downwards puts "whole" before "first", so row 0 is the one with the NULL in its key.
    shelves.setStatement(QStringLiteral("SELECT * FROM SHELVES ORDER BY Label DESC"));
    shelves.select();
    const auto labels = [&] {
        QStringList all;
        for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT Label FROM SHELVES ORDER BY Label")))
            all.append(row.value(0).toString());
        return all;
    };
    ASSERT_TRUE(shelves.value(0, QStringLiteral("Part")).isNull());
    EXPECT_TRUE(shelves.setData(shelves.index(0, 2), QStringLiteral("all of A")));
    // The other row with Code A keeps its label, which shows that the NULL part was matched and
    // not left out of the lookup.
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("all of A"), QStringLiteral("first")}));
    EXPECT_TRUE(shelves.deleteRow(0));
    EXPECT_EQ(labels(), QStringList{QStringLiteral("first")});
    EXPECT_TRUE(responder.messages().isEmpty());
}

// GLOBAL and WORKINGDAYS hold one row and no key: a change is written to
// that row; a second row makes the table one the grid refuses.
TEST_P(EditableGrid, AOneRowTableWithoutAKeyIsStoredAndASecondRowIsRefused)
{
    const struct {
        const char* table;
        const char* field;
        const char* typed;
        QVariant expected;
    } cases[] = {{"GLOBAL", "CompanyName", "Riverside Library", QStringLiteral("Riverside Library")},
                 {"WORKINGDAYS", "Day6", "yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const QString field = QString::fromLatin1(c.field);
        ASSERT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 1);
        Model model(db);
        // The type of the expected value picks the format, so one loop serves both a text column
        // and a yes/no column.
        model.setColumns({{field, field, table, {}, c.expected.metaType().id() == QMetaType::Bool ? Model::Format::YesNo : Model::Format::Plain}});
        model.setTables({{table, {}}});
        model.setStatement(QStringLiteral("SELECT %1 FROM %2").arg(field, table));
        model.select();
        EXPECT_TRUE(model.setData(model.index(0, 0), QString::fromLatin1(c.typed)));
        const QVariant stored = db::scalar(db, QStringLiteral("SELECT %1 FROM %2").arg(field, table));
        // Both sides are brought to the same type first, as an engine may hand back a flag as
        // something other than a bool.
        EXPECT_EQ(c.expected.metaType().id() == QMetaType::Bool ? QVariant(stored.toBool()) : QVariant(stored.toString()), c.expected);

        // A second row written meanwhile: the change is undone, not spread.
        db::execute(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL)").arg(table, field));
        // The model read one row and does not know of the second. The typed n is valid for both
        // cases, as text and as No, so the refusal comes from the store and not from the cell.
        EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("n")));
        EXPECT_TRUE(responder.lastMessage().text.contains(QStringLiteral("now holds 2 rows")));
        // The added row is still NULL. A change that had reached both rows would leave none.
        EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(table, field)).toInt(), 1);
        QString refused;
        try {
            // Reading again is refused as well: with no key and two rows the model could not tell
            // which one an edit belongs to, so select throws.
            model.select();
        } catch (const db::DbError& e) {
            refused = e.text();
        }
        EXPECT_EQ(refused, QStringLiteral("The table %1 has no key and holds 2 rows, so its rows cannot be told apart "
                                          "for a change. It may hold one row only.")
                               .arg(table));
    }
}

// The MARC editors store a cell as soon as it is accepted, without the
// window's own checks.
TEST_P(EditableGrid, TheUncheckedRuleStoresEachCellWithoutAskingTheHook)
{
    auto model = languages(Model::StoreRule::WhenCellAcceptedUnchecked);
    int asked = 0;
    // Refuses every action, so a store that did ask would leave the old description in the table.
    // The counter shows that it was not asked at all.
    model->setHook([&](GridAction action, int) {
        asked += action == GridAction::StoreRow;
        return false;
    });
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Afrikaans (SA)")));
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afrikaans (SA)"));
    EXPECT_EQ(asked, 0);
}

// The cell check sees the typed value; a refusal gives back only that cell,
// and a change made from code to another cell of the row stays pending.
TEST_P(EditableGrid, TheUncheckedRuleLetsTheCellCheckRefuseAnEdit)
{
    auto model = languages(Model::StoreRule::WhenCellAcceptedUnchecked);
    QStringList asked;
    // The check runs with the typed value already in the model, so value() gives the new text. For
    // an emptied description the list receives "Description=".
    model->setCellCheck([&](int row, const QString& field) {
        asked << field + QLatin1Char('=') + model->value(row, field).toString();
        return !model->value(row, field).toString().isEmpty();
    });
    // A change from code is neither checked nor stored at once, even under this rule. It leaves a
    // pending key beside the cell that is about to be refused.
    model->setValue(0, QStringLiteral("LangType"), QStringLiteral("afx"));
    EXPECT_FALSE(model->setData(model->index(0, 1), QString()));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Description=")});
    // Only the refused cell goes back. Cancelling the whole row here would also lose the pending
    // afx.
    EXPECT_EQ(model->value(0, QStringLiteral("Description")).toString(), QStringLiteral("Afrikaans"));
    EXPECT_EQ(model->value(0, QStringLiteral("LangType")).toString(), QStringLiteral("afx"));
    EXPECT_TRUE(model->isChanged(0));
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afrikaans"));
    // Clears the pending key, so it is not written when the test goes on to another row.
    model->cancelRow(0);

    EXPECT_TRUE(model->setData(model->index(2, 1), QStringLiteral("Zulu")));
    EXPECT_EQ(stored(QStringLiteral("zul")), QStringLiteral("Zulu"));
    EXPECT_FALSE(model->isChanged(2));
    // A new row is not a stored row: its cells are held, not checked.
    asked.clear();
    // The same empty description that was refused on a stored row is taken here, as there is no
    // stored row to write it to yet.
    EXPECT_TRUE(model->setData(model->index(model->dataRowCount(), 1), QString()));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_P(EditableGrid, TheUncheckedRuleHoldsANewRowUntilItIsLeftAndThenChecksIt)
{
    auto model = languages(Model::StoreRule::WhenCellAcceptedUnchecked);
    QList<GridAction> heard;
    bool allow = false;
    // Lets a new row begin in any case and ties just its storing to the flag, so the test can
    // refuse the row first and allow it later.
    model->setHook([&](GridAction action, int) {
        heard << action;
        return action != GridAction::StoreRow || allow;
    });
    const int added = model->dataRowCount();
    ASSERT_TRUE(model->setData(model->index(added, 0), QStringLiteral("deu")));
    ASSERT_TRUE(model->setData(model->index(added, 1), QStringLiteral("German")));
    // Both cells are accepted, but the table still has three rows. Storing cell by cell applies to
    // rows that exist already; a new one waits until it is left.
    EXPECT_EQ(languageCount(), 3);
    EXPECT_EQ(heard, QList<GridAction>{GridAction::BeginNewRow});
    // Refused by the check: the row stays current and unstored.
    EXPECT_FALSE(model->setCurrentRow(0));
    EXPECT_EQ(model->currentRow(), added);
    EXPECT_EQ(languageCount(), 3);
    allow = true;
    // The second attempt asks the hook again, which is why StoreRow is heard twice for one row.
    EXPECT_TRUE(model->setCurrentRow(0));
    EXPECT_EQ(stored(QStringLiteral("deu")), QStringLiteral("German"));
    EXPECT_EQ(heard, (QList<GridAction>{GridAction::BeginNewRow, GridAction::StoreRow, GridAction::StoreRow}));
}

TEST_P(EditableGrid, ABoxBoundToTheCurrentRowIsWrittenWhenTheRowIsLeft)
{
    auto model = languages(Model::StoreRule::WhenRowLeft);
    // Box and mapper are declared after the model, so they are destroyed before it.
    QLineEdit box;
    QDataWidgetMapper mapper;
    mapper.setModel(model.get());
    mapper.addMapping(&box, 1);
    // The mapper passes the text on just when submit is called, so the order below matters: submit
    // puts it in the model as a pending edit, and the row change then stores it.
    mapper.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper.setCurrentIndex(0);
    model->setCurrentRow(0);
    box.setText(QStringLiteral("Afrikaans (bound)"));
    mapper.submit();
    model->setCurrentRow(1);
    EXPECT_EQ(stored(QStringLiteral("afr")), QStringLiteral("Afrikaans (bound)"));
}

// Supplies the engines the suite runs with. Tests defined below this line belong to the same suite
// and run with them too.
FOLIVAR_BOTH_ENGINES(EditableGrid);

// Dates and amounts read the same in a grid and in a box bound to it, in
// either engine; a box handed back unchanged keeps every decimal.
TEST_P(EditableGrid, DatesAndAmountsShowInOneFormInCellsAndBoxes)
{
    // Four decimals are more than the usual two for money, so any rounding on the way through a
    // box would show.
    db::execute(db, QStringLiteral("INSERT INTO PRIVS (MemberType, PubType, Items, Fine) VALUES ('Z', '01', 2, 0.1234)"));
    db::execute(db, QStringLiteral("INSERT INTO MEMBERS (MemberNo, JoinDate, Balance) VALUES ('M1', ?, 1234.5)"),
                {QDate(2026, 9, 7)});
    Model fines(db);
    fines.setColumns({{QStringLiteral("MemberType"), QStringLiteral("Type"), QStringLiteral("PRIVS")},
                      {QStringLiteral("PubType"), QStringLiteral("Pub Type"), QStringLiteral("PRIVS")},
                      {QStringLiteral("Fine"), QStringLiteral("Fine"), QStringLiteral("PRIVS")}});
    fines.setTables({{QStringLiteral("PRIVS"), {QStringLiteral("MemberType"), QStringLiteral("PubType")}}});
    fines.setStatement(QStringLiteral("SELECT MemberType, PubType, Fine FROM PRIVS WHERE MemberType = 'Z'"));
    fines.setAllowAdd(false);
    fines.select();
    Model members(db);
    members.setColumns({{QStringLiteral("MemberNo"), QStringLiteral("Member No"), QStringLiteral("MEMBERS")},
                        {QStringLiteral("JoinDate"), QStringLiteral("Join Date"), QStringLiteral("MEMBERS")},
                        {QStringLiteral("Balance"), QStringLiteral("Balance"), QStringLiteral("MEMBERS")},
                        {QStringLiteral("Since"), QStringLiteral("Since"), QString(), {}, Model::Format::ShortDate}});
    members.setTables({{QStringLiteral("MEMBERS"), {QStringLiteral("MemberNo")}}});
    members.setStatement(QStringLiteral("SELECT MemberNo, JoinDate, Balance, JoinDate AS Since FROM MEMBERS"));
    members.setAllowAdd(false);
    members.select();

    const struct {
        // A reference, since Qt models cannot be copied; the cases work on the two models above.
        Model& model;
        int column;
        const char* shown;
    } cases[] = {
        {fines, 2, "0.1234"}, {members, 1, "7 Sep 2026"}, {members, 2, "1,234.50"}, {members, 3, "7 Sep 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(c.model.data(c.model.index(0, c.column)).toString(), QString::fromLatin1(c.shown));
        // A box bound to the cell shows the same and, left as it is, hands nothing back.
        QDataWidgetMapper mapper;
        mapper.setModel(&c.model);
        // The mapper is the delegate's parent and deletes it; setItemDelegate does not take
        // ownership.
        mapper.setItemDelegate(new shell::ShownTextDelegate(&mapper));
        QLineEdit box;
        mapper.addMapping(&box, c.column);
        mapper.toFirst();
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown));
        mapper.submit();
        // The box holds shown text such as 1,234.50 while the value is 1234.5. Submitting must
        // recognise the untouched text, or each visit to a row would mark it as changed.
        EXPECT_FALSE(c.model.isChanged(0));
    }
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Fine FROM PRIVS WHERE MemberType = 'Z'")).toDouble(), 0.1234);

    // A date and an amount typed as they are shown are taken.
    EXPECT_TRUE(members.setData(members.index(0, 1), QStringLiteral("17 Dec 2026")));
    EXPECT_TRUE(members.setData(members.index(0, 2), QStringLiteral("2,000.25")));
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(db::readDate(db::scalar(db, QStringLiteral("SELECT JoinDate FROM MEMBERS"))), QDate(2026, 12, 17));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT Balance FROM MEMBERS")).toDouble(), 2000.25);
}

// A box that the user leaves with a value its column cannot hold tells so
// once for that leave (Tab commits it twice) and keeps the typed text; a
// later save that meets it again is refused again.
TEST_P(EditableGrid, ABoxWithARefusedValueTellsOnce)
{
    Model types(db);
    types.setColumns({{QStringLiteral("TrxType"), QStringLiteral("Type"), QStringLiteral("RMTRXTYPES")},
                      {QStringLiteral("DocNumber"), QStringLiteral("Next Document"), QStringLiteral("RMTRXTYPES")},
                      {QStringLiteral("Description"), QStringLiteral("Description"), QStringLiteral("RMTRXTYPES")}});
    types.setTables({{QStringLiteral("RMTRXTYPES"), {QStringLiteral("TrxType")}}});
    types.setStatement(QStringLiteral("SELECT TrxType, DocNumber, Description FROM RMTRXTYPES WHERE TrxType = 'FINES'"));
    types.setAllowAdd(false);
    // Keeps accepted box values pending, so the test deals with refusals by the cell and not with
    // stores of the row.
    types.setStoreRule(Model::StoreRule::WhenRowLeft);
    types.select();
    QDataWidgetMapper mapper;
    mapper.setModel(&types);
    mapper.setItemDelegate(new shell::ShownTextDelegate(&mapper));
    mapper.setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    QLineEdit number;
    QLineEdit description;
    mapper.addMapping(&number, 1);
    mapper.addMapping(&description, 2);
    mapper.toFirst();

    const QString refused = QStringLiteral("The value x does not fit the column Next Document");
    number.setText(QStringLiteral("x"));
    // Called twice to act out the two commits of a Tab. After the first the box must still show x,
    // or the user would lose the text to correct.
    mapper.submit();
    EXPECT_EQ(number.text(), QStringLiteral("x"));
    mapper.submit();
    EXPECT_EQ(responder.messageTexts(), QStringList{refused});
    // Lets the event loop run, which ends this leave. The save that follows is then a new attempt
    // and has to report the value again.
    QCoreApplication::processEvents();
    responder.clear();
    // False tells the caller that a box still holds a refused value, so it must not go on with the
    // save.
    EXPECT_FALSE(submitBoundBoxes(mapper, types));
    EXPECT_EQ(responder.messageTexts(), QStringList{refused});

    // Makes the first box valid again, so the one message expected below can come from the
    // description alone.
    number.setText(QStringLiteral("100000"));
    responder.clear();
    // Sixty letters are more than the description can hold. Text that is too long must also be
    // reported once for two commits, like the value that was no number.
    description.setText(QString(60, u'd'));
    mapper.submit();
    mapper.submit();
    EXPECT_EQ(responder.messages().size(), 1);
}

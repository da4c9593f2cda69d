// The authority window's work without its widgets: loading, the subfield
// grid's rules, New, Relink, Delete and activation, in both modes.
#include "authority_test.h"

#include "platform/db/sql.h"
#include "stackhold/authorities/authority_record.h"
#include "stackhold/authorities/authority_store.h"
#include "support/refuse_statements.h"

namespace folivar::test {
namespace {

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

// The base class members are built first, so record can take db, engine and the port from them. It
// is built before SetUp adds any rows; a test therefore loads an authority itself, by enter() or
// activated().
class AuthorityRecordTest : public AuthorityLogicTest {
protected:
    authorities::AuthorityRecord record{db, engine, newAuthority.port()};

    EditableGridModel& grid() { return record.subfields(); }
    // Types a cell of a grid row (the add row is dataRowCount()).
    bool type(int row, int column, const QVariant& value) { return grid().setData(grid().index(row, column), value); }
    // Works like choosing a type, typing a number and pressing Enter. The number goes in as typed,
    // because padding it is part of what enterNumber() is tested for.
    void enter(const QString& arnType, const QString& typed)
    {
        record.selectedType = arnType;
        record.number = typed;
        record.enterNumber();
    }
    QStringList subfieldsOf(const QString& arnType, const QString& arn) const
    {
        // Reads the table and not the grid, so a row the grid shows but has not stored is missing
        // here. The fixed order lets whole lists be compared; a Null prints as "-", as in
        // "a|0|-|Smith".
        return rowsOf(QStringLiteral("SELECT Item, ItemLevel, Indicators, ARNValue FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ? "
                                     "ORDER BY Item, ARNValue"),
                      {arnType, arn});
    }
    enum Columns { Item = 1, Level = 2, Indicators = 3, Value = 4 };
};

TEST_P(AuthorityRecordTest, EnterPadsTheNumberAndLoadsOnlyThatType)
{
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000123"), {{QStringLiteral("a"), QStringLiteral("Okafor")}, {QStringLiteral("b"), QStringLiteral("Ada")}});
    addAuthority(QStringLiteral("SUBJ"), QStringLiteral("00000124"), {{QStringLiteral("a"), QStringLiteral("Deserts")}});

    // The blank is trimmed and the rest filled to eight digits: " 123" becomes 00000123.
    enter(QStringLiteral("PERS"), QStringLiteral(" 123"));
    EXPECT_EQ(record.number, QStringLiteral("00000123"));
    EXPECT_TRUE(record.isShown());
    EXPECT_EQ(grid().dataRowCount(), 2);
    EXPECT_EQ(g().gCurrentARN, QStringLiteral("00000123"));
    EXPECT_TRUE(boxes.messages().isEmpty());

    // 124 exists, but only as SUBJ, so loading it as PERS must fail. The number is padded all the
    // same and stays in the box.
    enter(QStringLiteral("PERS"), QStringLiteral("124"));
    EXPECT_FALSE(record.isShown());
    EXPECT_EQ(record.number, QStringLiteral("00000124"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The new ARN could not be loaded"));
    EXPECT_EQ(boxes.lastMessage().icon, Icon::Critical);
}

TEST_P(AuthorityRecordTest, ARowWithoutItemOrValueIsRefusedWithEachReason)
{
    enter(QStringLiteral("PERS"), QStringLiteral("100"));
    // Indicators alone starts a new row. Its level is already filled with 0, so only Item and
    // Value are reported.
    type(grid().dataRowCount(), Indicators, QStringLiteral("1"));
    EXPECT_EQ(boxes.messageTexts(), (QStringList{QStringLiteral("Cannot have a blank Item"), QStringLiteral("Cannot have a blank Value")}));
    boxes.clear();
    // The refused row stays in the grid as its last data row, hence the - 1. Emptying its level
    // adds the third reason, between the other two.
    type(grid().dataRowCount() - 1, Level, QVariant());
    EXPECT_EQ(boxes.messageTexts(), (QStringList{QStringLiteral("Cannot have a blank Item"), QStringLiteral("Cannot have a blank level"),
                                                 QStringLiteral("Cannot have a blank Value")}));
    EXPECT_EQ(boxes.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(boxes.lastMessage().icon, Icon::None);
    // Neither attempt may reach the table: only the two subfields of the fixture are there.
    EXPECT_EQ(subfieldsOf(QStringLiteral("PERS"), QStringLiteral("00000100")), (QStringList{QStringLiteral("a|0|-|Smith"), QStringLiteral("b|0|-|John")}));
}

// The row belongs to the authority shown, whatever was typed in the boxes
// since; its heading follows at once.
TEST_P(AuthorityRecordTest, ANewRowGoesToTheShownAuthorityWithLevelZero)
{
    enter(QStringLiteral("PERS"), QStringLiteral("100"));
    record.number = QStringLiteral("00000101");
    record.selectedType = QStringLiteral("SUBJ");
    // Taken before typing, since the first cell turns the add row into a data row and
    // dataRowCount() grows. Authority 100 has subfields a and b, so this is row 2 throughout.
    const int row = grid().dataRowCount();
    type(row, Item, QStringLiteral("c"));
    EXPECT_EQ(grid().value(row, QStringLiteral("ItemLevel")).toString(), QStringLiteral("0"));
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("Cannot have a blank Value")});  // each cell stores the row
    type(row, Value, QStringLiteral("Jr."));
    // Still the one message from the Item cell: with a value present the row is stored without
    // complaint.
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(subfieldsOf(QStringLiteral("PERS"), QStringLiteral("00000100")),
              (QStringList{QStringLiteral("a|0|-|Smith"), QStringLiteral("b|0|-|John"), QStringLiteral("c|0|-|Jr.")}));
    EXPECT_TRUE(subfieldsOf(QStringLiteral("SUBJ"), QStringLiteral("00000101")).isEmpty());
    EXPECT_EQ(record.heading(), QStringLiteral("Smith, John, Jr."));
}

TEST_P(AuthorityRecordTest, ASubfieldWithNullsCanBeChangedAndDeleted)
{
    // In SQL a comparison with = never matches a Null, so a change or delete that looked up the
    // old values that way would miss this row. Both nullable columns are therefore left Null.
    db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, Indicators, ARNValue) "
                                   "VALUES ('PERS', '00000100', 'd', '0', NULL, NULL)"));
    enter(QStringLiteral("PERS"), QStringLiteral("100"));
    const int row = grid().findFirst({{QStringLiteral("Item"), QStringLiteral("d")}});
    ASSERT_GE(row, 0);
    type(row, Value, QStringLiteral("1950-"));
    EXPECT_EQ(subfieldsOf(QStringLiteral("PERS"), QStringLiteral("00000100")).last(), QStringLiteral("d|0|-|1950-"));

    // The value is set back to Null so that the delete meets one too. The table was changed behind
    // the grid's back, so the grid must read it again first.
    db::execute(db, QStringLiteral("UPDATE AUTHORITYMARC SET ARNValue = NULL WHERE Item = 'd'"));
    grid().requery();
    boxes.answer(Answer::Yes);
    EXPECT_TRUE(grid().deleteRow(grid().findFirst({{QStringLiteral("Item"), QStringLiteral("d")}})));
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Are you sure you wish to delete this item"));
    EXPECT_EQ(boxes.lastMessage().buttons, Buttons::YesNo);
    EXPECT_EQ(boxes.lastMessage().icon, Icon::None);
    EXPECT_EQ(subfieldsOf(QStringLiteral("PERS"), QStringLiteral("00000100")).size(), 2);
}

TEST_P(AuthorityRecordTest, NoToTheDeleteQuestionKeepsTheRowAndTheLastRowGoneLeavesBraces)
{
    // Subject 103 has a single subfield, so row 0 is both the first and the last one. The same
    // delete is tried with No and then with Yes.
    enter(QStringLiteral("SUBJ"), QStringLiteral("103"));
    boxes.answer(Answer::No);
    EXPECT_FALSE(grid().deleteRow(0));
    EXPECT_EQ(subfieldsOf(QStringLiteral("SUBJ"), QStringLiteral("00000103")).size(), 1);
    boxes.answer(Answer::Yes);
    EXPECT_TRUE(grid().deleteRow(0));
    record.gridLeft();
    // With no subfields left the heading is a pair of braces, in the window and in the AUTHORITIES
    // row alike.
    EXPECT_EQ(record.heading(), QStringLiteral("{}"));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT ARNValue FROM AUTHORITIES WHERE ARNType = 'SUBJ' AND ARN = '00000103'")).toString(),
              QStringLiteral("{}"));
}

TEST_P(AuthorityRecordTest, NewShowsWhatTheDialogCreatedAndNothingAfterItsCancelOrFailure)
{
    // The empty answer stands for the first call and creates nothing; the second call inserts
    // 00000300.
    newAuthority.answers = {QString(), QStringLiteral("00000300")};
    record.selectedType = QStringLiteral("KEYW");
    record.createNew();
    EXPECT_FALSE(record.isShown());
    EXPECT_TRUE(boxes.messages().isEmpty());

    record.createNew();
    // The chosen type must reach the dialog through gCurrentARNType, at the second call as well as
    // at the first.
    EXPECT_EQ(newAuthority.typesAsked, (QStringList{QStringLiteral("KEYW"), QStringLiteral("KEYW")}));
    EXPECT_TRUE(record.isShown());
    EXPECT_EQ(record.number, QStringLiteral("00000300"));
    // The fake dialog inserts only the AUTHORITIES row, so the new authority is shown without
    // subfields.
    EXPECT_EQ(grid().dataRowCount(), 0);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

// Record 1 links Mokoena (PERS 101) twice, in 700 a and b.
TEST_P(AuthorityRecordTest, RelinkRefreshesLinkedValuesAndDropsVanishedSubfields)
{
    // Both edits go straight to the table, so record 1 still holds the old values until relink()
    // runs: subfield a has a new text, and b has lost its source.
    db::execute(db, QStringLiteral("UPDATE AUTHORITYMARC SET ARNValue = 'Mokoena-Dube' WHERE ARNType = 'PERS' AND ARN = '00000101' AND Item = 'a'"));
    db::execute(db, QStringLiteral("DELETE FROM AUTHORITYMARC WHERE ARNType = 'PERS' AND ARN = '00000101' AND Item = 'b'"));
    enter(QStringLiteral("PERS"), QStringLiteral("101"));
    EXPECT_EQ(authorities::linkedRecords(db, QStringLiteral("PERS"), QStringLiteral("00000101")), QStringList{QStringLiteral("00000001")});
    record.relink();
    EXPECT_EQ(boxes.messageTexts(), (QStringList{QStringLiteral("Updating all BRNs"),
                                                 QStringLiteral("Completed updating all BRNs linked to this Authority")}));
    // Subfield a takes the new text and keeps its link. Subfield b keeps its old text, Thandi, but
    // its KeyValue is emptied; it is not Null, which rowsOf would print as "-".
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT MARC, Item, CATValue, KeyValue FROM CAT WHERE BRN = '00000001' AND MARC = '700' ORDER BY Item")),
              (QStringList{QStringLiteral("700|a|Mokoena-Dube|00000101"), QStringLiteral("700|b|Thandi|")}));
}

// The two questions and whether anything is deleted after each answer.
TEST_P(AuthorityRecordTest, DeleteAsksTwiceAndStopsAtAnythingButYes)
{
    struct Case {
        QList<Answer> answers;
        int questions;
    };
    // Cancel at the first question must end it there, so one box is seen. Ok followed by No
    // reaches the second question and stops at that.
    for (const Case& c : {Case{{Answer::Cancel}, 1}, Case{{Answer::Ok, Answer::No}, 2}}) {
        boxes.clear();
        for (Answer a : c.answers)
            boxes.answer(a);
        // Type and number are set without loading the authority: remove() goes by these two.
        record.selectedType = QStringLiteral("SUBJ");
        record.number = QStringLiteral("00000102");
        record.remove();
        ASSERT_EQ(boxes.messages().size(), c.questions);
        EXPECT_EQ(record.number, QStringLiteral("00000102"));
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT ARN FROM AUTHORITIES WHERE ARNType = 'SUBJ' AND ARN = '00000102'")).size(), 1);
    }
    // boxes was last cleared before the second case, so its first and last messages are the two
    // questions. Each has the answer that deletes nothing as its default.
    const dialogs::Message first = boxes.messages().first();
    EXPECT_EQ(first.text, QStringLiteral("Delete?"));
    EXPECT_EQ(first.title, QStringLiteral("Delete Authority"));
    EXPECT_EQ(first.buttons, Buttons::OkCancel);
    EXPECT_EQ(first.icon, Icon::Exclamation);
    EXPECT_EQ(first.defaultButton, Answer::Cancel);
    const dialogs::Message second = boxes.messages().last();
    EXPECT_EQ(second.text, QStringLiteral("Are you sure?"));
    EXPECT_EQ(second.title, QStringLiteral("Delete Authority"));
    EXPECT_EQ(second.buttons, Buttons::YesNo);
    EXPECT_EQ(second.icon, Icon::Exclamation);
    EXPECT_EQ(second.defaultButton, Answer::No);

    boxes.clear();
    // A number of blanks counts as none: no question is asked, only the request to select one.
    record.number = QStringLiteral("  ");
    record.remove();
    EXPECT_EQ(boxes.messageTexts(), QStringList{QStringLiteral("Please select an ARN")});
}

// A PERS authority shares number 102 with the SUBJ one deleted.
TEST_P(AuthorityRecordTest, DeleteRemovesTheAuthorityAndItsLinksOnlyForItsType)
{
    addAuthority(QStringLiteral("PERS"), QStringLiteral("00000102"), {{QStringLiteral("a"), QStringLiteral("Rivera")}});
    // Both rows added to record 3 carry KeyValue 00000102, so the number alone cannot tell whose
    // link it is. Tag 701 belongs to the person and must survive; 606 belongs to the subject and
    // must go.
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES ('00000003', '701', 'a', '0', '0', 'Rivera', '00000102')"));
    db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) "
                                   "VALUES ('00000003', '606', 'a', '1', '0', 'Rivers', '00000102')"));
    enter(QStringLiteral("SUBJ"), QStringLiteral("102"));
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    record.remove();
    EXPECT_EQ(boxes.messageTexts(), (QStringList{QStringLiteral("Delete?"), QStringLiteral("Are you sure?"),
                                                 QStringLiteral("Deleting!!"), QStringLiteral("Complete")}));
    EXPECT_EQ(record.number, QString());
    EXPECT_FALSE(record.isShown());
    EXPECT_TRUE(rowsOf(QStringLiteral("SELECT BRN FROM CAT WHERE MARC = '606' AND KeyValue = '00000102'")).isEmpty());
    EXPECT_TRUE(rowsOf(QStringLiteral("SELECT ARN FROM AUTHORITIES WHERE ARNType = 'SUBJ' AND ARN = '00000102'")).isEmpty());
    EXPECT_TRUE(subfieldsOf(QStringLiteral("SUBJ"), QStringLiteral("00000102")).isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT BRN, MARC FROM CAT WHERE KeyValue = '00000102'")), QStringList{QStringLiteral("00000003|701")});
    EXPECT_EQ(subfieldsOf(QStringLiteral("PERS"), QStringLiteral("00000102")), QStringList{QStringLiteral("a|0|-|Rivera")});
    // The two thesaurus rows of subject 102, UF 104 and BT 105, are left in place by the delete.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT count(*) FROM THESAURUS WHERE ARNType = 'SUBJ' AND ARN = '00000102'")), QStringList{QStringLiteral("2")});
}

TEST_P(AuthorityRecordTest, AFailedDeleteLeavesAllThreeTablesAsTheyWere)
{
    // One row with three counts, so a single comparison covers all three tables.
    const QString everything = QStringLiteral(
        "SELECT (SELECT count(*) FROM CAT), (SELECT count(*) FROM AUTHORITYMARC), (SELECT count(*) FROM AUTHORITIES)");
    const QStringList before = rowsOf(everything);
    // Only the delete on AUTHORITIES is refused. Anything already removed from CAT or
    // AUTHORITYMARC must then come back, or the counts would differ.
    refuseStatements(db, Statement::Delete, QStringLiteral("AUTHORITIES"));
    record.selectedType = QStringLiteral("SUBJ");
    record.number = QStringLiteral("00000102");
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    record.remove();
    EXPECT_EQ(rowsOf(everything), before);
    EXPECT_TRUE(boxes.lastMessage().text.contains(QLatin1String(RefusedText)));
    EXPECT_EQ(boxes.lastMessage().icon, Icon::Critical);
    // After a successful delete the number is emptied; here it stays, as the authority still
    // exists.
    EXPECT_EQ(record.number, QStringLiteral("00000102"));
}

TEST_P(AuthorityRecordTest, ActivationLoadsTheHandedAuthorityOrDisablesTheThesaurus)
{
    // No PERS authority has number 999, so activation finds nothing to show and tells the user
    // which number was asked for.
    g().gCurrentARNType = QStringLiteral("PERS");
    g().gCurrentARN = QStringLiteral("00000999");
    record.activated();
    EXPECT_FALSE(record.isShown());
    EXPECT_FALSE(record.thesaurusEnabled());
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Authority 00000999 could not be loaded\r\nYou may have to relink this item"));
    EXPECT_EQ(boxes.lastMessage().icon, Icon::Exclamation);

    g().gCurrentARN = QStringLiteral("00000100");
    record.activated();
    EXPECT_TRUE(record.isShown());
    EXPECT_TRUE(record.thesaurusEnabled());
    EXPECT_EQ(record.selectedType, QStringLiteral("PERS"));
    // Still the one message from the failed activation: the second one loads without a box.
    EXPECT_EQ(boxes.messages().size(), 1);
}

// Find searches the selected type's field, PUBL on its own as well.
TEST_P(AuthorityRecordTest, FindSearchesTheFieldOfTheSelectedType)
{
    const QList<QPair<QString, int>> fields{{QStringLiteral("PERS"), 10}, {QStringLiteral("SUBJ"), 11}, {QStringLiteral("TITL"), 12},
                                            {QStringLiteral("CORP"), 13}, {QStringLiteral("KEYW"), 14}, {QStringLiteral("SERI"), 15},
                                            {QStringLiteral("PUBL"), 16}};
    for (const auto& [arnType, field] : fields) {
        // Starts at -1, which is no field in the table, so a request window that never opens fails
        // the check too. The callback runs within find(), while seen still exists, and cancels so
        // that no result window is needed.
        int seen = -1;
        engine.seNewSearch = true;
        windows.requests.push_back([&seen](cSearchEngine& e) {
            seen = e.seField;
            e.requestCancel();
        });
        record.selectedType = arnType;
        record.find();
        EXPECT_EQ(seen, field) << arnType.toStdString();
    }
    // The loop leaves PUBL selected, yet the search is for subjects (field 11) and the pick names
    // SUBJ and 00000103. The picked entry decides which authority is shown, not the type selected
    // before.
    engine.seNewSearch = true;
    windows.requests.push_back(searchFor(QStringLiteral("Cookery"), 11));
    windows.results.push_back(pick(QStringLiteral("ASUBJ00000103")));
    record.find();
    EXPECT_TRUE(record.isShown());
    EXPECT_EQ(record.number, QStringLiteral("00000103"));
    EXPECT_EQ(record.heading(), QStringLiteral("Cookery"));
}

// A TEST_P runs only for the parameters instantiated for its fixture, so without this line none of
// the tests above would run.
FOLIVAR_BOTH_ENGINES(AuthorityRecordTest);

} // namespace
} // namespace folivar::test

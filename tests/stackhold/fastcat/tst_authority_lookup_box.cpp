// The eight authority look-up boxes of the fast-cataloguing window, driven
// with keys and drop-downs as a cataloguer uses them.
#include "fastcat_window_test.h"

namespace folivar::test {
namespace {

using fastcat::AuthorityLookupBox;

// Starts each case on a record without authors, so the author boxes are empty and unlinked, with
// two authors in the library whose headings begin with "Smith".
class LookupBox : public FastCatWindowTest {
protected:
    void SetUp() override
    {
        // The search rows must be in place first, as the author below is added to the same
        // database.
        FastCatWindowTest::SetUp();
        // An author whose number is stored without its leading zeros.
        for (const auto& [item, text] : {std::pair{"a", "Smithson"}, std::pair{"b", "Ann"}})
            db::execute(g().gDB, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) "
                                                "VALUES ('PERS', '123', ?, '0', ?)"),
                        {QLatin1String(item), QLatin1String(text)});
        db::execute(g().gDB, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '123', 'Smithson, Ann')"));
        enter(QStringLiteral("3"));  // a record without authors
    }
    // The box's state is read from its background: in these cases yellow marks text edited by key
    // since the last drop-down, white the rest.
    static QColor colour(const QComboBox* box) { return box->palette().color(QPalette::Base); }
    static QStringList entries(const QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }
    static void dropDown(QComboBox* box)
    {
        // Showing the list is what triggers the look-up; it is hidden at once so that later keys
        // go to the box itself.
        box->showPopup();
        box->hidePopup();
    }
};

const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);

TEST_P(LookupBox, TypingUnlinksADropDownListsAndLinksTheFirstAPickLinksItsOwn)
{
    AuthorityLookupBox* authors = lookup(4);
    // The first key leaves the box white and the next ones turn it yellow, so S and "mi" are typed
    // apart.
    QTest::keyClick(authors, Qt::Key_S);
    EXPECT_EQ(colour(authors), White) << "the first character typed into an empty box";
    QTest::keyClicks(authors, QStringLiteral("mi"));
    EXPECT_EQ(colour(authors), Yellow);

    dropDown(authors);
    EXPECT_EQ(entries(authors), (QStringList{QStringLiteral("Smith, John"), QStringLiteral("Smithson, Ann")}));
    EXPECT_EQ(authors->currentText(), QStringLiteral("Smith, John"));
    // The first entry is taken and linked by the drop-down alone, without a pick.
    EXPECT_EQ(link(4), QStringLiteral("00000100"));
    EXPECT_EQ(colour(authors), White);

    QTest::keyClick(authors, Qt::Key_Down);  // picks the next entry
    EXPECT_EQ(authors->currentText(), QStringLiteral("Smithson, Ann"));
    // Stored as 123, the number is padded to eight digits in the link.
    EXPECT_EQ(link(4), QStringLiteral("00000123"));

    // A single Backspace is enough to drop the link, although most of the heading still stands.
    QTest::keyClick(authors, Qt::Key_Backspace);
    EXPECT_EQ(colour(authors), Yellow);
    EXPECT_TRUE(link(4).isEmpty());
}

TEST_P(LookupBox, DeleteKeyAndMouseEditsLeaveColourAndLink)
{
    AuthorityLookupBox* subjects = lookup(0);
    // The text is set from code and then looked up, which links "Rivers" before the edits below.
    subjects->setEditText(QStringLiteral("riv"));
    dropDown(subjects);
    ASSERT_EQ(link(0), QStringLiteral("00000102"));
    QTest::keyClick(subjects, Qt::Key_Home);
    QTest::keyClick(subjects, Qt::Key_Delete);
    EXPECT_EQ(subjects->currentText(), QStringLiteral("ivers"));
    subjects->lineEdit()->insert(QStringLiteral("R"));  // as a paste with the mouse does
    EXPECT_EQ(subjects->currentText(), QStringLiteral("Rivers"));
    EXPECT_EQ(colour(subjects), White);
    EXPECT_EQ(link(0), QStringLiteral("00000102"));
}

TEST_P(LookupBox, AnEmptyBoxDroppedDownOnlyTurnsWhiteAndEnterAddsNothing)
{
    AuthorityLookupBox* publisher = lookup(6);
    // Two characters are typed, as one alone would leave the box white, and then both are removed
    // to get an empty yellow box.
    QTest::keyClicks(publisher, QStringLiteral("ab"));
    QTest::keyClick(publisher, Qt::Key_Backspace);
    QTest::keyClick(publisher, Qt::Key_Backspace);
    ASSERT_EQ(colour(publisher), Yellow);
    dropDown(publisher);
    EXPECT_EQ(colour(publisher), White);
    EXPECT_EQ(publisher->count(), 0);

    QTest::keyClicks(publisher, QStringLiteral("Penguin"));
    // A plain editable combo box would insert the typed text as a new entry on Enter; here the
    // list stays empty.
    QTest::keyClick(publisher, Qt::Key_Return);
    EXPECT_EQ(publisher->count(), 0);
    EXPECT_EQ(publisher->currentText(), QStringLiteral("Penguin"));

    // Nothing matches: the typed text stays, unlinked.
    dropDown(publisher);
    EXPECT_EQ(publisher->currentText(), QStringLiteral("Penguin"));
    EXPECT_TRUE(link(6).isEmpty());
    EXPECT_EQ(colour(publisher), White);
}

TEST_P(LookupBox, ALoadedEntryKeepsItsRowsLink)
{
    // The row's key is changed to a number other than the one the look-up gives for Smith, John,
    // so the link shown can only come from the row.
    db::execute(g().gDB, QStringLiteral("UPDATE CAT SET KeyValue = '00000999' WHERE BRN = '00000002' AND MARC = '700'"));
    enter(QStringLiteral("2"));
    AuthorityLookupBox* authors = lookup(3);
    EXPECT_EQ(entries(authors), QStringList{QStringLiteral("Smith, John")});
    EXPECT_EQ(authors->itemData(0).toString(), QStringLiteral("00000999"));
    EXPECT_EQ(link(3), QStringLiteral("00000999"));
    // The record has a single author, so the second author box gets no entry.
    EXPECT_EQ(lookup(4)->count(), 0);
}

FOLIVAR_BOTH_ENGINES(LookupBox);

} // namespace
} // namespace folivar::test

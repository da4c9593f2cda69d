// The authority and thesaurus windows in the running frame, opened from the
// main menu and driven through their controls.
#include "authority_test.h"

#include "../../search/search_fixture.h"
#include "../support_frame.h"

#include "platform/db/sql.h"
#include "search/engine/windows/catalogue_search.h"
#include "stackhold/authorities/windows/authorities_window.h"
#include "stackhold/authorities/windows/register_authority_windows.h"
#include "stackhold/authorities/windows/thesaurus_window.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace folivar::test {
namespace {

// Works the Authorities and Thesaurus windows as a user would: a main menu entry opens one, a type
// and number followed by Return load a record, and buttons act on it. Checks read the controls
// first and then the rows in g().gDB. The two windows hand terms to each other, and part of that
// goes through the globals gCurrentARNType and gLinkedARN, which must be set before the thesaurus
// is opened. Windows stay open in the frame, so opening one by name again returns to the same
// widget with its state.
class AuthorityWindows : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    ProgramSearch search;
    FakeNewAuthority newAuthority;

    void SetUp() override
    {
        authorities::registerAuthorityWindows(newAuthority.port());
        ASSERT_TRUE(app.start());
        addSearchFixture(g().gDB);
        // The fake that stands in for creating an authority works on the program's own database,
        // so it is given the address once the frame has started.
        newAuthority.db = &g().gDB;
    }

    // RunMenuEntry is handed just the page, so the entry has to be selected first. The result is
    // whichever child window is active afterwards, which is why callers check its type.
    QWidget* runMainEntry(int position)
    {
        shell::MenuMain* page = shell::gMenuPages(0);
        page->selectEntry(position);
        shell::RunMenuEntry(*page);
        return app.main()->activeChild();
    }
    template <typename T>
    static T* control(QWidget* window, const QString& name)
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The type is chosen by the code stored with the entry, not by its caption. It must be set
    // before Return is pressed, because Return loads the record for the type and number as they
    // stand at that moment.
    static void enter(QWidget* window, const QString& type, const QString& number)
    {
        auto* types = control<QComboBox>(window, QStringLiteral("DBCombo1"));
        types->setCurrentIndex(types->findData(type));
        auto* box = control<QLineEdit>(window, QStringLiteral("Text1(0)"));
        box->setText(number);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void press(QWidget* window, const QString& button)
    {
        control<QPushButton>(window, button)->click();
    }
    static bool maximised(QWidget* window)
    {
        // The maximised state belongs to the MDI frame around the window, not to the window
        // itself. A window without such a parent counts as not maximised.
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        return sub && sub->isMaximized();
    }
};

TEST_P(AuthorityWindows, TheMainMenuOpensBothWindowsMaximised)
{
    auto* authorities = qobject_cast<authorities::AuthoritiesWindow*>(runMainEntry(7));
    ASSERT_NE(authorities, nullptr);
    EXPECT_EQ(authorities->windowTitle(), QStringLiteral("Authorities"));
    EXPECT_TRUE(maximised(authorities));
    // Hidden as long as no authority is loaded; the next test sees it appear after a number has
    // been entered.
    EXPECT_FALSE(control<QWidget>(authorities, QStringLiteral("Picture1"))->isVisible());
    auto* thesaurus = qobject_cast<authorities::ThesaurusWindow*>(runMainEntry(8));
    ASSERT_NE(thesaurus, nullptr);
    EXPECT_EQ(thesaurus->windowTitle(), QStringLiteral("Thesaurus"));
    EXPECT_TRUE(maximised(thesaurus));
    // The ampersand is part of the button's text: Qt makes the letter after it the shortcut and
    // does not draw it.
    EXPECT_EQ(control<QPushButton>(thesaurus, QStringLiteral("SSCommand3"))->text(), QStringLiteral("&Catalog"));
    EXPECT_FALSE(control<QPushButton>(thesaurus, QStringLiteral("SSCommand3"))->icon().isNull());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

TEST_P(AuthorityWindows, AnAuthorityIsLoadedAndGivenASubfieldThroughTheControls)
{
    QWidget* window = runMainEntry(7);
    // The box takes 100 and shows 00000100 after loading, unlike the merge tool, which looks
    // numbers up as typed.
    enter(window, QStringLiteral("PERS"), QStringLiteral("100"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000100"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Text2"))->text(), QStringLiteral("Smith, John"));
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("Picture1"))->isVisible());
    auto* grid = control<QTableView>(window, QStringLiteral("TDBGridS1"));
    auto* model = grid->model();
    // The grid's last row is the blank one for adding, so this index has to be taken before the
    // row is filled.
    const int addRow = model->rowCount() - 1;
    // Column 4 takes the subfield's text and column 1 its code. The row is not checked until
    // Relink has stored it, when the heading gains its third part.
    model->setData(model->index(addRow, 4), QStringLiteral("Jr."));
    model->setData(model->index(addRow, 1), QStringLiteral("c"));
    press(window, QStringLiteral("SSCommand1(2)"));  // Relink: stores the row and rebuilds the heading first
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Text2"))->text(), QStringLiteral("Smith, John, Jr."));

    press(window, QStringLiteral("SSCommand1(5)"));  // Delete, cancelled at the first question
    EXPECT_EQ(app.responder.lastMessage().text, QStringLiteral("Delete?"));
    // Three subfields are the two the authority came with plus the new c. The count shows both
    // that the added row reached the table and that the cancelled Delete removed nothing.
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT count(*) FROM AUTHORITYMARC WHERE ARNType = 'PERS' AND ARN = '00000100'")).toInt(), 3);
}

// New creates the pending partner, shown in RelARN, which the next relation
// button uses and empties.
TEST_P(AuthorityWindows, NewThenARelationButtonRelatesTheNewAuthority)
{
    QWidget* thesaurus = runMainEntry(8);
    enter(thesaurus, QStringLiteral("SUBJ"), QStringLiteral("103"));
    // The number the fake hands back when New asks for an authority. The window must ask once,
    // with the type of the term loaded in the thesaurus.
    newAuthority.answers = {QStringLiteral("00000400")};
    press(thesaurus, QStringLiteral("SSCommand1(1)"));
    EXPECT_EQ(newAuthority.typesAsked, QStringList{QStringLiteral("SUBJ")});
    // Looks for a window that is already open, so it proves that New itself brought up the
    // authority window with 00000400 loaded.
    QWidget* authorities = app.main()->openedWindow(QStringLiteral("Authorities"));
    ASSERT_NE(authorities, nullptr);
    EXPECT_EQ(control<QLineEdit>(authorities, QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000400"));

    // Brings back the thesaurus that was opened above, so the earlier pointer is still good and
    // the pending partner can be read from it.
    app.main()->openWindow(QStringLiteral("Thesaurus"));
    auto* partner = control<QLineEdit>(thesaurus, QStringLiteral("RelARN"));
    EXPECT_TRUE(partner->isVisible());
    EXPECT_EQ(partner->text(), QStringLiteral("00000400"));
    press(thesaurus, QStringLiteral("SSCommand2(0)"));
    EXPECT_TRUE(partner->text().isEmpty());
    // A relation is stored once from each side, so relating 00000103 and 00000400 gives two rows.
    // A count of 1 would mean that one of the terms does not know about the other.
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT count(*) FROM THESAURUS WHERE ARNType = 'SUBJ' AND "
                                                 "((ARN = '00000103' AND ARN2 = '00000400') OR (ARN = '00000400' AND ARN2 = '00000103'))"))
                  .toInt(),
              2);
}

// The thesaurus opened on a linked term hands it to the authority window;
// whatever is loaded there, the thesaurus shows its linked term again.
TEST_P(AuthorityWindows, TheLinkedTermComesBackAfterTheAuthorityWindow)
{
    // Both globals have to be in place before the window opens, since it is opening that makes the
    // thesaurus load the linked term. No type or number is entered by hand here.
    g().gCurrentARNType = QStringLiteral("SUBJ");
    g().gLinkedARN = QStringLiteral("00000102");
    QWidget* thesaurus = app.main()->openWindow(QStringLiteral("Thesaurus"));
    EXPECT_EQ(control<QLineEdit>(thesaurus, QStringLiteral("Text2"))->text(), QStringLiteral("Rivers"));
    // The two rows are the relations of 00000102, so the linked term arrives with its relations
    // and not just with its heading.
    EXPECT_EQ(control<QTableView>(thesaurus, QStringLiteral("TDBGridS1"))->model()->rowCount(), 2);

    press(thesaurus, QStringLiteral("LoadAuthority"));
    QWidget* authorities = app.main()->activeChild();
    ASSERT_NE(qobject_cast<authorities::AuthoritiesWindow*>(authorities), nullptr);
    EXPECT_TRUE(maximised(authorities));
    EXPECT_EQ(control<QLineEdit>(authorities, QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000102"));
    // Loads a record of another type over the linked one. If the thesaurus took its term from the
    // authority window on return, it would now show PERS 00000100 instead of Rivers.
    enter(authorities, QStringLiteral("PERS"), QStringLiteral("100"));

    app.main()->openWindow(QStringLiteral("Thesaurus"));
    EXPECT_EQ(control<QLineEdit>(thesaurus, QStringLiteral("Text1(0)"))->text(), QStringLiteral("00000102"));
    EXPECT_EQ(control<QLineEdit>(thesaurus, QStringLiteral("Text2"))->text(), QStringLiteral("Rivers"));
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(QLatin1Char('/')).toStdString();
}

FOLIVAR_BOTH_ENGINES(AuthorityWindows);

} // namespace
} // namespace folivar::test

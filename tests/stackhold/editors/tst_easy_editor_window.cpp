// The easy editor window in the running frame, opened from the main menu and
// driven through its controls offscreen: its starting state, a record loaded
// and edited, its own commands, its web link and master search, the search
// and authority windows it opens, and what it saves when it closes.
#include "../support_frame.h"
#include "modal_script.h"

#include "newlibrary/demo_library.h"
#include "shared/catalogue_upkeep.h"
#include "platform/db/sql.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/grid/code_combo_box.h"
#include "shared/status_label.h"
#include "stackhold/editors/easy_editor_window.h"
#include "stackhold/editors/editor_pictures.h"
#include "stackhold/editors/register_editor_windows.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace folivar::test {
namespace {

using editors::VuruViv;

// The full eight-digit form. The tests type "42" and expect this in the box and in the tables.
const QString kBRN = QStringLiteral("00000042");

// Starts of web links, as asked.
class RecordingLinkOpener final : public search::LinkOpener {
public:
    // A web address is logged with "url " in front and a program by its bare path, so the list
    // tells the two ways of opening a link apart.
    QStringList started;
    // Returns true, as a start that worked would, while nothing is opened.
    bool openUrl(const QUrl& url) override
    {
        started << QStringLiteral("url ") + url.toString();
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        started << program;
        // Holds the arguments of the latest start alone, so a test with several links clears it
        // between them.
        lastArguments = arguments;
        return true;
    }
    QStringList lastArguments;
};

// Takes any QObject, so it serves the editor window and the search dialogs alike. A missing name
// is recorded as a failure and null is returned, because EXPECT does not stop the test.
template <typename T>
T* control(QObject* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The same search for the modal script's steps, which get their dialog by reference.
template <typename T>
T* child(QDialog& window, const QString& name)
{
    return control<T>(&window, name);
}

void searchFor(QDialog& request, const QString& text)
{
    auto* box = child<QLineEdit>(request, QStringLiteral("Text1"));
    // Old search text is removed first, because keyClicks adds to what is in the box.
    box->clear();
    QTest::keyClicks(box, text);
    QTest::mouseClick(child<QPushButton>(request, QStringLiteral("Command1(0)")), Qt::LeftButton);
}

// Picks the first row that the window takes (Enter on each in turn); a
// window that takes none is cancelled.
void pickFirst(QDialog& results)
{
    auto* tree = child<QTreeView>(results, QStringLiteral("TreeView1"));
    // Rows in tree order; a row's own rows come when it is opened.
    QList<QModelIndex> rows;
    // Goes from the last row to the first and puts each in front, so rows 0, 1, 2 end up in the
    // list as 0, 1, 2.
    for (int row = tree->model()->rowCount() - 1; row >= 0; --row)
        rows.prepend(tree->model()->index(row, 0));
    // A picked row closes the window, and that ends the loop. A row that the window does not take,
    // such as a type heading, leaves it open, and the next row is tried.
    while (!rows.isEmpty() && results.isVisible()) {
        const QModelIndex at = rows.takeFirst();
        tree->setCurrentIndex(at);
        QTest::keyClick(tree, Qt::Key_Return);
        // Children may exist only after the row is opened, so they are counted after this. They go
        // in front of the remaining rows: a heading with two children and a second heading are
        // tried as heading, child, child, second heading.
        tree->expand(at);
        for (int row = tree->model()->rowCount(at) - 1; row >= 0; --row)
            rows.prepend(tree->model()->index(row, 0, at));
    }
    if (results.isVisible()) {
        // The window is modal, so leaving it open would keep the test waiting. The failure is
        // recorded and the window cancelled so that the call that opened it returns.
        ADD_FAILURE() << "no row could be picked";
        QTest::mouseClick(child<QPushButton>(results, QStringLiteral("Command1(1)")), Qt::LeftButton);
    }
}

// Runs the window in a started program with one record, once for each database engine given as the
// parameter. Link starts go to the recording opener, and message boxes are answered by the
// responder of the frame. The tests use the controls by name and compare the tables with what the
// controls show.
class EasyEditorWindow : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    ProgramSearch programSearch;
    RecordingLinkOpener opener;

    void SetUp() override
    {
        editors::registerEditorWindows();
        ASSERT_TRUE(app.start());
        // The description is the marker '{old}': a test sees that the record was saved when the
        // marker is gone. The type, link and reading ages have values of their own, so each can be
        // recognised in its control.
        db::execute(g().gDB, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, HyperLink, ReadFrom, ReadTo, MasterBRN) "
                                            "VALUES (?, '02', '{old}', 'example.org', '5', '9', '')"),
                    {kBRN});
        // One ordinary title, one subfield without a value for the command that removes blank
        // lines, and one author linked to the authority inserted below.
        addSubfield(QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("Salt river"));
        addSubfield(QStringLiteral("101"), QStringLiteral("a"), QString());
        addSubfield(QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("Mokoena"), QStringLiteral("00000100"));
        db::execute(g().gDB, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('PERS', '00000100', 'Mokoena')"));
    }

    // The default link is a single blank, which is how these tests write a row without a link.
    void addSubfield(const QString& tag, const QString& item, const QString& value, const QString& link = QStringLiteral(" "))
    {
        db::execute(g().gDB, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, Indicators, CATValue, KeyValue) "
                                            "VALUES (?, ?, ?, '0', '0', '  ', ?, ?)"),
                    {kBRN, tag, item, value, link});
    }
    QString description(const QString& brn = kBRN)
    {
        return db::scalar(g().gDB, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = ?"), {brn}).toString();
    }

    // Entry 5 of the first menu page. The opener is replaced on each opening, before a test can
    // click the link, so no real program is started. Null when another window is active.
    VuruViv* openFromMenu()
    {
        shell::MenuMain* page = shell::gMenuPages(0);
        page->selectEntry(5);
        shell::RunMenuEntry(*page);
        auto* window = qobject_cast<VuruViv*>(app.main()->activeChild());
        if (window)
            window->setLinkOpener(&opener);
        return window;
    }
    // The window with the record loaded by its number and Enter.
    VuruViv* openOnRecord()
    {
        VuruViv* window = openFromMenu();
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        // The box is filled with the short number, and Return loads the record.
        auto* box = control<QLineEdit>(window, QStringLiteral("Text1(0)"));
        box->setText(QStringLiteral("42"));
        QTest::keyClick(box, Qt::Key_Return);
        return window;
    }
    static QTableView* grid(QWidget* window) { return control<QTableView>(window, QStringLiteral("TDBGridS1")); }
    static void press(QWidget* window, const char* button)
    {
        control<QPushButton>(window, QString::fromLatin1(button))->click();
    }
    // Makes the row of a tag current, in the value column.
    static int goToTag(QWidget* window, const QString& tag)
    {
        // Looks the tag up in column 5 of the model and makes column 2, the value, current in that
        // row. Reading through the model works for hidden columns too. The first row with the tag
        // wins; without one the test fails and -1 comes back.
        QTableView* view = grid(window);
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 5).data().toString() == tag) {
                view->setCurrentIndex(view->model()->index(row, 2));
                return row;
            }
        ADD_FAILURE() << "no row of " << tag.toStdString();
        return -1;
    }
};

// Opens the window with a reading-age word and a default type in the settings, chooses the menu
// entry again, then closes the window and opens it with the word missing.
TEST_P(EasyEditorWindow, OpensFromTheMenuMaximisedOnceWithOnlyTheBarsShown)
{
    db::execute(g().gDB, QStringLiteral("UPDATE GLOBAL SET ReadingAgeDescription = 'Grade', DefaultPubType = '03'"));
    // The program works from the settings it has read, so a change made in the table has to be
    // read again before the window opens.
    ReadGlobalRow();
    VuruViv* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(u'/').toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Easy Cataloging"));
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("Label5"))->text(), QStringLiteral("Grade"));
    EXPECT_EQ(control<CodeComboBox>(window, QStringLiteral("DBCombo1"))->code().toString(), QStringLiteral("03"));
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("Picture2(0)"))->isVisible());
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("Picture2(3)"))->isVisible());
    EXPECT_FALSE(control<QWidget>(window, QStringLiteral("Picture1"))->isVisible());
    // These commands need a record, and none is loaded yet.
    for (const char* name : {"btnCopy", "btnAuthority", "btnRelink", "btnStock", "btnDelete"})
        EXPECT_FALSE(control<QPushButton>(window, QString::fromLatin1(name))->isEnabled()) << name;
    auto* link = control<QLabel>(window, QStringLiteral("Label2"));
    EXPECT_EQ(link->text(), QStringLiteral("http://"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("Click to Hyperlink"));
    EXPECT_TRUE(link->font().bold());

    // The menu again only activates the open window.
    EXPECT_EQ(openFromMenu(), window);
    EXPECT_EQ(app.main()->findChildren<VuruViv*>().size(), 1);

    // Without a word for the reading ages the label is empty.
    window->close();
    // The closed window goes with this deferred delete. Otherwise the menu would bring it back
    // with the label it had.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db::execute(g().gDB, QStringLiteral("UPDATE GLOBAL SET ReadingAgeDescription = NULL"));
    ReadGlobalRow();
    VuruViv* again = openFromMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(control<QLabel>(again, QStringLiteral("Label5"))->text(), QString());
}

// Follows one loaded record through the grid: the columns, the link icon, the windows for
// authority and stock, editing in a cell, resizing, and the notes box. The steps build on each
// other; the title changed in the grid is the text the notes box opens with.
TEST_P(EasyEditorWindow, ARecordIsLoadedEditedAndItsRowsFollowTheGridsRules)
{
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Text1(0)"))->text(), kBRN);
    EXPECT_TRUE(control<QWidget>(window, QStringLiteral("Picture1"))->isVisible());
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("HyperLink"))->text(), QStringLiteral("example.org"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("ReadFrom"))->text(), QStringLiteral("5"));
    QTableView* view = grid(window);
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("btnCopy"))->isEnabled());

    // Only the value, occurrence and link columns and the description show;
    // the description cannot be edited.
    QStringList shown;
    // Goes through the model's columns and leaves out the hidden ones, so the list is in model
    // order.
    for (int column = 0; column < view->model()->columnCount(); ++column)
        if (!view->isColumnHidden(column))
            shown << view->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Description"), QStringLiteral("Value"), QStringLiteral("Seg"),
                                  QStringLiteral("Value")}));
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(view->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    // A linked row of a linkable subfield: the icon stands left of the value cell.
    const int authorRow = goToTag(window, QStringLiteral("700"));
    auto* icon = control<QLabel>(window, QStringLiteral("Picture4"));
    EXPECT_TRUE(icon->isVisible());
    // The same chain links as the classic editor's, not a style's file icon.
    const QPixmap picture = icon->pixmap();
    EXPECT_EQ(picture.toImage(), editors::linkPicture(picture.width()).toImage());
    // The cell and the icon lie in different widgets. The position is converted to the icon's
    // parent, so that the two x values can be compared.
    const QPoint valueCell = view->viewport()->mapTo(icon->parentWidget(), QPoint(view->columnViewportPosition(2), 0));
    EXPECT_EQ(icon->x() + icon->width(), valueCell.x());
    // The expected y is counted from the grid's frame, not from its viewport. With the grid at 0,
    // a frame of 1, a row position of 40 and a row height of 20, the icon stands at 61.
    EXPECT_EQ(icon->y(), view->mapTo(icon->parentWidget(), QPoint(0, view->frameWidth())).y()
                             + view->rowViewportPosition(authorRow) + view->rowHeight(authorRow));
    EXPECT_TRUE(control<QPushButton>(window, QStringLiteral("btnAuthority"))->isEnabled());
    // Without the thesaurus and stock windows in this program the main window answers.
    app.responder.clear();
    press(window, "btnAuthority");
    press(window, "btnStock");
    EXPECT_EQ(app.responder.messageTexts(),
              (QStringList{QStringLiteral("The window Thesaurus is not available in this version of Stackhold."),
                           QStringLiteral("The window StockControl is not available in this version of Stackhold.")}));
    // The link and the record number are handed over in globals before the window is asked for, so
    // they are set even though neither window could open.
    EXPECT_EQ(g().gLinkedARN, QStringLiteral("00000100"));
    EXPECT_EQ(g().gCurrentBRN, kBRN);
    // This row has no link, so the icon must go.
    goToTag(window, QStringLiteral("101"));
    EXPECT_FALSE(icon->isVisible());

    // Enter starts editing, Esc ends it; a cell edit leaves the value column current.
    const int titleRow = goToTag(window, QStringLiteral("200"));
    // Starts outside the value column to show that Return opens an editor in another column too.
    view->setCurrentIndex(view->model()->index(titleRow, 3));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Column 3 is made current on purpose: if the edit below did not move the cell, the check for
    // column 2 would fail.
    view->setCurrentIndex(view->model()->index(titleRow, 3));
    // Writing through the model takes the path that an editor's text takes, so the value must
    // reach the table.
    view->model()->setData(view->model()->index(titleRow, 2), QStringLiteral("Salt river delta"));
    EXPECT_EQ(view->currentIndex().column(), 2);
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = '200'"), {kBRN}).toString(),
              QStringLiteral("Salt river delta"));

    // A column resized: its header section goes with it.
    QHeaderView* header = view->horizontalHeader();
    // The header and the cells must move together: after 40 pixels more in column 1, column 2 has
    // to start at the same place in both.
    header->resizeSection(1, header->sectionSize(1) + 40);
    EXPECT_EQ(header->sectionViewportPosition(2), view->columnViewportPosition(2));
    EXPECT_EQ(header->sectionSize(1), view->columnWidth(1));

    // Notes: the box over the value cell, 6 rows high, the gauge under it.
    goToTag(window, QStringLiteral("200"));
    press(window, "btnEdit");
    auto* notes = control<QPlainTextEdit>(window, QStringLiteral("Text4"));
    auto* gauge = control<QProgressBar>(window, QStringLiteral("ProgressBar1"));
    ASSERT_TRUE(notes->isVisible());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Salt river delta"));
    // Six rows high, so 120 pixels when a row has 20. The gauge starts where the box ends.
    EXPECT_EQ(notes->height(), 6 * view->rowHeight(titleRow));
    EXPECT_EQ(notes->width(), view->columnWidth(2));
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_EQ(gauge->y(), notes->y() + notes->height());
    // "Salt river delta" has 16 of 250 characters: 1600 / 250 is 6.4, and whole numbers make it 6.
    EXPECT_EQ(gauge->value(), 16 * 100 / 250);
    EXPECT_FALSE(view->isEnabled());
    // Leaving the box for another control closes it with its gauge and turns the grid on again.
    control<QLineEdit>(window, QStringLiteral("HyperLink"))->setFocus();
    EXPECT_FALSE(notes->isVisible());
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_TRUE(view->isEnabled());
}

// A line break is stored as CR LF, two of the box's 250 characters: typing
// stops where the stored value would be full, so nothing typed is cut.
TEST_P(EasyEditorWindow, TheNotesBoxCountsALineBreakAsTheTwoCharactersItStores)
{
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    QTableView* view = grid(window);
    const int titleRow = goToTag(window, QStringLiteral("200"));
    press(window, "btnEdit");
    auto* notes = control<QPlainTextEdit>(window, QStringLiteral("Text4"));
    auto* gauge = control<QProgressBar>(window, QStringLiteral("ProgressBar1"));
    ASSERT_TRUE(notes->isVisible());
    // Emptied and filled with keys, because the limit under test acts on typing.
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_Delete);
    QTest::keyClicks(notes, QString(124, QLatin1Char('a')));
    QTest::keyClick(notes, Qt::Key_Return);
    // 124 letters and 2 for the line break are 126. 12600 / 250 is 50.4, shown as 50.
    EXPECT_EQ(gauge->value(), 126 * 100 / 250);
    // 126 are used, so 124 of these 125 letters fit and the last one is dropped.
    QTest::keyClicks(notes, QString(125, QLatin1Char('b')));
    // A line break more finds no room either.
    QTest::keyClick(notes, Qt::Key_Backspace);
    // The backspace brought the count to 249. A line break needs two places and is refused, while
    // the single letter after it still fits and fills the box to 250.
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClick(notes, Qt::Key_B);
    const QString shown = QString(124, QLatin1Char('a')) + u'\n' + QString(124, QLatin1Char('b'));
    EXPECT_EQ(notes->toPlainText(), shown);
    EXPECT_EQ(gauge->value(), 100);
    app.responder.clear();
    control<QLineEdit>(window, QStringLiteral("HyperLink"))->setFocus();
    EXPECT_FALSE(notes->isVisible());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(u'/').toStdString();
    // The box holds the break as one character and the grid as two, so the stored value is 124 + 2
    // + 124 = 250 long.
    EXPECT_EQ(view->model()->index(titleRow, 2).data().toString(),
              QString(124, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(124, QLatin1Char('b')));
}

// Leaves the editor for the next window and returns, twice, and after each return measures the
// grid against its panel and the columns against the grid.
TEST_P(EasyEditorWindow, TheGridKeepsItsWidthWhenTheWindowIsActivatedAgain)
{
    // A fixed size makes the widths below independent of the size the frame would start with.
    app.main()->resize(1280, 800);
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    QTableView* view = grid(window);
    QWidget* panel = control<QWidget>(window, QStringLiteral("Picture1"));
    const auto fillsItsPanel = [&] {
        // Layout changes arrive through the event loop, so it runs before anything is measured.
        // Four pixels are allowed for borders.
        QApplication::processEvents();
        return view->width() >= panel->width() - 4 && panel->width() > window->width() / 2;
    };
    // Adds up the visible columns. In a grid 800 pixels wide they must take more than 400, which
    // columns shrunk to a sliver would not.
    const auto columnsFillTheGrid = [&] {
        int shown = 0;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                shown += view->columnWidth(c);
        return shown > view->width() / 2;
    };
    ASSERT_TRUE(fillsItsPanel()) << view->width() << " of " << panel->width();
    EXPECT_TRUE(columnsFillTheGrid());
    // To the menu and back, as Ctrl+Tab does, and the same after a window
    // the editor opened has closed.
    QMdiArea* area = app.main()->area();
    // The area activates its frames, not the widgets inside them, so the editor's frame is needed
    // to come back to it.
    auto* editorFrame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    for (int round = 0; round < 2; ++round) {
        area->activateNextSubWindow();
        QApplication::processEvents();
        area->setActiveSubWindow(editorFrame);
        EXPECT_TRUE(fillsItsPanel()) << round << ": " << view->width() << " of " << panel->width();
        EXPECT_TRUE(columnsFillTheGrid()) << round;
    }
}

TEST_P(EasyEditorWindow, TheButtonBarHasEvenGapsAndWholeCaptions)
{
    VuruViv* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    QList<QPushButton*> buttons;
    for (QPushButton* b : control<QWidget>(window, QStringLiteral("Picture2(3)"))->findChildren<QPushButton*>())
        buttons << b;
    // findChildren knows nothing about positions, so the buttons are sorted from left to right
    // before neighbours are compared.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    ASSERT_EQ(buttons.size(), 13);
    // right() is the last pixel inside the button, so two buttons that touch give 1. A gap must
    // therefore be greater than 1.
    const int gap = buttons[1]->x() - buttons[0]->geometry().right();
    EXPECT_GT(gap, 1);
    for (int i = 1; i < buttons.size(); ++i) {
        // Each gap may differ by one pixel from the first, which leaves room for rounding.
        EXPECT_NEAR(buttons[i]->x() - buttons[i - 1]->geometry().right(), gap, 1) << buttons[i]->objectName().toStdString();
        // The & marks the shortcut letter and is not drawn, so it is taken out before the caption
        // is measured.
        EXPECT_GE(buttons[i]->width(), buttons[i]->fontMetrics().horizontalAdvance(buttons[i]->text().remove(u'&')))
            << buttons[i]->objectName().toStdString();
    }
}

// Both commands change the record's rows and must show the result in the grid at once, so the row
// count is compared in the table and in the grid each time.
TEST_P(EasyEditorWindow, UpdateAndReloadActOnTheRecordShownAndShowItAgain)
{
    db::execute(g().gDB, QStringLiteral("DELETE FROM PUBMARCS"));
    // The record's type '02' now has two default subfields: 300 a, which the record lacks, and 200
    // a, which it has.
    db::execute(g().gDB, QStringLiteral("INSERT INTO PUBMARCS (PubType, MARC, Item) VALUES ('02', '300', 'a'), ('02', '200', 'a')"));
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    const auto rows = [] {
        return db::scalar(g().gDB, QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = ?"), {kBRN}).toInt();
    };
    app.responder.clear();
    // The answer is queued before the press, because the question is asked while the button's
    // command runs.
    app.responder.answer(dialogs::Answer::Yes);
    press(window, "SSCommand4(0)");
    EXPECT_EQ(app.responder.messageTexts(), QStringList{QStringLiteral("Remove Blank Lines ?")});
    // The row 101 has no value and goes, which leaves 200 and 700.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(grid(window)->model()->rowCount(), 2);
    EXPECT_NE(description(), QStringLiteral("{old}"));

    press(window, "SSCommand4(1)");
    // 300 a is added, 200 a is not added a second time, so two rows become three. The title keeps
    // its value.
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(grid(window)->model()->rowCount(), 3);
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = '200'"), {kBRN}).toString(),
              QStringLiteral("Salt river"));
    EXPECT_EQ(StatusText(), QStringLiteral("Ready"));
}

TEST_P(EasyEditorWindow, TheWebLinkStartsTheSettingsProgramWithTheLinkAsOneArgument)
{
    // The setting holds a program and an option in one string. The part up to the blank is
    // started, and the option goes in front of the link.
    g().gExplorer = QStringLiteral("/usr/bin/browser --new-window");
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    auto* link = control<QLabel>(window, QStringLiteral("Label2"));
    auto* box = control<QLineEdit>(window, QStringLiteral("HyperLink"));
    struct Case {
        QString typed;
        QStringList arguments;  // empty: nothing started
        QStringList told;
    };
    const QString shellish = QStringLiteral("http://www.example.org/a;touch pwned.txt");
    // A case gives the text in the box, the arguments expected and the messages expected. An empty
    // argument list stands for no start at all.
    const Case cases[] = {
        // A web address goes to the program as typed, one argument that no shell reads.
        {shellish, {QStringLiteral("--new-window"), shellish}, {}},
        {QStringLiteral("www.example.org/b"), {QStringLiteral("--new-window"), QStringLiteral("http://www.example.org/b")}, {}},
        // Text without a scheme goes as typed, as the last argument; an option never.
        {QStringLiteral("www.example.org; touch pwned.txt"),
         {QStringLiteral("--new-window"), QStringLiteral("www.example.org; touch pwned.txt")},
         {}},
        {QStringLiteral("--remote-debugging-port=9222"), {}, {QStringLiteral("Cannot load /usr/bin/browser --new-window")}},
        {QString(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The cases share one window and one opener, so the records of the case before are
        // cleared.
        opener.started.clear();
        opener.lastArguments.clear();
        app.responder.clear();
        box->setText(c.typed);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(opener.started, c.arguments.isEmpty() ? QStringList() : QStringList{QStringLiteral("/usr/bin/browser")});
        EXPECT_EQ(opener.lastArguments, c.arguments);
        EXPECT_EQ(app.responder.messageTexts(), c.told);
    }
}

// Next in this window saves the record, empties the number box and hides the grid. The test then
// goes on to the popup of the top bar and to the button that folds the link row away.
TEST_P(EasyEditorWindow, NextSavesEmptiesTheBoxAndHidesTheGridAndTheTopBarOpensThePopup)
{
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    press(window, "SSCommand2");
    EXPECT_NE(description(), QStringLiteral("{old}"));
    EXPECT_EQ(control<QLineEdit>(window, QStringLiteral("Text1(0)"))->text(), QString());
    EXPECT_FALSE(control<QWidget>(window, QStringLiteral("Picture1"))->isVisible());

    auto* popup = control<QMenu>(window, QStringLiteral("mnuPopup"));
    // A real right click near the corner of the bar, away from its controls.
    QTest::mouseClick(control<QWidget>(window, QStringLiteral("Picture2(0)")), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(popup->isVisible());
    QStringList items;
    for (QAction* item : popup->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text() + (item->isEnabled() ? "" : " (off)"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("Find ..."), QStringLiteral("-"), QStringLiteral("New Publication ..."),
                                  QStringLiteral("Copy From ..."), QStringLiteral("Stock ...")}));
    popup->close();

    // "&Extras" twice: the link row back, the bar at its top plus 1.1 times its height.
    auto* bar = control<QWidget>(window, QStringLiteral("Picture2(0)"));
    auto* box = control<QLineEdit>(window, QStringLiteral("HyperLink"));
    press(window, "SSCommand5");
    EXPECT_FALSE(box->isVisible());
    // With the link row hidden the bar ends where that row began.
    EXPECT_EQ(bar->height(), box->y());
    press(window, "SSCommand5");
    EXPECT_TRUE(box->isVisible());
    // With the row back, the bar reaches a tenth of the box's height below it: a box at 60 with
    // height 20 gives 60 + 22 = 82.
    EXPECT_EQ(bar->height(), box->y() + int(box->height() * 1.1));
}

// The record is saved both when the window closes and when the program ends, so each way out is
// tried with the marker in place.
TEST_P(EasyEditorWindow, ClosingTheWindowOrTheProgramSavesTheRecordInTheBox)
{
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    // The box already holds the 9 that was stored, so the typed 2 makes it 92.
    QTest::keyClicks(control<QLineEdit>(window, QStringLiteral("ReadTo")), QStringLiteral("2"));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(description(), QStringLiteral("{old}"));
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT ReadTo FROM PUBS WHERE BRN = ?"), {kBRN}).toString(),
              QStringLiteral("92"));

    // Puts the marker back, so that the second half can't pass on the save of the first.
    db::execute(g().gDB, QStringLiteral("UPDATE PUBS SET ISBD = '{old}'"));
    window = openOnRecord();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(app.main()->shutDown());
    EXPECT_TRUE(app.ended);
    // The program has ended here, so the table is read through the fixture's own connection.
    const db::Database& db = app.fixture.db();
    EXPECT_NE(db::scalar(db, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = ?"), {kBRN}).toString(), QStringLiteral("{old}"));
}

// Looks for a master record three times: another record, the record itself, and a cancelled
// search. The two later rounds must leave the number from the first one in the box.
TEST_P(EasyEditorWindow, TheMasterSearchTakesAnotherRecordAndRefusesTheRecordItself)
{
    db::execute(g().gDB, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES ('00000043', '01', 'Salt marsh')"));
    db::execute(g().gDB, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES "
                                        "('00000043', '200', 'a', '0', '0', 'Salt marsh')"));
    // The description gets the title in place of the marker, so that the results list has a text
    // by which this record can be picked.
    db::execute(g().gDB, QStringLiteral("UPDATE PUBS SET ISBD = 'Salt river' WHERE BRN = ?"), {kBRN});
    VuruViv* window = openOnRecord();
    ASSERT_NE(window, nullptr);
    // The records were inserted with SQL, so their index terms are as well. Both get SALT, and one
    // search finds the two.
    for (const char* brn : {"00000043", "00000042"})
        db::execute(g().gDB, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES (?, '200', 'SALT')"),
                    {QString::fromLatin1(brn)});
    auto* master = control<QLineEdit>(window, QStringLiteral("Text1(2)"));
    struct Case {
        QString picked;  // empty: cancelled
        QString master;
        QStringList told;
    };
    // The order matters: the cases run in the same window, and the second and third expect the
    // 00000043 set by the first.
    const Case cases[] = {
        {QStringLiteral("Salt marsh"), QStringLiteral("00000043"), {}},
        {QStringLiteral("Salt river"), QStringLiteral("00000043"), {QStringLiteral("You have selected the same Master BRN as itself")}},
        {QString(), QStringLiteral("00000043"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        app.responder.clear();
        // The rounds share one search engine, so the flag is set again before each of them.
        ProgramSearchEngine().seNewSearch = true;
        // A script of its own for each round, so the pending count below speaks of this round
        // alone.
        ModalScript script;
        if (c.picked.isEmpty()) {
            script.on(QStringLiteral("SearchRequest"), [](QDialog& request) {
                QTest::mouseClick(child<QPushButton>(request, QStringLiteral("Command1(1)")), Qt::LeftButton);
            });
        } else {
            script.on(QStringLiteral("SearchRequest"), [](QDialog& request) { searchFor(request, QStringLiteral("salt")); })
                .on(QStringLiteral("SearchResults"), [&c](QDialog& results) {
                    auto* tree = child<QTreeView>(results, QStringLiteral("TreeView1"));
                    // Goes by the title in the row, not by position, so the order of the results
                    // does not matter. Return then picks the row made current.
                    for (int row = 0; row < tree->model()->rowCount(); ++row)
                        if (tree->model()->index(row, 0).data().toString().contains(c.picked))
                            tree->setCurrentIndex(tree->model()->index(row, 0));
                    QTest::keyClick(tree, Qt::Key_Return);
                });
        }
        control<QToolButton>(window, QStringLiteral("Picture3"))->click();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(master->text(), c.master);
        EXPECT_EQ(app.responder.messageTexts(), c.told);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(app.responder.lastMessage().icon, dialogs::Icon::Exclamation);
        }
    }
    // The new master is looked for in the table after the close, because closing is what saves the
    // record.
    window->close();
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT MasterBRN FROM PUBS WHERE BRN = ?"), {kBRN}).toString(),
              QStringLiteral("00000043"));
}

// The demo library, searched and linked through the real search windows.
TEST_P(EasyEditorWindow, FindsARecordAndLinksAnAuthorThroughTheSearchWindows)
{
    // The fixture's rows are removed, so what the searches find comes from the demo library alone.
    db::execute(g().gDB, QStringLiteral("DELETE FROM CAT"));
    db::execute(g().gDB, QStringLiteral("DELETE FROM PUBS"));
    db::execute(g().gDB, QStringLiteral("DELETE FROM AUTHORITIES"));
    addDemoLibrary(g().gDB, DemoSize{}, QDate(2026, 12, 17));
    // Built from the rows just added, so it must come after them.
    RefreshAllDerivedData(g().gDB);
    VuruViv* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    {
        // The block ends this script before the second search makes its own.
        ModalScript script;
        script.on(QStringLiteral("SearchRequest"), [](QDialog& request) { searchFor(request, QStringLiteral("history")); })
            .on(QStringLiteral("SearchResults"), pickFirst);
        press(window, "btnFind");
        EXPECT_EQ(script.pending(), 0) << app.responder.messageTexts().join(u'/').toStdString();
    }
    const QString brn = control<QLineEdit>(window, QStringLiteral("Text1(0)"))->text();
    // The expected record is not known beforehand. The number that the search put into the box is
    // used from here on.
    ASSERT_EQ(brn.size(), 8);
    EXPECT_EQ(window->core().shownBRN(), brn);
    EXPECT_TRUE(db::scalar(g().gDB, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = '200' AND Item = 'a'"), {brn})
                    .toString()
                    .contains(QStringLiteral("history"), Qt::CaseInsensitive));
    EXPECT_TRUE(grid(window)->isVisible());

    // The author unlinked and renamed: X&Ref finds the authority and links the field to it.
    db::execute(g().gDB, QStringLiteral("UPDATE CAT SET KeyValue = ' ', CATValue = 'Smith' WHERE BRN = ? AND MARC = '700' AND Item = 'a'"),
                {brn});
    // The statement above covers 700 a; this one also clears the link of the other 700 rows, so no
    // link is left from the demo data.
    db::execute(g().gDB, QStringLiteral("UPDATE CAT SET KeyValue = ' ' WHERE BRN = ? AND MARC = '700'"), {brn});
    auto* box = control<QLineEdit>(window, QStringLiteral("Text1(0)"));
    // The rows were changed straight in the table, so Return loads the record again before its 700
    // row is looked for.
    QTest::keyClick(box, Qt::Key_Return);
    goToTag(window, QStringLiteral("700"));
    {
        ModalScript script;
        script.on(QStringLiteral("SearchRequest"), [](QDialog& request) { searchFor(request, QStringLiteral("smith")); })
            .on(QStringLiteral("SearchResults"), pickFirst);
        app.responder.answer(dialogs::Answer::Yes);  // "Add in all the details"
        press(window, "btnAuthority");
        EXPECT_EQ(script.pending(), 0);
    }
    // The expected number comes from the authority's own subfields, where the name searched for is
    // the value of item a.
    const QString arn = db::scalar(g().gDB, QStringLiteral("SELECT ARN FROM AUTHORITYMARC WHERE ARNType = 'PERS' AND Item = 'a' "
                                                          "AND ARNValue = 'Smith'"))
                            .toString();
    ASSERT_FALSE(arn.isEmpty());
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT KeyValue FROM CAT WHERE BRN = ? AND MARC = '700' AND Item = 'a'"), {brn})
                  .toString(),
              arn);
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT CATValue FROM CAT WHERE BRN = ? AND MARC = '700' AND Item = 'a'"), {brn})
                  .toString(),
              QStringLiteral("Smith"));
}

FOLIVAR_BOTH_ENGINES(EasyEditorWindow);

} // namespace
} // namespace folivar::test

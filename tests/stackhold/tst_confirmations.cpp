// Every question that deletes, merges, promotes or changes many rows, asked
// through the real windows of the running program on the demo library: its
// text, its buttons and the button Enter presses, which keeps the rows it
// asks about as they were.
#include "support_frame.h"

#include "newlibrary/demo_library.h"
#include "platform/db/sql.h"
#include "platform/report/report_form.h"
#include "search/engine/windows/catalogue_search.h"
#include "stackhold/authorities/windows/register_authority_windows.h"
#include "stackhold/editors/cataloguing_ubound.h"
#include "stackhold/editors/register_editor_windows.h"
#include "stackhold/fastcat/windows/register_fastcat_windows.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/parameters/register_parameter_windows.h"
#include "stackhold/shell/grid_window.h"
#include "stackhold/shell/shell_hooks.h"
#include "stackhold/shell/shell_reports.h"
#include "stackhold/stock/register_stock_windows.h"
#include "stackhold/tools/windows/register_tool_windows.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace folivar::test {
namespace {

using dialogs::Answer;
using dialogs::Buttons;

// One question: how the librarian comes to it and what it guards.
struct Question {
    // Names the question in the trace of a failure, since one test body runs the whole list.
    const char* where;
    // Has to equal the message, or be its ending after a blank line when the window gives a reason
    // first.
    QString text;
    Buttons buttons;
    // Compared with the default answer worked out from the recorded message; no key is sent to the
    // message box itself.
    Answer enter;                    // the answer Enter gives
    std::function<void()> ask;       // drives the window up to the question
    // A query giving one number. It runs before and after the question with `values` bound to its
    // placeholders, so it must not depend on anything the window shows.
    QString rows;                    // counts the rows the question is about
    QVariantList values = {};
    // Stays 0 where the default answer leaves everything as it was. The linked cataloguing row has
    // -1, because the Ok given to the box before it has already removed the row itself.
    int change = 0;                  // what Enter's answer does to that count
    // Queued in this order before the window is driven. The question under test gets no queued
    // answer, so these must cover exactly the boxes that come first.
    QList<Answer> answeredBefore = {};  // the boxes asked before it
};

// SetUp starts the program, fills it with demo data and picks or adds the rows the questions need;
// the helpers then work the windows as a librarian would. One running program serves the whole
// list, so the state a window is left in carries over from one question to the next.
class Confirmations : public ::testing::TestWithParam<db::Engine> {
protected:
    StartedStackhold app{GetParam()};
    ProgramSearch search;
    QString member;       // a member without open loans
    QString copy, title;  // a copy not on loan, and its title
    QString arnType, arn;                 // an authority with subfields
    QString termType, term;               // a thesaurus term with relations
    QString linkedTitle, linkedTag, linkedItem;  // a subfield linked to an authority

    void SetUp() override
    {
        // The windows are registered before the program starts; the tests later reach them by menu
        // page and position through open().
        parameters::registerParameterWindows();
        authorities::registerAuthorityWindows([](const QString&) { return QString(); });
        members::registerMemberWindows();
        tools::registerToolWindows();
        stock::registerStockWindows();
        fastcat::registerFastCatWindows();
        editors::registerEditorWindows();
        shell::registerReportWindows();
        shell::hooks().menuReport = shell::menuReportLauncher;
        // The function reads the global each time it is called. It can therefore be set here,
        // before the program is started, and still give the database in use later.
        report::setReportDatabase([] { return g().gDB; });
        // A fatal failure here ends SetUp and keeps the test body from running, but TearDown still
        // runs.
        ASSERT_TRUE(app.start());
        addDemoLibrary(db(), DemoSize{40, 12}, app.clock.today());

        member = scalar("SELECT MIN(MemberNo) FROM MEMBERS");
        ASSERT_FALSE(member.isEmpty());
        // Closes the member's open loans, leaving the dates of loans already returned alone. The
        // copies concerned count as free in the query that follows.
        execute("UPDATE ISSUES SET DateReturned = ? WHERE MemberNo = ? AND DateReturned IS NULL",
                {app.clock.now(), member});
        // Copies without an open loan. A null AccNo among the open loans would make NOT IN match
        // nothing, and the assertion below would then stop the test.
        const auto free = db::rows(db(), QStringLiteral("SELECT AccNo, BRN FROM STOCK WHERE AccNo NOT IN "
                                                        "(SELECT AccNo FROM ISSUES WHERE DateReturned IS NULL) ORDER BY AccNo"));
        ASSERT_FALSE(free.empty());
        copy = free.front().value(0).toString();
        title = free.front().value(1).toString();
        // The rows are ordered so that the first one is a repeatable choice; the type and number
        // are taken from the same row because together they identify the authority.
        const auto subfields = db::rows(db(), QStringLiteral("SELECT ARNType, ARN FROM AUTHORITYMARC ORDER BY ARNType, ARN"));
        ASSERT_FALSE(subfields.empty());
        arnType = subfields.front().value(0).toString();
        arn = subfields.front().value(1).toString();
        const auto relations = db::rows(db(), QStringLiteral("SELECT ARNType, ARN FROM THESAURUS ORDER BY ARNType, ARN"));
        ASSERT_FALSE(relations.empty());
        termType = relations.front().value(0).toString();
        term = relations.front().value(1).toString();
        // A filled KeyValue marks the link to an authority. Null and blank values both fail this
        // condition. Record, tag and item are all kept, since deleteLinkedSubfield() needs them to
        // find the row again.
        const auto linked = db::rows(db(), QStringLiteral("SELECT BRN, MARC, Item FROM CAT WHERE TRIM(KeyValue) <> '' "
                                                          "ORDER BY BRN, MARC, Item"));
        ASSERT_FALSE(linked.empty());
        linkedTitle = linked.front().value(0).toString();
        linkedTag = linked.front().value(1).toString();
        linkedItem = linked.front().value(2).toString();

        // Gives the member at least one interest, so both questions about interests have something
        // to delete and a count that could fall.
        execute("INSERT INTO INTERESTS (MemberNo, ARNType, ARN) VALUES (?, ?, ?)", {member, arnType, arn});
        execute("INSERT INTO LOCATIONS (Locn, Description) VALUES ('SPARE', 'Spare room')");
        execute("INSERT INTO TYPEMEMBERS (MemberType, Description, Promote) VALUES ('Z', 'Zeta', 'Z')");
        // Sends type J to a different type, so promoting would lower the count of J members that
        // the two Promote questions watch.
        execute("UPDATE TYPEMEMBERS SET Promote = 'A' WHERE MemberType = 'J'");
        execute("INSERT INTO REPORTS (Category, Caption, Condition, Report) VALUES ('Test', 'Leavers', '', "
                "'reports\\Members.rpt')");
        // The reserved period ended thirty days before the program's own today, which makes this
        // bespeak an obsolete one for the Delete question. The clock is the application's, so the
        // result does not hang on the day the test is run.
        execute("INSERT INTO RESERVATIONS (MemberNo, BRN, DateReserved, DateReservedFrom, DateReservedTo) "
                "VALUES (?, ?, ?, ?, ?)",
                {member, title, app.clock.today().addDays(-60), app.clock.today().addDays(-60), app.clock.today().addDays(-30)});
        // The same date appears in the text of the last question, as 2026 Nov 01, and in the value
        // its count looks for. All three have to change together.
        execute("UPDATE WORKINGDAYS SET StockTakeDate = ?", {QDate(2026, 11, 1)});
        // Leaves this type without a template, so the count starts at 0 and any generated row
        // would show.
        execute("DELETE FROM PUBMARCS WHERE PubType = ?", {firstPublicationType()});
        // Four titles for the questions that could destroy a whole record: 9001 for Cataloguing,
        // 9002 for VuruViv, and 9003 with 9004 for the merge. The number is repeated in the title
        // because the expected questions quote both.
        for (const char* record : {"00009001", "00009002", "00009003", "00009004"}) {
            execute("INSERT INTO PUBS (BRN, PubType, ISBD) VALUES (?, '01', ?)",
                    {QString::fromLatin1(record), QStringLiteral("Spare title %1").arg(QLatin1String(record))});
            execute("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, Indicators, CATValue, KeyValue) "
                    "VALUES (?, '200', 'a', '0', '0', '  ', 'Spare title', '')",
                    {QString::fromLatin1(record)});
        }
        // A line with an empty value on 9002, which gives "Remove Blank Lines ?" something to ask
        // about and its query something to count.
        execute("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, Indicators, CATValue, KeyValue) "
                "VALUES ('00009002', '300', 'a', '0', '0', '  ', '', '')");
    }
    // The hooks and the report database are global and outlive the fixture, so they are reset for
    // the next test. Deleting the current report form does nothing when there is none.
    void TearDown() override
    {
        delete report::ReportForm::current();
        report::setReportDatabase({});
        shell::hooks() = {};
    }

    const db::Database& db() const { return g().gDB; }
    void execute(const char* sql, const QVariantList& values = {}) { db::execute(db(), QString::fromLatin1(sql), values); }
    // A null result becomes an empty string, which is how SetUp notices that there are no members
    // at all.
    QString scalar(const char* sql) { return db::scalar(db(), QString::fromLatin1(sql)).toString(); }
    int count(const QString& sql, const QVariantList& values) { return db::scalar(db(), sql, values).toInt(); }

    // A window that fails to open is recorded without ending the test and null is returned;
    // control() and gridOf() both accept that null.
    QWidget* open(int page, int position)
    {
        QWidget* window = app.runMenuEntry(page, position);
        EXPECT_NE(window, nullptr) << "page " << page << " entry " << position;
        return window;
    }
    template <typename T = QLineEdit>
    static T* control(QWidget* window, const char* name)
    {
        T* found = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void enter(QWidget* window, const char* box, const QString& text)
    {
        // setText() alone does not emit returnPressed or editingFinished; the Return key does what
        // a librarian does to have the value looked up.
        if (auto* line = control(window, box)) {
            line->setFocus();
            line->setText(text);
            QTest::keyClick(line, Qt::Key_Return);
        }
    }
    static void press(QWidget* window, const char* button)
    {
        // click() has no effect on a disabled button, so a command that is wrongly unavailable
        // shows up as a question that was not asked.
        if (auto* b = control<QPushButton>(window, button))
            b->click();
    }
    static QTableView* gridOf(QWidget* window)
    {
        // The two known window classes name their own grid. For others the first table found is
        // taken, so a window with several tables needs a case of its own here. A null window falls
        // through both casts and gives null.
        if (auto* grid = qobject_cast<shell::GridWindow*>(window))
            return grid->grid();
        if (auto* editor = qobject_cast<editors::CataloguingUBound*>(window))
            return editor->grid();
        return window ? window->findChild<QTableView*>() : nullptr;
    }
    // Delete pressed on the first row that shows the text in any column.
    static void deleteRowShowing(QWidget* window, const QString& text)
    {
        QTableView* grid = gridOf(window);
        // An ASSERT in a helper leaves only the helper. The caller goes on, and the loop in the
        // test then reports the question as not asked.
        ASSERT_NE(grid, nullptr);
        const QAbstractItemModel* model = grid->model();
        // Rows are searched from the top and the whole displayed text has to match, case included.
        // Hidden columns are skipped, so a value the librarian cannot see never selects a row.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (!grid->isColumnHidden(column) && model->index(row, column).data().toString() == text) {
                    // The key acts on the current row, so the focus and the current cell are set
                    // before it is sent.
                    grid->setFocus();
                    grid->setCurrentIndex(model->index(row, column));
                    QTest::keyClick(grid, Qt::Key_Delete);
                    return;
                }
        ADD_FAILURE() << "no row shows " << text.toStdString();
    }
    static void deleteFirstRow(QWidget* window)
    {
        QTableView* grid = gridOf(window);
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_Delete);
    }
    // Delete on the first row of an authority in the window of main menu entry `position`.
    void deleteFirstRowOf(int position, const QString& type, const QString& number)
    {
        QWidget* window = open(0, position);
        enterAuthority(window, type, number);
        deleteFirstRow(window);
    }
    static void enterAuthority(QWidget* window, const QString& type, const QString& number)
    {
        auto* types = control<QComboBox>(window, "DBCombo1");
        // The type is found by the data stored with the entry, not by its caption, and is set
        // before the number because Return in the number box starts the lookup. An unknown type
        // gives -1, which clears the choice.
        types->setCurrentIndex(types->findData(type));
        enter(window, "Text1(0)", number);
    }
    // The editor's grid takes no Delete key: its row is deleted as the grid's
    // delete does it.
    void deleteLinkedSubfield()
    {
        // Two questions use this in turn. The first is cancelled and keeps the row, so the second
        // can find it again; the second really deletes it. Swapped, the later one would look for a
        // row that is gone.
        auto* editor = qobject_cast<editors::CataloguingUBound*>(open(0, 6));
        ASSERT_NE(editor, nullptr);
        enter(editor, "Text1(0)", linkedTitle);
        EditableGridModel& rows = editor->core().grid();
        // Looked up by tag and item after the record is loaded; a negative result means the grid
        // has no such row.
        const int row = rows.findFirst({{QStringLiteral("MARC"), linkedTag}, {QStringLiteral("Item"), linkedItem}});
        ASSERT_GE(row, 0);
        // The row is made current first, as it would be for someone working in the grid, although
        // deleteRow() is given its number.
        editor->grid()->setCurrentIndex(editor->grid()->model()->index(row, rows.fieldIndex(QStringLiteral("CATValue"))));
        rows.deleteRow(row);
    }
    // Delete on the free copy in the window of main menu entry `position`.
    void deleteCopyIn(int position)
    {
        // Used for entries 11 and 13 with the same title and copy, which works because the default
        // answer No leaves the copy in place the first time.
        QWidget* window = open(0, position);
        enter(window, "Text1(0)", title);
        deleteRowShowing(window, copy);
    }
    // Delete in the editor of main menu entry `position`, on the record typed.
    void deleteRecordIn(int position, const char* typed)
    {
        // The number is typed short, for example 9001, while the expected question shows 00009001,
        // so the window's padding is checked as well.
        QWidget* editor = open(0, position);
        enter(editor, "Text1(0)", QString::fromLatin1(typed));
        press(editor, "btnDelete");
    }
    static QString sureToDelete(const QString& spare)
    {
        // arg() replaces both places of %1, so 00009001 gives "00009001 Spare title 00009001" on
        // the second line, matching the title stored in SetUp.
        return QStringLiteral("Are you sure you wish to delete this BRN?\r%1 Spare title %1").arg(spare);
    }
    void mergeSpareTitles()
    {
        QWidget* tool = open(8, 1);
        // Box 0 is the master and box 1 the secondary, as the expected text states. No Return is
        // sent; the values are simply there when the button is pressed.
        control(tool, "Text1(0)")->setText(QStringLiteral("9003"));
        control(tool, "Text1(1)")->setText(QStringLiteral("9004"));
        press(tool, "SSCommand1(1)");
    }
    // A description typed into the new row of Languages, without its code,
    // then the toolbar's Exit.
    void leaveANewLanguageWithoutACode()
    {
        auto* window = qobject_cast<shell::GridWindow*>(open(1, 6));
        ASSERT_NE(window, nullptr);
        QTableView* grid = window->grid();
        // Rows count from 0, so the index equal to the number of stored rows is the new row: with
        // five languages stored in rows 0 to 4, it is row 5.
        const QModelIndex cell = window->model().index(window->model().dataRowCount(), 2);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QLineEdit* editor = nullptr;
        // The open cell editor is a child of the grid's viewport and is recognised by being
        // visible, since other line edits may exist there hidden.
        for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                editor = line;
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Klingon"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's standard item delegates queue the commit that Return causes. Events are processed
        // so that the description has reached the row before Exit is clicked; otherwise there
        // might be no change to ask about.
        QCoreApplication::processEvents();
        app.main()->clickButton(shell::MDIParent::Exit);
    }
    void generateFirstTemplate()
    {
        auto* window = qobject_cast<shell::GridWindow*>(open(1, 5));
        ASSERT_NE(window, nullptr);
        // The menu's first type must be the lowest PubType, because the expected question and the
        // emptied template both come from firstPublicationType().
        auto* type = window->findChild<QAction*>(QStringLiteral("mnuPubs(0)"));
        ASSERT_NE(type, nullptr);
        type->trigger();
        press(window, "SSCommand2(0)");
    }
    QString firstPublicationType() { return scalar("SELECT MIN(PubType) FROM TYPEPUBS"); }
};

TEST_P(Confirmations, EnterKeepsWhatEveryQuestionThatDeletesOrChangesManyRowsAsksAbout)
{
    const QString names = QStringLiteral("SELECT COUNT(*) FROM MEMBERS WHERE MemberNo = ?");
    const QString brnRows = QStringLiteral("SELECT COUNT(*) FROM PUBS WHERE BRN = ?");
    // Counts all rows of the tag in the record, not only the linked item. Deleting one of three
    // rows therefore gives 2, and a wider deletion within the tag would give less.
    const QString occurrence = QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = ? AND MARC = ?");
    // The texts and values are fixed when the list is built, while the functions run later, one at
    // a time. The order is part of the test: each "Delete again" entry and the VuruViv Update
    // press a button without typing a record, relying on the one the entry before left in the
    // window.
    const QList<Question> questions{
        {"Members, Delete", QStringLiteral("Are you sure you wish to delete this member"), Buttons::YesNo, Answer::No,
         [&] {
             QWidget* w = open(0, 9);
             enter(w, "Text1(0)", member);
             press(w, "SSCommand1");
         },
         names, {member}},
        {"Members, the pop-up's Delete Member", QStringLiteral("Are you sure you want to delete the current record"),
         Buttons::YesNo, Answer::No,
         [&] {
             QWidget* w = open(0, 9);
             enter(w, "Text1(0)", member);
             // The action is triggered directly, so the pop-up menu need not be opened, which
             // would wait for the user.
             control<QAction>(w, "mnuDelete")->trigger();
         },
         names, {member}},
        {"Members, a number typed short", QStringLiteral("A match was not found\nWould you like to create this member ? "),
         Buttons::YesNo, Answer::No, [&] { enter(open(0, 9), "Text1(0)", QStringLiteral("10")); }, names,
         {QStringLiteral("10")}},
        {"Interests, Delete", QStringLiteral("Do you wish to delete interests for this member?"), Buttons::YesNo, Answer::No,
         [&] {
             QWidget* w = open(0, 16);
             enter(w, "Text2", member);
             press(w, "SSCommand2");
         },
         QStringLiteral("SELECT COUNT(*) FROM INTERESTS WHERE MemberNo = ?"), {member}},
        {"Interests, a row", QStringLiteral("Do you wish to delete this interest?"), Buttons::OkCancel, Answer::Cancel,
         [&] {
             QWidget* w = open(0, 16);
             enter(w, "Text2", member);
             deleteFirstRow(w);
         },
         QStringLiteral("SELECT COUNT(*) FROM INTERESTS WHERE MemberNo = ?"), {member}},
        {"Stock Control, a copy", QStringLiteral("Delete Acc/No :") + copy, Buttons::YesNo, Answer::No,
         [&] { deleteCopyIn(11); },
         QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE AccNo = ?"), {copy}},
        {"Serials, an issue", QStringLiteral("Delete Sequence No :") + copy, Buttons::YesNo, Answer::No,
         [&] { deleteCopyIn(13); },
         QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE AccNo = ?"), {copy}},
        {"Locations", QStringLiteral("Are you sure you want to delete this location ?"), Buttons::YesNo, Answer::No,
         [&] { deleteRowShowing(open(1, 12), QStringLiteral("SPARE")); },
         QStringLiteral("SELECT COUNT(*) FROM LOCATIONS WHERE Locn = 'SPARE'")},
        {"Member Types",
         QStringLiteral("Are you sure you want to delete this member type and all their associated privileges ?"),
         Buttons::YesNo, Answer::No, [&] { deleteRowShowing(open(1, 2), QStringLiteral("Zeta")); },
         QStringLiteral("SELECT COUNT(*) FROM TYPEMEMBERS WHERE MemberType = 'Z'")},
        {"Member Types, Promote", QStringLiteral("Promote all Members"), Buttons::OkCancel, Answer::Cancel,
         [&] { press(open(1, 2), "SSCommand1"); }, QStringLiteral("SELECT COUNT(*) FROM MEMBERS WHERE MemberType = 'J'")},
        {"Member Types, Promote again", QStringLiteral("Are you sure.  This cannot be reversed"), Buttons::OkCancel,
         Answer::Cancel, [&] { press(open(1, 2), "SSCommand1"); },
         QStringLiteral("SELECT COUNT(*) FROM MEMBERS WHERE MemberType = 'J'"), {}, 0, {Answer::Ok}},
        {"Templates, Generate", QStringLiteral("Generate a default template for Publication type ") + firstPublicationType(),
         Buttons::OkCancel, Answer::Cancel, [&] { generateFirstTemplate(); },
         QStringLiteral("SELECT COUNT(*) FROM PUBMARCS WHERE PubType = ?"), {firstPublicationType()}},
        {"Languages, leaving a row that cannot be stored", QStringLiteral("Discard the changes to this row?"),
         Buttons::YesNo, Answer::No, [&] { leaveANewLanguageWithoutACode(); },
         QStringLiteral("SELECT COUNT(*) FROM TYPELANG")},
        {"Authorities, a subfield", QStringLiteral("Are you sure you wish to delete this item"), Buttons::YesNo, Answer::No,
         [&] { deleteFirstRowOf(7, arnType, arn); },
         QStringLiteral("SELECT COUNT(*) FROM AUTHORITYMARC WHERE ARNType = ? AND ARN = ?"), {arnType, arn}},
        {"Thesaurus, a relation", QStringLiteral("Are you sure you wish to delete"), Buttons::YesNo, Answer::No,
         [&] { deleteFirstRowOf(8, termType, term); },
         QStringLiteral("SELECT COUNT(*) FROM THESAURUS WHERE ARNType = ? AND ARN = ?"), {termType, term}},
        {"Cataloguing, a row", QStringLiteral("Delete?"), Buttons::OkCancel, Answer::Cancel,
         [&] { deleteLinkedSubfield(); }, occurrence, {linkedTitle, linkedTag}},
        {"Cataloguing, a linked row", QStringLiteral("Delete all related ARN MARC codes"), Buttons::YesNo, Answer::No,
         [&] { deleteLinkedSubfield(); }, occurrence, {linkedTitle, linkedTag}, -1, {Answer::Ok}},
        {"Cataloguing, Delete", sureToDelete(QStringLiteral("00009001")), Buttons::OkCancel, Answer::Cancel,
         [&] { deleteRecordIn(6, "9001"); }, brnRows, {QStringLiteral("00009001")}},
        {"Cataloguing, Delete again", QStringLiteral("Are you sure?"), Buttons::OkCancel, Answer::Cancel,
         [&] { press(open(0, 6), "btnDelete"); }, brnRows, {QStringLiteral("00009001")}, 0, {Answer::Ok, Answer::Ok}},
        {"VuruViv, Delete", sureToDelete(QStringLiteral("00009002")), Buttons::OkCancel, Answer::Cancel,
         [&] { deleteRecordIn(5, "9002"); }, brnRows, {QStringLiteral("00009002")}},
        {"VuruViv, Delete again", QStringLiteral("Are you sure?"), Buttons::OkCancel, Answer::Cancel,
         [&] { press(open(0, 5), "btnDelete"); }, brnRows, {QStringLiteral("00009002")}, 0, {Answer::Ok, Answer::Ok}},
        {"VuruViv, Update", QStringLiteral("Remove Blank Lines ?"), Buttons::YesNo, Answer::No,
         [&] { press(open(0, 5), "SSCommand4(0)"); },
         QStringLiteral("SELECT COUNT(*) FROM CAT WHERE BRN = '00009002' AND CATValue = ''")},
        {"General Reports, a report", QStringLiteral("Do you really want to delete this report"), Buttons::OkCancel,
         Answer::Cancel, [&] { deleteRowShowing(open(2, 9), QStringLiteral("Leavers")); },
         QStringLiteral("SELECT COUNT(*) FROM REPORTS WHERE Caption = 'Leavers'")},
        {"Merge BRNs",
         QStringLiteral("Are you sure?\rMaster BRN 00009003 Spare title 00009003\r"
                        "Secondary BRN 00009004 Spare title 00009004"),
         Buttons::OkCancel, Answer::Cancel, [&] { mergeSpareTitles(); },
         QStringLiteral("SELECT COUNT(*) FROM PUBS WHERE BRN IN ('00009003', '00009004')")},
        {"Bespeaks, Delete", QStringLiteral("Do you wish to delete obsolete bespeaks?"), Buttons::YesNo, Answer::No,
         [&] { press(open(0, 10), "SSCommand2"); },
         QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE MemberNo = ?"), {member}},
        {"Bespeaks, a row", QStringLiteral("Do you wish to delete this bespeak?"), Buttons::OkCancel, Answer::Cancel,
         [&] {
             QWidget* w = open(0, 10);
             enter(w, "Text2", member);
             // The row is found by the member's number, which the grid has to show in a visible
             // column.
             deleteRowShowing(w, member);
         },
         QStringLiteral("SELECT COUNT(*) FROM RESERVATIONS WHERE MemberNo = ?"), {member}},
        {"Stock Reports by Last Scan Date", QStringLiteral("Update the stock date to 2026 Nov 01 for items on issue"),
         Buttons::YesNo, Answer::No, [&] { app.runMenuEntry(6, 3); },
         QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE StockTakeDate = ?"), {QDateTime(QDate(2026, 11, 1), QTime(0, 0))}},
    };
    for (const Question& q : questions) {
        SCOPED_TRACE(q.where);
        // Counted afresh for each question, because an earlier one may have changed the same rows,
        // as the linked subfield does.
        const int before = count(q.rows, q.values);
        // Cleared before the answers are queued, so the messages read below belong to this
        // question alone.
        app.responder.clear();
        for (Answer a : q.answeredBefore)
            app.responder.answer(a);
        q.ask();
        // Read straight after the window is driven, so the question has to be raised and answered
        // before ask() returns.
        const QList<dialogs::Message> asked = app.responder.messages();
        // A question may come after the reason that led to it.
        const auto it = std::find_if(asked.cbegin(), asked.cend(), [&](const dialogs::Message& m) {
            return m.text == q.text || m.text.endsWith(QStringLiteral("\r\n\r\n") + q.text);
        });
        // A missing question is reported with the messages that did appear, and the loop goes on
        // so that one failure does not hide the rest.
        if (it == asked.cend()) {
            ADD_FAILURE() << "not asked; asked: " << app.responder.messageTexts().join(u'|').toStdString();
            continue;
        }
        EXPECT_EQ(it->buttons, q.buttons);
        EXPECT_EQ(dialogs::defaultAnswer(*it), q.enter);
        // For most entries this is plain equality. For the linked cataloguing row, a count of 3
        // has to become 2.
        EXPECT_EQ(count(q.rows, q.values), before + q.change);
        // An answer left over means that fewer boxes came up than the entry lists, even though the
        // question itself was found.
        EXPECT_EQ(app.responder.unusedAnswers(), 0);
    }
}

FOLIVAR_BOTH_ENGINES(Confirmations);

} // namespace
} // namespace folivar::test

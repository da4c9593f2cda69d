// Member letters and overdue lists: the member groups, the formulas of the
// two reports and the window "Possessions Reports".
#include "platform/db/sql.h"
#include "shared/grid/date_box.h"
#include "stackhold/shell/grid_window.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/possessions.h"
#include "stackhold/shell/possessions_formula.h"
#include "stackhold/shell/report_fixture_test.h"
#include "stackhold/shell/shell_reports.h"
#include "stackhold/shell/window_registry.h"
#include "support/date_typing.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace folivar;

// Runs possessionReport() on its own, without a window or database. With an empty category the two
// reports differ: Letters leaves the category out and selects by member type alone, while Overdue
// still compares it, giving Category = ''.
TEST(PossessionFormulas, EachReportNamesTheGroupAndTheDueDate)
{
    using shell::PossessionReport;
    const QDate ides(2024, 3, 15);
    // The tail shared by both reports. The comparison includes the due date itself, so an item due
    // on 15 March 2024 is selected, and one with a return date is left out.
    const QString dueAndOpen = QStringLiteral(" AND {ISSUES.DateDue}<=DATE(2024,03,15) AND isnull({ISSUES.DateReturned})");
    const struct {
        PossessionReport report;
        shell::MemberGroup group;
        QString templatePath;
        QString formula;
    } cases[] = {
        {PossessionReport::Overdue, {QStringLiteral("A"), QStringLiteral("Staff")}, QStringLiteral("reports/i&rbyMember.rpt"),
         QStringLiteral("{MEMBERS.MemberType}='A'AND {MEMBERS.Category} = 'Staff'") + dueAndOpen},
        {PossessionReport::Letters, {QStringLiteral("A"), QStringLiteral("Staff")}, QStringLiteral("reports/i&rletter.rpt"),
         QStringLiteral("{MEMBERS.MemberType}='A'AND {MEMBERS.Category} = 'Staff'") + dueAndOpen},
        {PossessionReport::Letters, {QStringLiteral("A"), QString()}, QStringLiteral("reports/i&rletter.rpt"),
         QStringLiteral("{MEMBERS.MemberType}='A'") + dueAndOpen},
        {PossessionReport::Overdue, {QStringLiteral("A"), QString()}, QStringLiteral("reports/i&rbyMember.rpt"),
         QStringLiteral("{MEMBERS.MemberType}='A'AND {MEMBERS.Category} = ''") + dueAndOpen},
        // A quote in a code stays inside its text.
        {PossessionReport::Overdue, {QStringLiteral("J"), QStringLiteral("O'Hara's class")}, QStringLiteral("reports/i&rbyMember.rpt"),
         QStringLiteral("{MEMBERS.MemberType}='J'AND {MEMBERS.Category} = 'O''Hara''s class'") + dueAndOpen},
    };
    for (const auto& c : cases) {
        const shell::PossessionLaunch launch = shell::possessionReport(c.report, c.group, ides);
        EXPECT_EQ(launch.templatePath, c.templatePath);
        EXPECT_EQ(launch.formula, c.formula);
    }
    // A one-digit month and day must both be padded: 2 January 2025 becomes 2025,01,02.
    EXPECT_TRUE(shell::possessionReport(PossessionReport::Letters, {QStringLiteral("A"), QString()}, QDate(2025, 1, 2))
                    .formula.contains(QLatin1String("DATE(2025,01,02)")));
}

namespace {

// The report fixture's members: 00000001 and -0001 are adults of "Staff",
// 00000002 an adult without a category, 00000003 a junior of "Schools", and
// 00000006 has no member type.
class PossessionsWindow : public test::ReportFixtureTest {
protected:
    // Joins the displayed text of columns 1 to 4 of each data row. The result is sorted so that
    // the comparison does not depend on row order. In that order "A|Adult|Staff|2" comes before
    // "A|Adult||1", because 'S' is a lower character code than '|'; expected lists must follow it.
    static QStringList groups(shell::GridWindow& window)
    {
        QStringList rows;
        for (int row = 0; row < window.model().dataRowCount(); ++row) {
            QStringList cells;
            for (int column = 1; column <= 4; ++column)
                cells.append(window.model().data(window.model().index(row, column)).toString());
            rows.append(cells.join(u'|'));
        }
        rows.sort();
        return rows;
    }
    // Searches by field value, not by column position. An empty category also matches a null one,
    // since both turn into an empty string. The result is -1 when no row matches, so check it
    // before using it as a row.
    static int rowOf(shell::GridWindow& window, const QString& type, const QString& category)
    {
        for (int row = 0; row < window.model().dataRowCount(); ++row)
            if (window.model().value(row, QStringLiteral("MemberType")).toString() == type
                && window.model().value(row, QStringLiteral("Category")).toString() == category)
                return row;
        return -1;
    }
    // Keeps the rows in the window's own order, unlike groups(), so that a change of sorting can
    // be seen.
    static QStringList categories(shell::GridWindow& window)
    {
        QStringList shown;
        for (int row = 0; row < window.model().dataRowCount(); ++row)
            shown.append(window.model().value(row, QStringLiteral("Category")).toString());
        return shown;
    }
};

} // namespace

// The three groups count 2 + 1 + 1 = 4 members; the member without a type appears in none of them.
// After that the test tries to edit, sort and delete, and expects the rows to stay as they were.
TEST_P(PossessionsWindow, TheGroupsAreCountedAndCannotBeEditedOrSorted)
{
    std::unique_ptr<shell::GridWindow> window(shell::Possessions());
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Possessions Reports"));
    const QStringList expected{QStringLiteral("A|Adult|Staff|2"), QStringLiteral("A|Adult||1"), QStringLiteral("J|Junior|Schools|1")};
    EXPECT_EQ(groups(*window), expected);
    const QStringList headers{QStringLiteral("Member Type"), QStringLiteral("Description"), QStringLiteral("Category"),
                              QStringLiteral("Number")};
    // Column 0 is not one of the four shown values, so column c goes with headers[c - 1].
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(window->grid()->model()->headerData(c, Qt::Horizontal).toString(), headers[c - 1]);
        EXPECT_FALSE(window->model().flags(window->model().index(0, c)) & Qt::ItemIsEditable) << c;
    }
    EXPECT_EQ(window->model().rowCount(), 3);  // no row for adding one
    const QStringList before = categories(*window);
    QHeaderView* header = window->grid()->horizontalHeader();
    // A header view receives its clicks on the viewport, not on the widget itself. The point is
    // the middle of section 3, Category, well away from the edges, where a press would resize the
    // column instead.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));
    EXPECT_EQ(categories(*window), before);
    // The Delete key must not remove a group either.
    QTest::keyClick(window->grid(), Qt::Key_Delete);
    EXPECT_EQ(window->model().dataRowCount(), 3);

    // Nothing has been typed yet, so this is the date the window opens with.
    EXPECT_EQ(window->findChild<DateBox*>(QStringLiteral("DTPicker1"))->date(), QDate(2024, 2, 29));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Due Date"));
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("Picture3")), nullptr);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

// Picks a group and a date the way a user would, then presses both buttons. The formula is the
// same for both, and the template tells them apart.
TEST_P(PossessionsWindow, TheButtonsRunTheGroupsReportsUpToTheDueDate)
{
    std::unique_ptr<shell::GridWindow> window(shell::Possessions());
    window->show();
    const int staff = rowOf(*window, QStringLiteral("A"), QStringLiteral("Staff"));
    // Stops here if the group is missing, since -1 would give an invalid index and the buttons
    // would then run without the intended row.
    ASSERT_GE(staff, 0);
    // The Staff row has to be current before a button is pressed, because the expected formula
    // names its type and category.
    window->grid()->setCurrentIndex(window->model().index(staff, 2));
    // Replaces the opening date of 29 February, so the formula shows whether the typed date
    // reaches the report.
    test::typeIntoBox(window->findChild<DateBox*>(QStringLiteral("DTPicker1")), QStringLiteral("2024-03-15"));
    // Written out in full instead of being taken from possessionReport(), so that the window's
    // handing over of type, category and date is tested too.
    const QString formula = QStringLiteral("{MEMBERS.MemberType}='A'AND {MEMBERS.Category} = 'Staff' "
                                           "AND {ISSUES.DateDue}<=DATE(2024,03,15) AND isnull({ISSUES.DateReturned})");
    const struct {
        const char* button;
        const char* caption;
        QString templatePath;
    } buttons[] = {
        {"SSCommand2", "&Overdue ", QStringLiteral("reports/i&rbyMember.rpt")},
        {"SSCommand1", "&Letters", QStringLiteral("reports/i&rletter.rpt")},
    };
    for (const auto& b : buttons) {
        auto* button = window->findChild<QPushButton*>(QLatin1String(b.button));
        ASSERT_NE(button, nullptr) << b.button;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        QTest::mouseClick(button, Qt::LeftButton);
        // Fetched again after each click. On the second pass the template check would fail if the
        // viewer of the first report were still the current one.
        report::ReportForm* viewer = report::ReportForm::current();
        ASSERT_NE(viewer, nullptr);
        // The viewer has no caption of its own for these reports; its title is the template path.
        EXPECT_EQ(viewer->windowTitle(), b.templatePath);
        EXPECT_EQ(viewer->templatePath(), b.templatePath);
        EXPECT_EQ(viewer->formula(), formula);
        EXPECT_TRUE(viewer->lastRunSucceeded()) << b.button;
    }
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(PossessionsWindow, TheToolbarOffersPreviewAndPrintButNoFilter)
{
    // The main window opens its children by name, so the names must be registered before
    // openWindow() is called.
    shell::registerReportWindows();
    {
        shell::MDIParent main;
        // Switched on beforehand, so that finding it hidden later proves that opening the window
        // hid it.
        main.setButtonVisible(shell::MDIParent::Filter, true);
        // Any value would do here, as long as it can be recognised afterwards as unchanged.
        g().gCurrentReportFile = QStringLiteral("reports\\Languages.rpt");
        ASSERT_NE(main.openWindow(QStringLiteral("Possessions")), nullptr);
        EXPECT_TRUE(main.isButtonVisible(shell::MDIParent::Preview));
        EXPECT_TRUE(main.isButtonVisible(shell::MDIParent::Print));
        EXPECT_TRUE(main.isButtonVisible(shell::MDIParent::Exit));
        EXPECT_FALSE(main.isButtonVisible(shell::MDIParent::Filter));
        EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\Languages.rpt"));  // registers no report of its own
    }
    // The registry is shared by the whole process, so it is emptied for the tests that follow. The
    // block above has already ended the main window's life by then.
    shell::clearRegistry();
}

TEST_P(PossessionsWindow, WithoutGroupsTheButtonsDoNothing)
{
    // Must come before the window is created, so that it loads an empty grid and there is no row
    // to take a group from.
    db::execute(db, QStringLiteral("DELETE FROM MEMBERS"));
    std::unique_ptr<shell::GridWindow> window(shell::Possessions());
    EXPECT_EQ(window->model().dataRowCount(), 0);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("SSCommand1")), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("SSCommand2")), Qt::LeftButton);
    // Neither button may open a viewer, and the next check makes sure that they do not complain
    // either.
    EXPECT_EQ(report::ReportForm::current(), nullptr);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_P(PossessionsWindow, AnUnreadableMemberTableIsToldAndTheWindowStaysOpen)
{
    // Renaming the table makes reading the members fail while the connection itself stays usable.
    db::execute(db, QStringLiteral("ALTER TABLE MEMBERS RENAME TO MEMBERSGONE"));
    std::unique_ptr<shell::GridWindow> window(shell::Possessions());
    // The message comes while the window is being built, before show(). The assertion also guards
    // lastMessage() below, which needs a message to return.
    ASSERT_EQ(boxes.messages().size(), 1);
    // Just the beginning is compared; what follows may differ between the engines.
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_EQ(window->model().dataRowCount(), 0);
}

// A TEST_P case does not run until it is instantiated with parameters, so this line is what makes
// the window tests above run.
FOLIVAR_BOTH_ENGINES(PossessionsWindow);

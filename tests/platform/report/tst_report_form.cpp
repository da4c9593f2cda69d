/*
 * Drives the report viewer as a user would: it opens reports through ShowReport or LaunchReport,
 * types formulas, clicks buttons and reads back the pages, the message boxes and the PDF files.
 * The viewer takes its clock, database, reports folder and print chooser from hooks shared by the
 * whole program, which the test class installs before each test and clears afterwards. Controls
 * are looked up by object name in the visible window, so renaming one in the form breaks these
 * tests.
 */
#include "platform/clock/clock.h"
#include "platform/db/sql.h"
#include "platform/dialogs/scripted_responder.h"
#include "platform/report/pdf_file_name.h"
#include "platform/report/print_chooser.h"
#include "platform/report/report_page_view.h"
#include "platform/report/report_form.h"
#include "platform/report/show_report.h"
#include "platform/report/template_locator.h"
#include "report_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace folivar;
using namespace folivar::report;
using folivar::test::TestDatabase;

namespace {

// Answers the print dialog: prints to a PDF file, or cancels; or stands for
// a computer without a printer.
class PrintToFile final : public PrintChooser {
public:
    QString file;
    bool accept = true;
    bool printers = true;
    int asked = 0;
    bool hasPrinter() const override { return printers; }
    // The printer is pointed at the file even when the answer will be "cancel". A caller that
    // printed regardless would then leave a file behind, which the test can see.
    bool choose(QPrinter& printer, QWidget*) override
    {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return accept;
    }
};

// Runs each test once for each database engine, with a database, a responder for message boxes and
// an output folder of its own.
class ReportViewer : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    dialogs::ScriptedResponder boxes;
    FixedClock clock{test::fixtureNow()};
    QTemporaryDir out;

    void SetUp() override
    {
        setClock(&clock);
        test::fillReportFixture(fixture.db());
        // The function captures this test object, so it must not stay installed once the object is
        // gone; TearDown replaces it.
        setReportDatabase([this] { return fixture.db(); });
        setReportsFolder(test::sourceReportsFolder());
    }
    void TearDown() override
    {
        // The viewer goes first, while the database and the clock it may use still exist. Deleting
        // a null pointer does nothing, so a test that opened no viewer needs no special case.
        delete ReportForm::current();
        setReportDatabase(nullptr);
        // Tests pass a chooser that is a local of the test body and no longer exists at this
        // point, so the pointer to it has to be dropped.
        setPrintChooser(nullptr);
        setReportsFolder(QString());
        setClock(nullptr);
    }

    // A viewer that exists but is hidden counts as none, so a null result is how the tests see
    // that the window has closed or never opened.
    static QWidget* viewer()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("ReportForm") && w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Gives null if no viewer is visible or if the named child is not of type T, since findChild
    // checks both the name and the type.
    template <typename T>
    static T* control(const char* name)
    {
        return viewer() ? viewer()->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    // Every text the report shows, page after page.
    static QString shown()
    {
        // The form must exist already, but it may have no document, which gives an empty text. The
        // line breaks between items keep a search from matching across two neighbouring texts.
        QStringList texts;
        if (const auto document = ReportForm::current()->document()) {
            for (const ReportPage& page : document->pages) {
                for (const PageItem& item : page.items)
                    texts.append(item.text);
            }
        }
        return texts.join(u'\n');
    }

    // Goes through the formula box and the button, not through a method of the form, so the wiring
    // between them is tested as well.
    void filter(const QString& formula)
    {
        control<QPlainTextEdit>("Option(0)")->setPlainText(formula);
        QTest::mouseClick(control<QToolButton>("FilterReport"), Qt::LeftButton);
    }
};

} // namespace

TEST_P(ReportViewer, ShowReportCaptionsTheViewerWithThePathAndRunsTheFormula)
{
    const QString path = QStringLiteral("reports\\I&RByAccessionNumber.rpt");
    const QString formula = QStringLiteral("IsNull({ISSUES.DateReturned})");
    ShowReport(path, formula, false);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->windowTitle(), path);
    EXPECT_TRUE(viewer()->isMaximized());
    EXPECT_EQ(control<QPlainTextEdit>("Option(0)")->toPlainText(), formula);
    EXPECT_EQ(control<QLineEdit>("ReportFileName")->text(), path);
    EXPECT_TRUE(control<QLineEdit>("ReportFileName")->isHidden());
    EXPECT_EQ(control<QToolButton>("FilterReport")->toolTip(), QStringLiteral("Filter"));
    EXPECT_NE(control<QWidget>("CRViewer1"), nullptr);
    EXPECT_TRUE(shown().contains(QLatin1String("Stock on Issue by Accession Number")));
    // Loan L9 belongs to a member number that has no MEMBERS row; the loan must still be listed.
    EXPECT_TRUE(shown().contains(QLatin1String("L9")));
    EXPECT_FALSE(shown().contains(QLatin1String("L4")));  // returned
    EXPECT_TRUE(boxes.asked().isEmpty());
}

// The second launch must reuse the window: the same widget gets the new caption and the new pages.
TEST_P(ReportViewer, ALaunchWhileTheViewerIsOpenRunsAtOnce)
{
    LaunchReport({QStringLiteral("Members by Numeric"), QStringLiteral("reports\\members.rpt"), QString()});
    QWidget* first = viewer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(shown().contains(QLatin1String("Members by Number")));
    LaunchReport({QStringLiteral("Stock Reports by Shelf"), QStringLiteral("reports\\StockByShelf.rpt"),
                  QStringLiteral("{STOCK.Shelf}>='0' AND {STOCK.Shelf}<='zzzz'")});
    EXPECT_EQ(viewer(), first);
    EXPECT_EQ(viewer()->windowTitle(), QStringLiteral("Stock Reports by Shelf"));
    EXPECT_TRUE(shown().contains(QLatin1String("Stock by Shelf")));
    // This copy's shelf is "ZZZZ", which equals the upper limit 'zzzz' once letter case is
    // ignored, so it sits right on the border and must be included.
    EXPECT_TRUE(shown().contains(QLatin1String("~99")));
    EXPECT_FALSE(shown().contains(QLatin1String("24/00003")));  // no shelf
}

TEST_P(ReportViewer, FilterAppliesTheFormulaBoxToTheOpenReport)
{
    ShowReport(QStringLiteral("reports\\members.rpt"), QString(), false);
    EXPECT_TRUE(shown().contains(QLatin1String("Adams")));
    // The fixture writes this surname as "Brown", so the match also shows that texts are compared
    // without regard to letter case.
    filter(QStringLiteral("{MEMBERS.Surname}='brown'"));
    EXPECT_TRUE(shown().contains(QLatin1String("Brown")));
    EXPECT_FALSE(shown().contains(QLatin1String("Adams")));
    EXPECT_TRUE(boxes.asked().isEmpty());

    // A refused formula: the reason alone, and the report stays as it was.
    filter(QStringLiteral("{MEMBERS.Nothing}='x'"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The field {MEMBERS.Nothing} is not a field of this report."));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);
    EXPECT_TRUE(shown().contains(QLatin1String("Brown")));
    EXPECT_FALSE(shown().contains(QLatin1String("Adams")));

    // Minimising runs the report again from the box, which now reports the formula.
    boxes.clear();
    viewer()->showMinimized();
    // Delivers the pending events, so that whatever the form does on being minimised has happened
    // before the boxes are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Bad Filter Criteria : {MEMBERS.Nothing}='x'\r\n"
                                                       "The field {MEMBERS.Nothing} is not a field of this report."));
}

TEST_P(ReportViewer, TellsEachFailureInTheSystemsWords)
{
    ShowReport(QStringLiteral("reports\\members.rpt"), QString(), false);
    // Kept for comparison: after each failed launch below, the viewer must still hold this
    // document.
    const auto before = ReportForm::current()->document();
    // A template that does not exist, a path that climbs out of the reports folder and a file in
    // another folder all get the same opening words, so the latter two are treated as not found
    // even if such a file exists.
    for (const char* path : {"reports\\Nope.rpt", "reports\\..\\CMakeLists.txt", "data\\Folivar.db"}) {
        boxes.clear();
        ShowReport(QString::fromLatin1(path), QString(), false);
        ASSERT_EQ(boxes.messages().size(), 1) << path;
        const QString prefix = QStringLiteral("The Report file %1 cannot be found.").arg(QString::fromLatin1(path));
        const dialogs::Message box = boxes.lastMessage();
        EXPECT_TRUE(box.text.startsWith(prefix)) << box.text.toStdString();
        EXPECT_GT(box.text.size(), prefix.size() + 2) << "the reason follows the full stop";
        // The reason must follow after exactly one space: the character right after the full stop
        // is a space, and the next one is not.
        EXPECT_EQ(box.text.at(prefix.size()), u' ') << box.text.toStdString();
        EXPECT_FALSE(box.text.at(prefix.size() + 1).isSpace()) << box.text.toStdString();
        EXPECT_EQ(box.icon, dialogs::Icon::None);
        EXPECT_EQ(box.buttons, dialogs::Buttons::Ok);
        EXPECT_EQ(ReportForm::current()->document(), before);
        EXPECT_NE(viewer(), nullptr);
    }

    boxes.clear();
    ShowReport(QStringLiteral("reports\\members.rpt"), QStringLiteral("{MEMBERS.MemberNo} LIKE '0%'"), false);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("Bad Filter Criteria : {MEMBERS.MemberNo} LIKE '0%'\r\n")));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::None);

    // A column of the report's table that the template does not print.
    boxes.clear();
    ShowReport(QStringLiteral("reports\\members.rpt"), QStringLiteral("{MEMBERS.Fax}='021'"), false);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("Bad Filter Criteria : {MEMBERS.Fax}='021'\r\n"
                                                       "The template does not name the column {MEMBERS.Fax}, so the "
                                                       "condition cannot use it."));

    boxes.clear();
    // Takes away the table this report reads, so the template opens but its query fails. Of the
    // failures in this test, only this one is shown with the critical icon.
    db::execute(fixture.db(), QStringLiteral("DROP TABLE HOLIDAYS"));
    ShowReport(QStringLiteral("reports\\Holidays.rpt"), QString(), false);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \n")));
    EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Critical);
    EXPECT_NE(viewer(), nullptr);
}

// With no viewer open beforehand, a blank path must not create one; a path of spaces counts as
// blank too.
TEST_P(ReportViewer, AnEntryWithoutATemplateSaysSoAndOpensNothing)
{
    for (const char* path : {"", "  "}) {
        boxes.clear();
        ShowReport(QString::fromLatin1(path), QString(), false);
        ASSERT_EQ(boxes.messages().size(), 1) << '"' << path << '"';
        EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("No report template is named for this entry."));
        EXPECT_EQ(viewer(), nullptr);
    }
}

// The chooser's counter shows when the user is asked: not for a plain display, once for a launch
// with printing, once more for the button, and not at all when the report cannot be opened.
TEST_P(ReportViewer, PrintShowsTheReportThenAsksWhereToPrint)
{
    PrintToFile printer;
    printer.file = out.filePath(QStringLiteral("printed.pdf"));
    setPrintChooser(&printer);
    ShowReport(QStringLiteral("reports\\Languages.rpt"), QString(), false);
    EXPECT_EQ(printer.asked, 0);
    ShowReport(QStringLiteral("reports\\Languages.rpt"), QString(), true);
    EXPECT_EQ(printer.asked, 1);
    EXPECT_GT(QFileInfo(printer.file).size(), 0);

    // The installed chooser is the same object, so changing its members changes the next answer. A
    // new file name keeps the file printed earlier from hiding a wrong result.
    printer.file = out.filePath(QStringLiteral("cancelled.pdf"));
    printer.accept = false;
    QTest::mouseClick(control<QToolButton>("PrintButton"), Qt::LeftButton);
    EXPECT_EQ(printer.asked, 2);
    EXPECT_FALSE(QFileInfo::exists(printer.file));

    // A report that fails prints nothing.
    ShowReport(QStringLiteral("reports\\Nope.rpt"), QString(), true);
    EXPECT_EQ(printer.asked, 2);
}

// PDF, and Print on a computer without a printer, write the report into the
// working folder under its title, as the program's other PDFs go there, and
// say so; nothing asks for a file name.
TEST_P(ReportViewer, WritesItsPdfIntoTheWorkingFolderUnderItsTitle)
{
    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(out.path()));
    PrintToFile printer;
    printer.printers = false;
    setPrintChooser(&printer);
    ShowReport(QStringLiteral("reports\\StockStatus.rpt"), QString(), false);
    // The name comes from the title inside the template, "Stock Statuses", and not from the
    // template's file name.
    const QString file = QDir(out.path()).absoluteFilePath(QStringLiteral("Stock Statuses.pdf"));
    for (const char* button : {"SavePdfButton", "PrintButton"}) {
        SCOPED_TRACE(button);
        // Without this, the file written by the first button would let the second one pass even if
        // it wrote nothing.
        QFile::remove(file);
        boxes.clear();
        QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
        EXPECT_GT(QFileInfo(file).size(), 0);
        ASSERT_EQ(boxes.asked().size(), 1);
        EXPECT_EQ(boxes.lastMessage().text, QStringLiteral("The report has been saved as ") + QDir::toNativeSeparators(file));
        EXPECT_EQ(boxes.lastMessage().icon, dialogs::Icon::Information);
    }
    EXPECT_EQ(printer.asked, 0);
    QDir::setCurrent(before);
}

// Each forbidden character becomes one underscore, so 1/2: turns into 1_2_ and the tab into a
// single underscore. Dots at the start are dropped: "..\..\etc" ends as "_.._etc". A title with
// nothing but spaces falls back to "Report".
TEST(ReportPdfName, IsTheTitleWithWhatAFileNameCannotHoldReplaced)
{
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("Interests by Member"), QStringLiteral("Interests by Member.pdf")},
        {QStringLiteral("Loans 1/2: \"late\" <all>"), QStringLiteral("Loans 1_2_ _late_ _all_.pdf")},
        {QStringLiteral("..\\..\\etc"), QStringLiteral("_.._etc.pdf")},
        {QStringLiteral("Stock\tlist"), QStringLiteral("Stock_list.pdf")},
        {QStringLiteral("  "), QStringLiteral("Report.pdf")},
        {QString(), QStringLiteral("Report.pdf")},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(pdfFileName(title), name) << title.toStdString();
}

TEST_P(ReportViewer, EscClosesTheViewerFromTheFormulaBoxOrThePages)
{
    for (const char* from : {"Option(0)", "CRViewer1"}) {
        ShowReport(QStringLiteral("reports\\members.rpt"), QString(), false);
        ASSERT_NE(viewer(), nullptr);
        QTest::keyClick(control<QWidget>(from), Qt::Key_Escape);
        EXPECT_EQ(viewer(), nullptr) << from;
        // A deletion asked for with deleteLater waits for an event loop, and none is running here.
        // Carrying it out now lets the next round start without the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Whatever the zoom and the window's size, the scroll bar reaches the foot of
// the last page.
TEST_P(ReportViewer, EveryZoomScrollsToTheFootOfTheLastPage)
{
    // Adds members M0000 to M0149, enough to make the list run over more than two pages, which is
    // checked below.
    for (int i = 0; i < 150; ++i)
        db::execute(fixture.db(), QStringLiteral("INSERT INTO MEMBERS (MemberNo, Surname, MemberType) VALUES (?, ?, 'A')"),
                    {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Reader %1").arg(i)});
    ShowReport(QStringLiteral("reports\\members.rpt"), QString(), false);
    auto* view = control<ReportPageView>("CRViewer1");
    auto* zoom = control<QComboBox>("Zoom");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(zoom, nullptr);
    const int pages = int(ReportForm::current()->document()->pages.size());
    ASSERT_GT(pages, 2);
    // The first, invalid size means that the window is left as ShowReport opened it, which is
    // maximised. The other two need showNormal before the resize, as a maximised window does not
    // keep a size of its own.
    for (const QSize size : {QSize(), QSize(700, 420), QSize(1000, 760)}) {
        if (size.isValid()) {
            viewer()->showNormal();
            viewer()->resize(size);
        }
        for (int choice = 0; choice < zoom->count(); ++choice) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x%3").arg(zoom->itemText(choice)).arg(size.width()).arg(size.height()).toStdString());
            zoom->setCurrentIndex(choice);
            // QComboBox sends activated only when a user picks an entry, not for setCurrentIndex,
            // so the signal is sent by hand.
            emit zoom->activated(choice);
            QCoreApplication::processEvents();
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            // Read after scrolling, because the rectangle is compared with the viewport's height:
            // its bottom edge may not lie below the viewport, nor more than 40 pixels above its
            // lower edge.
            const QRectF last = view->pageRect(pages - 1);
            EXPECT_LE(last.bottom(), view->viewport()->height());
            EXPECT_GE(last.bottom(), view->viewport()->height() - 40);  // and no further than the desk's margin
            EXPECT_EQ(view->currentPage(), pages - 1);
        }
    }
}

// A TEST_P runs only for the values given to its class, so this line is what makes the tests above
// run.
FOLIVAR_BOTH_ENGINES(ReportViewer);

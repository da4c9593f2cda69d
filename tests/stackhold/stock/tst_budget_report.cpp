// "&Location" shows the budgets by location with the spend just calculated;
// pdftotext reads the report saved as PDF.
#include "stock_fixture.h"

#include "platform/report/report_form.h"
#include "stackhold/stock/budgets_window.h"
#include "support/report_pdf.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace folivar;

namespace {

// The last "-" makes pdftotext write to standard output, and -layout keeps the columns of the
// page. If the tool cannot be started the result is empty, and the text checks of the test then
// fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

using BudgetReport = test::StockTest;

} // namespace

TEST_P(BudgetReport, BudgetsByLocationShowsTheCalculatedSpend)
{
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn, Name) VALUES ('MAIN', 'Central Library')"));
    addTitle(QStringLiteral("00000001"), QStringLiteral("01"));
    addTitle(QStringLiteral("00000002"), QStringLiteral("01"));
    // The two purchases fall into different budget periods, set below: A2 of 1 February follows
    // the previous budget's start on 1 January, and A1 of 1 December follows the current one's on
    // 1 July. Their prices therefore stay apart as 65.44 and 1,234.56.
    db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, Locn, StockDate, Price) VALUES "
                                   "('A1', '00000001', 'MAIN', ?, 1234.56), ('A2', '00000002', 'MAIN', ?, 65.44)"),
                {QDate(2026, 12, 1), QDate(2026, 2, 1)});
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET PreviousBudget = ?, CurrentBudget = ?"),
                {QDate(2026, 1, 1), QDate(2026, 7, 1)});
    // Reports read through this function, so they see the same database as the window.
    report::setReportDatabase([] { return g().gDB; });
    stock::MaintBudgets window;
    // The spend is calculated first, because the report opened by the second button shows the
    // calculated figures.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("SSCommand1")), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("SSCommand3")), Qt::LeftButton);
    QWidget* viewer = nullptr;
    // Looks for a visible window, so that a hidden viewer left from an earlier report is not taken
    // for this one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ReportForm") && w->isVisible())
            viewer = w;
    ASSERT_NE(viewer, nullptr) << responder.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Budgets by Location"));
    const QString file = test::savePdfInto(*report::ReportForm::current(), folder.path());
    viewer->close();
    // Carries out any deletion that closing the viewer has put off, while the database and folder
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Budgets by Location"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Central Library"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.56"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("65.44"))) << text.toStdString();
}

FOLIVAR_BOTH_ENGINES(BudgetReport);

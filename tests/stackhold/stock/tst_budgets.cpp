// The budgets window: the spend per period, kept whole on failure, and its
// registration with the main window.
#include "stock_fixture.h"

#include "platform/db/money.h"
#include "shared/grid/date_box.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/window_registry.h"
#include "stackhold/stock/budgets_window.h"
#include "stackhold/stock/register_stock_windows.h"
#include "stackhold/support_frame.h"
#include "support/date_typing.h"
#include "support/refuse_statements.h"

#include <QPushButton>
#include <QTest>

#include <map>

using namespace folivar;

namespace {

using Budget = std::pair<QString, QString>;  // type, location

// Each test seeds titles, copies and budget rows through these helpers, clicks the calculation
// button, then compares the whole BUDGETS table as text.
class Budgets : public test::StockTest {
protected:
    // Numbers the copies added so far. GoogleTest builds a new fixture object for each test, so
    // the numbering starts again from 1 every time.
    int copies = 0;

    // Adds a title along with the copy, because the publication type is given to the title and not
    // to the STOCK row. A null price is stored as NULL.
    void addPricedCopy(const QString& pubType, const QString& locn, const QDate& stockDate, const QVariant& price)
    {
        // Eight decimal digits padded with zeros, so the first copy gets 00000001. The one value
        // serves as both BRN and accession number, which keeps copies of the same type and
        // location apart.
        const QString brn = QStringLiteral("%1").arg(++copies, 8, 10, QLatin1Char('0'));
        addTitle(brn, pubType);
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, Locn, StockDate, Price) VALUES (?, ?, ?, ?, ?)"),
                    {brn, brn, locn, stockDate, price});
    }
    // The amounts must be four values in column order: Previous, PreviousExpend, Current,
    // CurrentExpend. They are appended to the two keys to fill the six placeholders, and a null
    // QVariant stores NULL.
    void addBudget(const QString& pubType, const QString& locn, const QVariantList& amounts)
    {
        db::execute(db, QStringLiteral("INSERT INTO BUDGETS (PubType, Locn, Previous, PreviousExpend, Current, "
                                       "CurrentExpend) VALUES (?, ?, ?, ?, ?, ?)"),
                    QVariantList{pubType, locn} + amounts);
    }
    // Each row's four amounts as text ("-" for none).
    std::map<Budget, QString> budgets() const
    {
        // Keyed by type and location, so two rows with the same pair would show up as one entry.
        std::map<Budget, QString> all;
        for (const QSqlRecord& row : db::rows(db, QStringLiteral("SELECT * FROM BUDGETS"))) {
            QStringList amounts;
            for (const char* field : {"Previous", "PreviousExpend", "Current", "CurrentExpend"}) {
                const QVariant value = row.value(QString::fromLatin1(field));
                // NULL and zero must stay distinguishable, since the tests depend on the
                // difference between no amount ("-") and 0.00.
                amounts.append(value.isNull() ? QStringLiteral("-")
                                              : QString::number(Money::fromVariant(value).toDouble(), 'f', 2));
            }
            all[{row.value(QStringLiteral("PubType")).toString(), row.value(QStringLiteral("Locn")).toString()}] =
                amounts.join(u' ');
        }
        return all;
    }
    void clickCalc(stock::MaintBudgets& window)
    {
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("SSCommand1")), Qt::LeftButton);
    }
};

} // namespace

TEST_P(Budgets, EachCopyCountsInItsPeriodAndEmptyBudgetsGo)
{
    // TYPEPUBS is left with BK alone, so the AV copies below have a type that is not listed there
    // and still have to get a budget row.
    db::execute(db, QStringLiteral("DELETE FROM TYPEPUBS"));
    db::execute(db, QStringLiteral("INSERT INTO TYPEPUBS (PubType, Description) VALUES ('BK', 'Books')"));
    db::execute(db, QStringLiteral("INSERT INTO LOCATIONS (Locn) VALUES ('MAIN')"));
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET PreviousBudget = ?, CurrentBudget = ?"),
                {QDate(2025, 7, 1), QDate(2026, 7, 1)});
    // For BK at MAIN the current spend is 10 + 80 = 90: the start day itself belongs to the
    // period, and a date after today still counts. The day before the start puts 20 in the
    // previous period, and the 40 falls before both.
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("MAIN"), QDate(2026, 7, 1), 10.0);   // current start
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("MAIN"), QDate(2026, 6, 30), 20.0);  // the day before
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("MAIN"), QDate(2025, 6, 30), 40.0);  // before both
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("MAIN"), QDate(2027, 1, 5), 80.0);   // after today
    addPricedCopy(QStringLiteral("AV"), QStringLiteral("ANNEX"), QDate(2026, 8, 1), 10000.05);
    addPricedCopy(QStringLiteral("AV"), QStringLiteral("ANNEX"), QDate(2026, 8, 2), 30000.20);
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("ANNEX"), QDate(2026, 8, 2), QVariant());
    // The budgets of 100 and 200 must survive the calculation; just the two spend columns are
    // worked out again.
    addBudget(QStringLiteral("BK"), QStringLiteral("MAIN"), {100, 0, 200, 0});
    // No copy backs this row or the next. Null budgets here and zero budgets there both count as
    // empty, so both rows go, even though this one still holds an old spend of 5.
    addBudget(QStringLiteral("ZZ"), QStringLiteral("GONE"), {QVariant(), 5, QVariant(), 5});
    addBudget(QStringLiteral("ZY"), QStringLiteral("GONE"), {0, 0, 0, 0});

    stock::MaintBudgets window;
    EXPECT_EQ(window.findChild<DateBox*>(QStringLiteral("DTPicker1"))->date(), QDate(2025, 7, 1));
    EXPECT_EQ(window.findChild<DateBox*>(QStringLiteral("DTPicker2"))->date(), QDate(2026, 7, 1));
    clickCalc(window);
    // Rows created by the calculation have no budgets, hence "-". Without copies in a period the
    // spend is 0.00, but a period whose copies all lack a price gives NULL.
    const std::map<Budget, QString> expected{
        {{"BK", "MAIN"}, "100.00 20.00 200.00 90.00"},
        {{"AV", "ANNEX"}, "- 0.00 - 40000.25"},
        {{"BK", "ANNEX"}, "- 0.00 - -"},  // its copies have no price
    };
    EXPECT_EQ(budgets(), expected);
    // The grid has to follow the table: the two removed rows are gone and the two new ones are
    // counted.
    EXPECT_EQ(window.model().dataRowCount(), 3);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(Budgets, APeriodStartChangedInTheWindowIsUsedAndNotKept)
{
    // With no stored starts the window proposes a year before today and today itself; the
    // fixture's clock stands at 17 December 2026.
    db::execute(db, QStringLiteral("UPDATE WORKINGDAYS SET PreviousBudget = NULL, CurrentBudget = NULL"));
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("MAIN"), QDate(2026, 3, 1), 12.5);
    stock::MaintBudgets window;
    window.show();
    EXPECT_EQ(window.findChild<DateBox*>(QStringLiteral("DTPicker1"))->date(), QDate(2025, 12, 17));
    EXPECT_EQ(window.findChild<DateBox*>(QStringLiteral("DTPicker2"))->date(), QDate(2026, 12, 17));
    // Under the proposed start the copy of 1 March 2026 would belong to the previous period.
    // Moving the start back to 1 January puts its 12.50 in the current one.
    test::typeIntoBox(window.findChild<DateBox*>(QStringLiteral("DTPicker2")), QStringLiteral("01/01/2026"));
    clickCalc(window);
    EXPECT_EQ(budgets().at({"BK", "MAIN"}), QStringLiteral("- 0.00 - 12.50"));
    // The typed date serves this calculation alone and is not written back to the library's
    // settings.
    EXPECT_TRUE(db::scalar(db, QStringLiteral("SELECT CurrentBudget FROM WORKINGDAYS")).isNull());
}

TEST_P(Budgets, AFailedCalculationLeavesEveryRowAsItWas)
{
    // The rows cover both kinds of change: BK at MAIN has a spend to update, while ZY and ZZ are
    // empty budgets that a successful run removes.
    addPricedCopy(QStringLiteral("BK"), QStringLiteral("MAIN"), QDate(2026, 8, 1), 10.0);
    addBudget(QStringLiteral("BK"), QStringLiteral("MAIN"), {100, 1, 200, 2});
    addBudget(QStringLiteral("ZY"), QStringLiteral("GONE"), {0, 0, 0, 0});
    addBudget(QStringLiteral("ZZ"), QStringLiteral("GONE"), {QVariant(), 5, QVariant(), 5});
    const std::map<Budget, QString> before = budgets();
    // Only updates of BUDGETS are refused. Any removal or insertion made before the failing update
    // must therefore be undone for the snapshot to match.
    test::refuseStatements(db, test::Statement::Update, QStringLiteral("BUDGETS"));
    stock::MaintBudgets window;
    clickCalc(window);
    EXPECT_EQ(budgets(), before);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_TRUE(responder.lastMessage().text.startsWith(QStringLiteral("There was an error accessing the database \r\n")))
        << responder.lastMessage().text.toStdString();
    EXPECT_TRUE(responder.lastMessage().text.contains(QLatin1String(test::RefusedText)));
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::Critical);
}

TEST_P(Budgets, AnEmptiedBudgetIsStoredAsZero)
{
    addBudget(QStringLiteral("BK"), QStringLiteral("MAIN"), {100, 1, 200, 2});
    stock::MaintBudgets window;
    EditableGridModel& model = window.model();
    // Column 3 of the single row is the previous budget. The edit reaches the database within
    // setData, and the empty text becomes 0.00 rather than NULL while the other amounts stay.
    ASSERT_TRUE(model.setData(model.index(0, 3), QString(), Qt::EditRole));
    EXPECT_TRUE(responder.messageTexts().isEmpty()) << responder.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(budgets().at({"BK", "MAIN"}), QStringLiteral("0.00 1.00 200.00 2.00"));
}

TEST_P(Budgets, TheMainWindowOpensBothStockWindows)
{
    // The started application has its own responder, so its messages are checked there and not on
    // the fixture's.
    test::StartedStackhold app(GetParam());
    ASSERT_TRUE(app.start());
    // Cleared after the start, so that the two windows opened below can come only from
    // registerStockWindows.
    shell::clearRegistry();
    stock::registerStockWindows();
    QWidget* take = app.main()->openWindow(QStringLiteral("StockTake"));
    ASSERT_NE(take, nullptr);
    // The stock take opens as a top-level window, while the budgets window further down is
    // embedded in another widget.
    EXPECT_TRUE(take->isWindow());
    EXPECT_EQ(take->windowTitle(), QStringLiteral("Stock Take"));
    QWidget* maintain = app.main()->openWindow(QStringLiteral("MaintBudgets"));
    ASSERT_NE(maintain, nullptr);
    EXPECT_FALSE(maintain->isWindow());
    EXPECT_EQ(maintain->windowTitle(), QStringLiteral("Maintain Budgets"));
    using shell::MDIParent;
    EXPECT_TRUE(app.main()->isButtonVisible(MDIParent::Exit));
    for (int hidden : {MDIParent::Preview, MDIParent::Print, MDIParent::Filter})
        EXPECT_FALSE(app.main()->isButtonVisible(hidden)) << hidden;
    EXPECT_TRUE(app.responder.messageTexts().isEmpty()) << app.responder.messageTexts().join(u'\n').toStdString();
    take->close();
    // The registry outlives the application object, so it is emptied again to keep these
    // registrations out of later tests.
    shell::clearRegistry();
}

FOLIVAR_BOTH_ENGINES(Budgets);

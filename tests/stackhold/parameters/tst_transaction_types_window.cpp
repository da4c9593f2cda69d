/*
 * Drives the transaction types grid through its model and through a real cell editor, then reads
 * RMTRXTYPES directly to compare what is stored with what the grid shows. SetUp builds a new
 * window for each test; edits go in by row and column, and the boxes they raise are collected by
 * the responder. The tests start from four stored types, CASH, FEES, FINES and LEND, the first
 * three of which keep their codes and stay in the table. Column 1 holds the code, 2 the
 * description, 3 the document number and 4 the debit flag.
 */
#include "parameter_window_test.h"

#include "platform/db/sql.h"
#include "stackhold/parameters/transaction_types_window.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

using namespace folivar;

namespace {

class TransactionTypes : public test::ParameterWindowTest {
protected:
    std::unique_ptr<shell::GridWindow> window;

    void SetUp() override
    {
        ParameterWindowTest::SetUp();
        // Set before the window is built, so that a window which wrote its own report file would
        // be noticed in the first test.
        g().gCurrentReportFile = QStringLiteral("reports\\Languages.rpt");
        window.reset(parameters::MaintTrxTypes());
    }

    EditableGridModel& model() { return window->model(); }
    // Searches the rows loaded in the model, not the table, so the result can go straight into
    // model().index().
    int rowOf(const char* type) { return model().findFirst({{QStringLiteral("TrxType"), QString::fromLatin1(type)}}); }
    QStringList storedTypes()
    {
        QStringList types;
        // The sort gives a fixed order, which lets the tests compare against literal lists.
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT TrxType FROM RMTRXTYPES ORDER BY TrxType")))
            types.append(r.value(0).toString());
        return types;
    }
    QVariant stored(const char* type, const char* field)
    {
        // A column name cannot be bound as a parameter, so it is put into the text, while the type
        // is bound. A type without a row gives a null value, which the rename test uses to show
        // that LEND is gone.
        return db::scalar(db, QStringLiteral("SELECT %1 FROM RMTRXTYPES WHERE TrxType = ?").arg(QString::fromLatin1(field)),
                          {QString::fromLatin1(type)});
    }
    QStringList shownTypes()
    {
        QStringList types;
        for (int row = 0; row < model().dataRowCount(); ++row)
            types.append(model().value(row, QStringLiteral("TrxType")).toString());
        return types;
    }
};

} // namespace

TEST_P(TransactionTypes, ANewRowWithOnlyACodeTakesTheDefaults)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Maintain Transaction Types"));
    EXPECT_EQ(g().gCurrentReportFile, QStringLiteral("reports\\Languages.rpt"));  // names no report of its own
    const int added = model().dataRowCount();
    // The row just past the stored ones is the one for adding. A single accepted cell is enough to
    // store it, so the next lines can read ABC from the database.
    ASSERT_TRUE(model().setData(model().index(added, 1), QStringLiteral("ABC")));
    EXPECT_EQ(stored("ABC", "Description").toString(), QStringLiteral("Unknown"));
    EXPECT_EQ(stored("ABC", "DocNumber").toInt(), 100000);
    // A null would also read as false in toBool(), so the null check is what proves that a real
    // default was stored.
    EXPECT_FALSE(stored("ABC", "Debit").isNull());
    EXPECT_FALSE(stored("ABC", "Debit").toBool());
    EXPECT_TRUE(model().setData(model().index(added, 4), QStringLiteral("y")));
    EXPECT_TRUE(stored("ABC", "Debit").toBool());
    EXPECT_TRUE(model().setData(model().index(added, 4), QStringLiteral("no")));
    EXPECT_FALSE(stored("ABC", "Debit").toBool());
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(TransactionTypes, ANewRowWithoutACodeIsRefusedByTheDatabase)
{
    const int added = model().dataRowCount();
    // setData returns true even though the database refuses the row; the refusal shows in the
    // message and in the unchanged count of four.
    EXPECT_TRUE(model().setData(model().index(added, 2), QStringLiteral("Book club")));
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_FALSE(responder.lastMessage().text.isEmpty());
    EXPECT_EQ(responder.lastMessage().icon, dialogs::Icon::None);
    EXPECT_EQ(storedTypes().size(), 4);
    // The row waits for its code and is stored with it.
    EXPECT_TRUE(model().setData(model().index(added, 1), QStringLiteral("CLUB")));
    EXPECT_EQ(stored("CLUB", "Description").toString(), QStringLiteral("Book club"));
}

TEST_P(TransactionTypes, TheProtectedTypesKeepTheirCodesButTakeOtherEdits)
{
    const int fines = rowOf("FINES");
    // The refused code also returns true. The cell goes back to FINES, so the same row index still
    // serves for the two edits that follow.
    EXPECT_TRUE(model().setData(model().index(fines, 1), QStringLiteral("PENALT")));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("You cannot change FINES, CASH or FEES")});
    EXPECT_EQ(responder.lastMessage().buttons, dialogs::Buttons::Ok);
    EXPECT_EQ(model().value(fines, QStringLiteral("TrxType")).toString(), QStringLiteral("FINES"));
    EXPECT_TRUE(model().setData(model().index(fines, 2), QStringLiteral("Overdue fines")));
    EXPECT_TRUE(model().setData(model().index(fines, 3), QStringLiteral("200000")));
    // Still the one message from the attempted rename, so the description and the number went in
    // silently.
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(stored("FINES", "Description").toString(), QStringLiteral("Overdue fines"));
    EXPECT_EQ(stored("FINES", "DocNumber").toInt(), 200000);

    // The codes are compared exactly: another spelling is a change too.
    for (const char* type : {"CASH", "FEES"}) {
        responder.clear();
        // Changing CASH to cash must count as a change, so the box has to appear for a difference
        // in case alone.
        EXPECT_TRUE(model().setData(model().index(rowOf(type), 1), QString::fromLatin1(type).toLower()));
        EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("You cannot change FINES, CASH or FEES")}) << type;
    }
    EXPECT_EQ(storedTypes(), (QStringList{QStringLiteral("CASH"), QStringLiteral("FEES"), QStringLiteral("FINES"), QStringLiteral("LEND")}));
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT TrxType FROM RMTRXTYPES")))
        EXPECT_EQ(r.value(0).toString(), r.value(0).toString().toUpper());
}

TEST_P(TransactionTypes, AnotherTypeIsRenamedAndAnEmptiedCodeComesBack)
{
    const int lend = rowOf("LEND");
    // The rename updates the stored row rather than adding another: the description Lending Fees
    // is found under LOAN and nothing is left under LEND.
    EXPECT_TRUE(model().setData(model().index(lend, 1), QStringLiteral("LOAN")));
    EXPECT_TRUE(model().setData(model().index(lend, 1), QString()));
    EXPECT_EQ(model().value(lend, QStringLiteral("TrxType")).toString(), QStringLiteral("LOAN"));
    EXPECT_EQ(stored("LOAN", "Description").toString(), QStringLiteral("Lending Fees"));
    EXPECT_TRUE(stored("LEND", "Description").isNull());
    EXPECT_TRUE(responder.messages().isEmpty());
    // A code that exists already is refused with the engine's text; the row keeps its code.
    EXPECT_TRUE(model().setData(model().index(lend, 1), QStringLiteral("cash")));
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(model().value(lend, QStringLiteral("TrxType")).toString(), QStringLiteral("LOAN"));
    EXPECT_EQ(storedTypes().size(), 4);
}

TEST_P(TransactionTypes, ACodeTypedLongerThanSixIsCut)
{
    window->show();
    QTableView* grid = window->grid();
    const QModelIndex cell = model().index(model().dataRowCount(), 1);
    grid->setCurrentIndex(cell);
    // The edit goes through the editor and not through setData, because it is typed input whose
    // length is being tested.
    grid->edit(cell);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Eight characters are typed and six arrive: OVERDUES becomes OVERDU, with no message about
    // the cut.
    QTest::keyClicks(editor, QStringLiteral("OVERDUES"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over once the key is done
    EXPECT_EQ(stored("OVERDU", "Description").toString(), QStringLiteral("Unknown"));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_P(TransactionTypes, OnlyTheProtectedTypesAreKeptFromDeletion)
{
    // A refused deletion returns false, unlike a refused change of the code, and has its own
    // wording.
    EXPECT_FALSE(model().deleteRow(rowOf("CASH")));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("You cannot delete or change FINES, CASH or FEES")});
    EXPECT_TRUE(model().deleteRow(rowOf("LEND")));
    EXPECT_EQ(responder.messages().size(), 1);  // no question
    EXPECT_EQ(storedTypes(), (QStringList{QStringLiteral("CASH"), QStringLiteral("FEES"), QStringLiteral("FINES")}));
}

TEST_P(TransactionTypes, HeaderButtonsDoNothing)
{
    window->show();
    const QStringList before = shownTypes();
    for (int section : {1, 2}) {
        // The shown order is compared after each click, so a header that sorted either column
        // differently would fail here.
        test::clickHeader(*window, section);
        EXPECT_EQ(shownTypes(), before);
    }
}

// Supplies the engine parameter; without an instantiation the TEST_P bodies above would not run.
FOLIVAR_BOTH_ENGINES(TransactionTypes);

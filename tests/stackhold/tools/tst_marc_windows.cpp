/*
 * Drives the two BRN tool windows through their boxes and buttons, once straight from their
 * constructors and once from the running program's menu. An export writes USMARC.TXT into a
 * temporary folder and an import adds the records of a chosen file to the library. Messages and
 * file choices go through a scripted responder, so a test queues the file before the click and
 * reads the messages after it. The windows find the database in the program-wide values, which
 * must be set before a command runs.
 */
#include "marc_test_support.h"

#include "platform/db/sql.h"
#include "platform/db/system_path.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "shared/text_helpers.h"
#include "stackhold/shell/menu_catalogue.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/shell/window_registry.h"
#include "stackhold/support_frame.h"
#include "stackhold/tools/windows/register_tool_windows.h"
#include "stackhold/tools/windows/tool_export_brns.h"
#include "stackhold/tools/windows/tool_import_brns.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace folivar;

namespace {

// Members are built in the order they stand in, so the database exists before `db` refers to it.
// The windows are locals of the test bodies and go away before the members do.
class MarcWindows : public ::testing::TestWithParam<db::Engine> {
protected:
    test::TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();
    ProgramScope scope;
    dialogs::ScriptedResponder responder;
    QTemporaryDir folder;

    // The export window is given only a folder and the import window nothing, so the database has
    // to reach them through the global value.
    void SetUp() override { g().gDB = db; }

    // Gives null when no child has both this name and this type. The callers use the result at
    // once, so the name must be that of a real control.
    template <typename T>
    T* control(QWidget& window, const char* name)
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    // Adds records numbered from 1 to `count` with nothing but their padded number, such as
    // 00000003 for the third.
    void addRecords(int count)
    {
        for (int i = 1; i <= count; ++i)
            db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN) VALUES (?)"), {PadNumber(QString::number(i))});
    }
    // Presses Cancel as soon as the export shows `brn` in Text3.
    void cancelOn(QWidget& window, const QString& brn)
    {
        // The click runs inside the signal, while the export is still busy with the record it has
        // just shown. `window` is held by reference and has to outlive the connection, but `brn`
        // is copied.
        QObject::connect(control<QLineEdit>(window, "Text3"), &QLineEdit::textChanged, [this, &window, brn](const QString& shown) {
            if (shown == brn)
                control<QPushButton>(window, "Command2")->click();
        });
    }
    QByteArray exchangeFile() const
    {
        return test::readAll(db::resolveSystemPath(folder.path(), QStringLiteral("USMARC.TXT")));
    }
};

} // namespace

TEST_P(MarcWindows, TheToolsPageOpensTheRealWindows)
{
    // The registry outlives a single test, so it is emptied before the windows are registered and
    // again at the end.
    shell::clearRegistry();
    tools::registerToolWindows();
    for (const char* name : {"ToolExportBRNs", "ToolImportBRNs"}) {
        std::unique_ptr<QWidget> window(shell::createWindow(QString::fromLatin1(name)));
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(shell::windowKind(QString::fromLatin1(name)), shell::WindowKind::Separate);
        window->show();
        // Pending events are handled first, so that the check sees the window as it is laid out on
        // screen.
        QCoreApplication::processEvents();
        EXPECT_TRUE(test::endsAtItsLastControl(window.get())) << name;
    }
    shell::clearRegistry();
}

TEST_P(MarcWindows, ExportPadsTheRangeAndWritesAnEmptyFile)
{
    tools::ToolExportBRNs window(folder.path());
    window.show();
    control<QLineEdit>(window, "Text1")->setText(QStringLiteral("12"));
    control<QLineEdit>(window, "Text2")->clear();
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    // Both boxes are rewritten to eight digits: "12" becomes 00000012 and an empty box becomes
    // 00000000. With no records added the file holds just a line end.
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("00000012"));
    EXPECT_EQ(control<QLineEdit>(window, "Text2")->text(), QStringLiteral("00000000"));
    EXPECT_EQ(exchangeFile(), QByteArray("\r\n"));
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Completed")});
    // A child of a hidden window also reports itself as not visible, so this check tells something
    // only while the window itself is shown.
    for (const char* hidden : {"Command3", "Command4", "Command5", "Command6", "Command7"})
        EXPECT_FALSE(control<QPushButton>(window, hidden)->isVisible()) << hidden;
}

TEST_P(MarcWindows, CancelDuringAnExportStopsAfterTheRecordInHand)
{
    addRecords(5);
    tools::ToolExportBRNs window(folder.path());
    window.show();
    // Cancel comes while record 3 of 5 is in hand. That record is still written, and the start box
    // moves to 00000004, where a further export would go on.
    cancelOn(window, QStringLiteral("00000003"));
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    // The byte 0x1D ends each record in the MARC exchange format, so counting it counts the
    // finished records.
    EXPECT_EQ(exchangeFile().count('\x1d'), 3);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Processing Stopped")});
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("00000004"));
    EXPECT_EQ(control<QLineEdit>(window, "Text3")->text(), QStringLiteral("00000003"));
    EXPECT_TRUE(window.isVisible());
}

TEST_P(MarcWindows, CancelDuringTheLastRecordLeavesTheStartBoxAsItWas)
{
    addRecords(3);
    tools::ToolExportBRNs window(folder.path());
    window.show();
    control<QLineEdit>(window, "Text1")->setText(QStringLiteral("1"));
    // Record 3 is the last, so there is no next number to put into the start box. It keeps its 1,
    // padded to eight digits, and the message still says the run was stopped.
    cancelOn(window, QStringLiteral("00000003"));
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(exchangeFile().count('\x1d'), 3);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Processing Stopped")});
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("00000001"));
}

TEST_P(MarcWindows, EnterInTheStartBoxClosesAnIdleWindow)
{
    tools::ToolExportBRNs window(folder.path());
    window.show();
    QTest::keyClick(control<QLineEdit>(window, "Text1"), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    // No message at all shows that Enter closed the window without starting an export.
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

TEST_P(MarcWindows, ImportShowsEachNewRecordAndFinishes)
{
    tools::ToolImportBRNs window;
    window.show();
    QStringList shown;
    // Connected before the click, so that each number shown during the import is caught and not
    // just the last.
    QObject::connect(control<QLineEdit>(window, "Text1"), &QLineEdit::textChanged,
                     [&](const QString& brn) { shown.append(brn); });
    const qint64 next = db::scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong();
    responder.pickFile(test::marcFixture(QStringLiteral("loc-10.mrc")));
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(shown.size(), 10);
    // The first new record takes the number `next` and the tenth `next + 9`. If `next` were 5, the
    // box would end at 00000014.
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("%1").arg(next + 9, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(responder.messageTexts().last(), QStringLiteral("Finished"));

    responder.clear();
    // An empty name is what a file dialog gives when the user cancels it. The responder was
    // cleared first, so the list holds only the message of this second try.
    responder.pickFile(QString());
    QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("No file was chosen")});
    EXPECT_TRUE(window.isVisible());
}

FOLIVAR_BOTH_ENGINES(MarcWindows);

namespace {

// Stackhold started as the program starts, with the real tool windows.
class MarcToolsMenu : public ::testing::TestWithParam<db::Engine> {
protected:
    test::StartedStackhold app{GetParam()};

    void SetUp() override
    {
        // The windows are registered before the program starts. If the start fails, the fatal
        // assertion in SetUp keeps the test body from running.
        tools::registerToolWindows();
        ASSERT_TRUE(app.start());
    }

    // Goes the way a user does: selects the entry, runs it, then looks for the open window under
    // the name the catalogue gives for that position.
    QWidget* runToolsEntry(int position)
    {
        constexpr int toolsPage = 8;
        shell::MenuMain* page = shell::gMenuPages(toolsPage);
        page->selectEntry(position);
        shell::RunMenuEntry(*page);
        return app.main()->openedWindow(shell::menuAction(toolsPage, position).window);
    }
};

} // namespace

TEST_P(MarcToolsMenu, ToolsEntriesSevenAndEightOpenTheRealWindows)
{
    QWidget* exporter = runToolsEntry(7);
    // The cast gives null for a missing window as well as for one of another class, so one check
    // covers both.
    ASSERT_NE(qobject_cast<tools::ToolExportBRNs*>(exporter), nullptr);
    EXPECT_TRUE(exporter->isVisible());
    QWidget* importer = runToolsEntry(8);
    ASSERT_NE(qobject_cast<tools::ToolImportBRNs*>(importer), nullptr);
    EXPECT_TRUE(importer->isVisible());
    EXPECT_TRUE(app.responder.messageTexts().isEmpty());

    // The window the menu opened imports into the program's library.
    const qint64 next = db::scalar(g().gDB, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong();
    app.responder.pickFile(test::marcFixture(QStringLiteral("loc-10.mrc")));
    QTest::mouseClick(importer->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(app.responder.messageTexts().last(), QStringLiteral("Finished"));
    EXPECT_EQ(importer->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(),
              QStringLiteral("%1").arg(next + 9, 8, 10, QLatin1Char('0')));
    // BRN is compared as text, which agrees with the order of the numbers only because both sides
    // are padded to eight digits.
    EXPECT_EQ(db::scalar(g().gDB, QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN >= ?"),
                         {QStringLiteral("%1").arg(next, 8, 10, QLatin1Char('0'))}).toInt(),
              10);

    // A second choice of the entry brings the open window forward.
    EXPECT_EQ(runToolsEntry(7), exporter);
}

FOLIVAR_BOTH_ENGINES(MarcToolsMenu);

/*
 * Drives two tool windows through their push buttons and checks the messages, the text boxes and
 * the rows that result. The fixture puts its connection in the program's global before a test
 * builds its window, because neither window is handed a database. Each press first clears the
 * responder, so the texts it returns belong to that click alone. Both tests start from the same
 * two-record file, and the order of presses matters: the file is cut into staging rows first, and
 * the import command then turns those rows into catalogue records.
 */
#include "staged_fixture.h"

#include "platform/db/system_path.h"
#include "shared/program_values.h"
#include "stackhold/tools/windows/tool_export_brns.h"
#include "stackhold/tools/windows/tool_import_brns.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace folivar;
using test::stagedRecord;

namespace {

class StagedWindows : public test::StagedTest {
protected:
    ProgramScope scope;

    void SetUp() override { g().gDB = db; }

    template <typename T>
    T* control(QWidget& window, const char* name)
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    // Presses a hidden button, as nothing in the program ever does.
    QStringList press(QWidget& window, const char* name)
    {
        responder.clear();
        control<QPushButton>(window, name)->click();
        return responder.messageTexts();
    }
    QByteArray twoRecords() const
    {
        // The records differ only in their subfield text, so the catalogue rows show which record
        // got which number.
        return test::blockFile(stagedRecord({{"200", "10$aFirst"}}) + "\r\n" + stagedRecord({{"200", "10$aSecond"}})
                               + QByteArray(3000, ' '));
    }
};

} // namespace

TEST_P(StagedWindows, TheExportWindowsHiddenCommandsWorkOnTheFileSelectedInFile1)
{
    test::writeAll(file(QStringLiteral("blocks.txt")), twoRecords());
    test::writeAll(file(QStringLiteral("items.txt")), "\"a\nb\",c\r\n");
    tools::ToolExportBRNs window(folder.path());
    window.show();
    EXPECT_EQ(control<QPushButton>(window, "Command4")->text(), QStringLiteral("#* File2"));
    EXPECT_EQ(control<QPushButton>(window, "Command6")->text(), QStringLiteral("Import"));
    auto* files = control<QListWidget>(window, "File1");

    EXPECT_EQ(press(window, "Command4"), QStringList{QStringLiteral("No file was chosen")});
    // value(0) is null when the list lacks the file. That would leave nothing selected, and the
    // press would not report "Finished".
    files->setCurrentItem(files->findItems(QStringLiteral("blocks.txt"), Qt::MatchExactly).value(0));
    EXPECT_EQ(press(window, "Command4"), QStringList{QStringLiteral("Finished")});
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), QStringLiteral("2"));
    EXPECT_EQ(stagingRows().size(), 3);

    // Read before the import, which uses numbers up: First is expected at this number and Second
    // at the next, the one Text1 then shows.
    const qint64 first = nextBrn();
    EXPECT_EQ(press(window, "Command6"), QStringList{QStringLiteral("Finished SA MARC Import")});
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), brnAfter(first + 1));
    EXPECT_EQ(control<QLineEdit>(window, "Text2")->text(), QStringLiteral("0"));
    EXPECT_EQ(catRows(brnAfter(first + 1)), QStringList{QStringLiteral("200 a 0=Second")});
    EXPECT_EQ(stagingRows().size(), 1);

    db::execute(db, QStringLiteral("UPDATE BRNImportExport SET complete = ?"), {true});
    EXPECT_EQ(press(window, "Command7"), QStringList{QStringLiteral("Finished SA MARC Import")});
    EXPECT_EQ(stagingRows().size(), 1);

    EXPECT_EQ(press(window, "Command3"), QStringList{QStringLiteral("Finished SA MARC Import")});
    EXPECT_EQ(catRows(brnAfter(first + 3)), QStringList{QStringLiteral("200 a 0=First")});

    files->setCurrentItem(files->findItems(QStringLiteral("items.txt"), Qt::MatchExactly).value(0));
    EXPECT_EQ(press(window, "Command5"), QStringList{QStringLiteral("Finished")});
    // The line break inside the quotes is dropped, the quotes go and the comma ends a line, so
    // "a\nb",c becomes ab and c on lines of their own.
    EXPECT_EQ(test::readAll(db::resolveSystemPath(folder.path(), QStringLiteral("IMPORTMARC3.TXT"))),
              QByteArray("ab\r\nc\r\n"));
    EXPECT_FALSE(files->findItems(QStringLiteral("IMPORTMARC3.TXT"), Qt::MatchExactly).isEmpty());
    for (const char* hidden : {"Command3", "Command4", "Command5", "Command6", "Command7"})
        EXPECT_FALSE(control<QPushButton>(window, hidden)->isVisible()) << hidden;
}

TEST_P(StagedWindows, TheImportWindowCutsAChosenFileAndImportsTheRows)
{
    test::writeAll(file(QStringLiteral("blocks.dat")), twoRecords());
    tools::ToolImportBRNs window;
    window.show();
    EXPECT_EQ(control<QPushButton>(window, "Command4")->text(), QStringLiteral("SabiNet Phase 1"));

    responder.pickFile(QString());
    EXPECT_EQ(press(window, "Command4"), QStringList{QStringLiteral("No file was chosen")});
    // The file is picked before press() clears the responder, so the pick has to outlast that
    // clear.
    responder.pickFile(file(QStringLiteral("blocks.dat")));
    EXPECT_EQ(press(window, "Command4"), QStringList{QStringLiteral("Finished")});
    const qint64 first = nextBrn();
    EXPECT_EQ(press(window, "Command6"), QStringList{QStringLiteral("Finished SA MARC Import")});
    EXPECT_EQ(catRows(brnAfter(first)), QStringList{QStringLiteral("200 a 0=First")});
    EXPECT_EQ(count(QStringLiteral("PUBS")), 2);
    EXPECT_TRUE(window.isVisible());
}

FOLIVAR_BOTH_ENGINES(StagedWindows);

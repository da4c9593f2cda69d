// The handheld stock take end to end through the folder exchange: a table
// dropped into the handheld folder while the window is open is applied, and
// dbview reads what is sent back.
#include "stock_fixture.h"

#include "handheld/dbview_reader.h"
#include "platform/handheld/folder_handheld.h"
#include "platform/handheld/handheld_table.h"
#include "stackhold/stock/stock_take_window.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

#include <memory>

using namespace folivar;
using handheld::HandheldRow;

namespace {

class HandheldStockTake : public test::StockTest {
protected:
    QString handheldFolder() const { return folder.filePath(QStringLiteral("data/handheld")); }

    std::unique_ptr<stock::StockTake> open()
    {
        auto window = std::make_unique<stock::StockTake>(
            std::make_unique<handheld::FolderHandheld>(handheldFolder(), 0), folder.path());
        window->show();
        return window;
    }
    // Writes the table beside the handheld folder and moves it in whole.
    void drop(const QList<HandheldRow>& rows)
    {
        const QString written = folder.filePath(QStringLiteral("scanned.dbf"));
        ASSERT_TRUE(handheld::writeHandheldTable(written, {rows, 10}));
        const QString target = handheldFolder() + QStringLiteral("/flv_st.dbf");
        QFile::remove(target);
        ASSERT_TRUE(QFile::rename(written, target));
    }
    // The second status lines of one synchronisation, up to its completion.
    static QStringList linesUntilComplete(stock::StockTake& window)
    {
        auto* line = window.findChild<QLineEdit*>(QStringLiteral("Text2"));
        QSignalSpy spy(line, &QLineEdit::textChanged);
        QStringList lines;
        while (spy.wait(5000)) {
            while (!spy.isEmpty())
                lines.append(spy.takeFirst().at(0).toString());
            if (lines.last().startsWith(QLatin1String("HotSync Complete")))
                break;
        }
        return lines;
    }
};

} // namespace

TEST_P(HandheldStockTake, ATableDroppedIntoTheFolderIsAppliedAndTheRestSentBack)
{
    addTitle(QStringLiteral("00000001"));
    for (const char* accNo : {"A1", "A2", "A3", "A4"})
        addCopy(QString::fromLatin1(accNo), QStringLiteral("00000001"), QStringLiteral("BC") + QLatin1Char(accNo[1]));
    const QDate first(2026, 12, 1);
    const QDate second(2026, 12, 2);

    std::unique_ptr<stock::StockTake> window = open();
    drop({{QStringLiteral("A1"), first}, {QStringLiteral("BC2"), second}, {QStringLiteral("UNKNOWN"), first},
          {QString(), second}});
    QStringList lines = linesUntilComplete(*window);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("Transfer to Palm Pilot successful"),
                           QStringLiteral("HotSync Complete: 2 updated.  1 not found.")}));
    EXPECT_EQ(stockTakeDate(QStringLiteral("A1")), first);
    EXPECT_EQ(stockTakeDate(QStringLiteral("A2")), second);
    const QStringList sentBack = test::dbviewRecords(handheldFolder() + QStringLiteral("/flv_st.dbf"));
    ASSERT_EQ(sentBack.size(), 2) << sentBack.join(u'\n').toStdString();
    EXPECT_TRUE(sentBack[0].startsWith(QStringLiteral("UNKNOWN"))) << sentBack[0].toStdString();
    EXPECT_TRUE(sentBack[0].contains(QStringLiteral("20261201")));
    EXPECT_TRUE(sentBack[1].startsWith(QStringLiteral("|"))) << sentBack[1].toStdString();
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    window.reset();

    // The counters last the program's run; a table waiting in the folder is
    // taken when the window opens.
    drop({{QStringLiteral("A3"), second}, {QStringLiteral("BC4"), second}, {QStringLiteral("A1"), second}});
    window = open();
    lines = linesUntilComplete(*window);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("HotSync Complete: 5 updated.  1 not found."));
    EXPECT_EQ(stockTakeDate(QStringLiteral("A4")), second);
    EXPECT_EQ(stockTakeDate(QStringLiteral("A1")), second);
    EXPECT_TRUE(test::dbviewRecords(handheldFolder() + QStringLiteral("/flv_st.dbf")).isEmpty());
}

FOLIVAR_BOTH_ENGINES(HandheldStockTake);

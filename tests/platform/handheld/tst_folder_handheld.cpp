// The folder exchange: a table dropped into the handheld folder starts a
// synchronisation once it has settled; sending back never overwrites a newer
// table.
#include "platform/handheld/folder_handheld.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using folivar::handheld::FolderHandheld;
using folivar::handheld::HandheldLink;

namespace {

// WriteOnly replaces the whole content, while Append adds to it. The file is flushed and closed as
// the function returns, so the new content is on disk for whoever looks next. A failed open is
// reported but ends only this function, not the calling test.
void writeFile(const QString& path, const QByteArray& content, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    file.write(content);
}

// A missing or unreadable file gives an empty array, so a comparison with some content also shows
// that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FolderExchange : public ::testing::Test {
protected:
    // The order of these members matters: the paths below are built from dir, and table from
    // folder, as the fixture is constructed.
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("handheld"));
    QString received = dir.filePath(QStringLiteral("FLV_ST.DBF"));
    QString table = folder + QStringLiteral("/flv_st.dbf");

    void SetUp() override { QDir().mkpath(folder); }

    // Waits for the next status with this code; its result.
    static int waitFor(QSignalSpy& spy, int code)
    {
        // Statuses already recorded are used up first, then the event loop runs for more. Those
        // with another code are dropped on the way, so tests must wait for codes in the order they
        // are sent; one that was passed over cannot be waited for later.
        for (;;) {
            while (!spy.isEmpty()) {
                const QList<QVariant> status = spy.takeFirst();
                if (status.at(0).toInt() == code)
                    return status.at(1).toInt();
            }
            // The five seconds start afresh after each status; -1 stands for no status in that
            // time.
            if (!spy.wait(5000))
                return -1;
        }
    }
};

} // namespace

TEST_F(FolderExchange, ATablePresentAtTheStartIsReceivedAndSentBackOnce)
{
    writeFile(table, "scanned");
    FolderHandheld link(folder, 0);
    QSignalSpy spy(&link, &HandheldLink::status);
    link.setEnabled(true);
    ASSERT_EQ(waitFor(spy, HandheldLink::SyncBegun), HandheldLink::Succeeded);
    link.receiveTable(received);
    EXPECT_EQ(waitFor(spy, HandheldLink::OperationEnded), HandheldLink::Succeeded);
    EXPECT_EQ(link.lastOperation(), HandheldLink::ReceiveTable);
    EXPECT_EQ(readFile(received), "scanned");

    // The local copy is changed first, so that finding "left over" in the folder proves the table
    // was sent and not merely left there.
    writeFile(received, "left over");
    link.sendTable(received);
    EXPECT_EQ(waitFor(spy, HandheldLink::OperationEnded), HandheldLink::Succeeded);
    EXPECT_EQ(link.lastOperation(), HandheldLink::SendTable);
    EXPECT_EQ(waitFor(spy, HandheldLink::SyncComplete), HandheldLink::Succeeded);
    EXPECT_EQ(readFile(table), "left over");
    // The table sent back starts no second run while it is unchanged.
    EXPECT_FALSE(spy.wait(300));
}

TEST_F(FolderExchange, ATableReplacedDuringARunIsKeptAndStartsTheNext)
{
    FolderHandheld link(folder, 0);
    QSignalSpy spy(&link, &HandheldLink::status);
    link.setEnabled(true);
    writeFile(table, "first");
    ASSERT_EQ(waitFor(spy, HandheldLink::SyncBegun), HandheldLink::Succeeded);
    link.receiveTable(received);
    ASSERT_EQ(waitFor(spy, HandheldLink::OperationEnded), HandheldLink::Succeeded);
    // The table changes between receiving and sending, which is the moment when sending back would
    // lose the newer scans.
    writeFile(table, "second, newer");
    link.sendTable(received);
    EXPECT_NE(waitFor(spy, HandheldLink::OperationEnded), HandheldLink::Succeeded);
    // The result does not matter here; the wait moves past the end of the first run, so the
    // SyncBegun awaited next belongs to the second.
    waitFor(spy, HandheldLink::SyncComplete);
    EXPECT_EQ(readFile(table), "second, newer");
    ASSERT_EQ(waitFor(spy, HandheldLink::SyncBegun), HandheldLink::Succeeded);
    link.receiveTable(received);
    waitFor(spy, HandheldLink::OperationEnded);
    EXPECT_EQ(readFile(received), "second, newer");
}

TEST_F(FolderExchange, AGrowingTableWaitsUntilItHasSettled)
{
    const int settle = 400;
    FolderHandheld link(folder, settle);
    QSignalSpy spy(&link, &HandheldLink::status);
    link.setEnabled(true);
    writeFile(table, "part");
    QElapsedTimer sinceLastWrite;
    sinceLastWrite.start();
    int writes = 0;
    QTimer grow;
    QObject::connect(&grow, &QTimer::timeout, [&] {
        writeFile(table, " more", QIODevice::Append);
        sinceLastWrite.restart();
        if (++writes == 5)
            grow.stop();
    });
    // Writes come every 150 ms, well inside the 400 ms of quiet required. With the fifth at about
    // 750 ms, the run should not begin before about 1150 ms.
    grow.start(150);
    ASSERT_EQ(waitFor(spy, HandheldLink::SyncBegun), HandheldLink::Succeeded);
    // A run begun too early would show up here as fewer than five writes.
    EXPECT_EQ(writes, 5);
    EXPECT_GE(sinceLastWrite.elapsed(), settle);
    link.receiveTable(received);
    waitFor(spy, HandheldLink::OperationEnded);
    EXPECT_EQ(readFile(received), "part more more more more more");
}

TEST_F(FolderExchange, NoStatusWhileDisabled)
{
    writeFile(table, "scanned");
    FolderHandheld link(folder, 0);
    QSignalSpy spy(&link, &HandheldLink::status);
    link.setEnabled(true);
    // The event loop does not run between the two calls; it first does in the wait below, where a
    // start left pending would show.
    link.setEnabled(false);
    EXPECT_FALSE(spy.wait(300));
}

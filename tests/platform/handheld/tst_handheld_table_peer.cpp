// dbview, a dBASE reader of its own, reads the tables we write.
#include "dbview_reader.h"

#include "platform/handheld/handheld_table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace folivar::handheld;

// If dbview cannot be started, its output is empty and the size check fails with 0 records instead
// of the indexing below going wrong.
TEST(HandheldTablePeer, DbviewListsTheRowsWithTheirDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLV_ST.DBF"));
    ASSERT_TRUE(writeHandheldTable(path, {{{QStringLiteral("26/00001"), QDate(2026, 12, 17)},
                                           {QStringLiteral("ZZ"), QDate(2026, 1, 2)}},
                                          10}));
    const QStringList records = folivar::test::dbviewRecords(path);
    ASSERT_EQ(records.size(), 2) << records.join(u'\n').toStdString();
    EXPECT_TRUE(records[0].startsWith(QStringLiteral("26/00001"))) << records[0].toStdString();
    EXPECT_TRUE(records[0].contains(QStringLiteral("20261217"))) << records[0].toStdString();
    // The second of January shows both the padding zeros and the order: with day and month swapped
    // it would read 20260201.
    EXPECT_TRUE(records[1].contains(QStringLiteral("20260102"))) << records[1].toStdString();
}

// The items of a stock-take file.
#include "stackhold/stock/stock_take_items.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using folivar::stock::readStockTakeItems;

TEST(StockTakeItems, CommasLineEndsQuotesAndBlanks)
{
    struct Case {
        QByteArray content;
        QStringList items;
    };
    // An empty line and two adjoining commas each give an empty item, while a comma or line end
    // that closes an item adds none: "a,\nb" is two items and "ZZ\n" ends at ZZ. Blanks are
    // trimmed outside quotes only, and a leading byte order mark is dropped.
    const QList<Case> cases{
        {"A1,\"B,2\"\r\n\r\nZZ", {"A1", "B,2", "", "ZZ"}},
        {"A1,\"B,2\"\n\nZZ\n", {"A1", "B,2", "", "ZZ"}},
        {"x\ry\r\nz", {"x", "y", "z"}},
        {"", {}},
        {"\r\n", {""}},
        {"a,,b", {"a", "", "b"}},
        {"a,\nb", {"a", "b"}},
        {"  a b  ,\t\" c \"  ,d", {"a b", " c ", "d"}},
        {"\"unclosed, to the end", {"unclosed, to the end"}},
        {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", {QString::fromUtf8("\xC3\xA9t\xC3\xA9")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readStockTakeItems(c.content), c.items) << c.content.toStdString();
}

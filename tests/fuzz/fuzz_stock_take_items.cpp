// Any bytes as a stock-take file: every item comes from between separators,
// so there are never more items than separators and one, and no item is
// longer than the text it was read from.
#include "stackhold/stock/stock_take_items.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList items = folivar::stock::readStockTakeItems(content);
    const QString text = QString::fromUtf8(content);
    const qsizetype separators = text.count(u',') + text.count(u'\n') + text.count(u'\r');
    if (items.size() > separators + 1)
        std::abort();
    for (const QString& item : items)
        if (item.size() > text.size())
            std::abort();
    return 0;
}

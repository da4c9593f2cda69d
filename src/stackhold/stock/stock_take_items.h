#pragma once

#include <QByteArray>
#include <QStringList>

namespace folivar::stock {

// The items of a stock-take file (UTF-8): commas and line ends (CR LF, CR or
// LF) separate them; an item in double quotes is taken without the quotes and
// may hold commas; a blank line, or nothing between two commas, is an empty
// item; blanks around an unquoted item are not part of it. A comma at the end
// of a line ends its item without starting another, and the line end after
// the last line starts no item.
QStringList readStockTakeItems(const QByteArray& content);

} // namespace folivar::stock

#pragma once

#include <QString>

namespace folivar {

// Cuts a shelf mark into three parts. `prefix`: every character before the
// first digit (0 to 9). `number`: that digit and every following digit or
// full stop. `rest`: the shelf mark from the first character after the number
// that is neither, without leading blanks. A shelf mark without a digit is all
// rest. The three outputs are emptied first.
void SplitShelfMark(const QString& shelf, QString& prefix, QString& number, QString& rest);

// The STOCK.ShelfSort key of a shelf mark: the prefix without leading and
// trailing blanks, a blank, the number, a blank and the rest, cut to 20
// characters. Both blanks are always there. The number is not padded, so keys
// order class numbers as text.
QString ShelfSortKey(const QString& shelf);

} // namespace folivar

#include "shared/shelf_mark.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace folivar;

namespace {

struct ShelfCase {
    const char16_t* shelf;
    const char16_t* prefix;
    const char16_t* number;
    const char16_t* rest;
    const char16_t* key;
};

void PrintTo(const ShelfCase& c, std::ostream* out)
{
    *out << '"' << QString::fromUtf16(c.shelf).toStdString() << '"';
}

const ShelfCase kCases[] = {
    // Blanks between the parts become one; blanks inside a part stay.
    {u"FIC  823.914  SMI", u"FIC  ", u"823.914", u"SMI", u"FIC 823.914 SMI"},
    {u"AB CD 12.3 EF GH", u"AB CD ", u"12.3", u"EF GH", u"AB CD 12.3 EF GH"},
    {u"   REF 500", u"   REF ", u"500", u"", u"REF 500 "},
    // A shelf mark that starts with its number has an empty prefix.
    {u"823.914 SMI", u"", u"823.914", u"SMI", u" 823.914 SMI"},
    // A number that ends the shelf mark leaves an empty rest.
    {u"R 500", u"R ", u"500", u"", u"R 500 "},
    // Several points stay in the one number.
    {u"1.2.3A", u"", u"1.2.3", u"A", u" 1.2.3 A"},
    // The rest starts at the first character that is neither digit nor point,
    // also without a blank before it, and keeps its trailing blanks.
    {u"QA76.9X  ", u"QA", u"76.9", u"X  ", u"QA 76.9 X  "},
    // A blank ends the number, so later digits belong to the rest.
    {u"823 914", u"", u"823", u"914", u" 823 914"},
    // A point before the first digit is part of the prefix.
    {u"R.B. 12X", u"R.B. ", u"12", u"X", u"R.B. 12 X"},
    // Without a digit, everything is rest: two blanks, then the shelf mark
    // trimmed on the left only.
    {u"  FICTION  ", u"", u"", u"  FICTION  ", u"  FICTION  "},
    {u"Large print fiction shelf", u"", u"", u"Large print fiction shelf", u"  Large print fictio"},
    // Only 0 to 9 are digits.
    {u"FIC \u0663", u"", u"", u"FIC \u0663", u"  FIC \u0663"},
    {u"", u"", u"", u"", u"  "},
    // The key is cut at 20 characters, wherever that falls.
    {u"BIOGRAPHY 920.0092 WILLIAMSON", u"BIOGRAPHY ", u"920.0092", u"WILLIAMSON", u"BIOGRAPHY 920.0092 W"},
    {u"CHILDREN'S FICTION 123.456", u"CHILDREN'S FICTION ", u"123.456", u"", u"CHILDREN'S FICTION 1"},
};

class ShelfMarks : public ::testing::TestWithParam<ShelfCase> {};

TEST_P(ShelfMarks, SplitIntoPrefixNumberAndRest)
{
    const ShelfCase& c = GetParam();
    // Leftovers from an earlier call must not survive.
    QString prefix = QStringLiteral("old"), number = QStringLiteral("9"), rest = QStringLiteral("old");
    SplitShelfMark(QString::fromUtf16(c.shelf), prefix, number, rest);
    EXPECT_EQ(prefix, QString::fromUtf16(c.prefix));
    EXPECT_EQ(number, QString::fromUtf16(c.number));
    EXPECT_EQ(rest, QString::fromUtf16(c.rest));
}

TEST_P(ShelfMarks, GiveTheirSortKey)
{
    const ShelfCase& c = GetParam();
    EXPECT_EQ(ShelfSortKey(QString::fromUtf16(c.shelf)), QString::fromUtf16(c.key));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShelfMarks, ::testing::ValuesIn(kCases));

} // namespace

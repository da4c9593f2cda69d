// The handheld's dBASE table as shapelib reads and writes it for us.
#include "platform/handheld/handheld_table.h"

#include <gtest/gtest.h>

#include <shapefil.h>

#include <QFile>
#include <QTemporaryDir>

using namespace folivar::handheld;

namespace {

// A table as a handheld kit might write it: other field names' case, its own
// AccNo width, and its dates as eight digits.
void writeForeignTable(const QString& path, const QList<QPair<QByteArray, QByteArray>>& rows, const char* accNoName = "ACCNO",
                       char dateType = 'D')
{
    DBFHandle table = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_NE(table, nullptr);
    // The number field is six characters wide, which the reading test expects to get back as
    // accNoWidth.
    DBFAddField(table, accNoName, FTString, 6, 0);
    // The native type letter is written as given, so 'C' makes a text field of the same name and
    // width as the 'D' date field.
    DBFAddNativeFieldType(table, "DATE", dateType, 8, 0);
    for (int i = 0; i < rows.size(); ++i) {
        DBFWriteStringAttribute(table, i, 0, rows[i].first.constData());
        QByteArray date = rows[i].second;
        // The digits go into the field unconverted, whatever its type letter says.
        DBFWriteAttributeDirectly(table, i, 1, date.data());
    }
    // Closing writes out the last record and the header, so the table must be closed before
    // anything reads it.
    DBFClose(table);
}

} // namespace

TEST(HandheldTable, ReadsAForeignTableByItsFieldsInAnyCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flv_st.dbf"));
    // The second number fills all six characters with its blanks and must come back as "B2"; the
    // third is empty and its row must still be kept.
    writeForeignTable(path, {{"A1", "20261201"}, {"  B2  ", "20261202"}, {"", "20261203"}});
    const std::optional<HandheldTable> table = readHandheldTable(path);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->accNoWidth, 6);
    const QList<HandheldRow> expected{{QStringLiteral("A1"), QDate(2026, 12, 1)},
                                      {QStringLiteral("B2"), QDate(2026, 12, 2)},
                                      {QString(), QDate(2026, 12, 3)}};
    EXPECT_EQ(table->rows, expected);
}

TEST(HandheldTable, WrittenRowsReadBackWithTheirWidthAndDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLV_ST.DBF"));
    // Besides a plain row, these cover an empty number, a date before 2000 and an invalid date,
    // which must come back invalid rather than as some day.
    HandheldTable table{{{QStringLiteral("26/00001"), QDate(2026, 12, 17)},
                         {QString(), QDate(1999, 1, 31)},
                         {QStringLiteral("NO-DATE"), QDate()}},
                        12};
    ASSERT_TRUE(writeHandheldTable(path, table));
    const std::optional<HandheldTable> back = readHandheldTable(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, table.rows);
    EXPECT_EQ(back->accNoWidth, 12);
    // The new table replaced the old one; nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("FLV_ST.DBF")});
}

TEST(HandheldTable, AnEmptyTableIsWrittenAndRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLV_ST.DBF"));
    // The braces stand for a table with no rows; reading it must give a table without rows, not a
    // failure.
    ASSERT_TRUE(writeHandheldTable(path, {}));
    const std::optional<HandheldTable> back = readHandheldTable(path);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->rows.isEmpty());
}

TEST(HandheldTable, TablesWithoutTheFieldsAreRefusedWithAReason)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* accNoName;
        char dateType;
    };
    // The three refusals differ: no file at all, no field for the number, and a date field of type
    // text, although its eight digits are the same as in a good table.
    for (const Case& c : {Case{"missing.dbf", nullptr, 'D'}, Case{"noaccno.dbf", "ITEM", 'D'},
                          Case{"textdate.dbf", "ACCNO", 'C'}}) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // A null field name means that the file is left unwritten, which makes the missing one.
        if (c.accNoName)
            writeForeignTable(path, {{"A1", "20261201"}}, c.accNoName, c.dateType);
        QString error;
        EXPECT_FALSE(readHandheldTable(path, &error)) << c.name;
        // The reason must name the file it is about.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.name))) << error.toStdString();
    }
}

TEST(HandheldTable, ReadsTheRowsTheFileHoldsWhateverItsHeaderClaims)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLV_ST.DBF"));
    const QList<HandheldRow> written{{QStringLiteral("A1"), QDate(2026, 12, 1)},
                                     {QStringLiteral("B2"), QDate(2026, 12, 2)},
                                     {QStringLiteral("C3"), QDate(2026, 12, 3)}};
    ASSERT_TRUE(writeHandheldTable(path, {written, 6}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Puts a record count into bytes 4 to 7 of the header, lowest byte first: 200000 is 0x30D40,
    // so the bytes become 40 0D 03 00. The array is taken by value, so the original stays intact
    // for the other cases.
    const auto claimed = [](QByteArray bytes, quint32 count) {
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char((count >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The header's length and a record's, as the file states them.
    const int header = quint8(whole[8]) | quint8(whole[9]) << 8;
    // Both lengths are two bytes, lowest first. The casts to quint8 keep a byte of 0x80 or more
    // from turning negative where char is signed.
    const int record = quint8(whole[10]) | quint8(whole[11]) << 8;
    // Only whole records count. The cut file holds the header and two and a half records, so two
    // rows are expected although three are claimed; the overstated counts must give the three that
    // are there.
    const struct {
        const char* name;
        QByteArray bytes;
        int rows;
    } cases[] = {
        {"one more than written", claimed(whole, 4), 3},
        {"200,000 claimed", claimed(whole, 200000), 3},
        {"20 million claimed", claimed(whole, 20000000), 3},
        {"the last record cut short", claimed(whole.left(header + 2 * record + record / 2), 3), 2},
        {"the header alone", claimed(whole.left(header), 3), 0},
    };
    for (const auto& c : cases) {
        // All cases reuse one path; truncating matters for the short ones, which would otherwise
        // keep the tail of the case before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const std::optional<HandheldTable> table = readHandheldTable(path);
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(table->rows, written.first(c.rows)) << c.name;
    }
}

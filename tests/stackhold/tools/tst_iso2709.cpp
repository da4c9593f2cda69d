/*
 * Checks the ISO 2709 code that reads and writes MARC records as bytes: the writer's layout and
 * limits, the Windows-1252 codec, the record splitter, the frame and text checks and the lenient
 * field reader. Many tests start from kBirds, a sound 55-byte record that the writer must produce
 * exactly and that the reader and fault tests join, cut or patch. readAllRecords drives a
 * RecordReader over memory until it yields nothing more, then picks up its failure text. Writer
 * tests pass their output back through frameFault, so both directions are held to one layout.
 */
#include "marc_test_support.h"

#include "stackhold/tools/iso2709/iso2709_reader.h"
#include "stackhold/tools/iso2709/iso2709_writer.h"
#include "stackhold/tools/iso2709/windows1252.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace folivar;
using namespace folivar::iso2709;

namespace {

// QByteArray(text) stops at the first NUL, so test data holding a zero byte is built with an
// explicit length instead.
QByteArray bytes(const char* text)
{
    return QByteArray(text);
}

// next() returns nothing both at a clean end and at a fault; the failure text, empty after a clean
// end, tells the two apart.
QList<QByteArray> readAllRecords(const QByteArray& file, QString* failure = nullptr)
{
    // QBuffer takes a pointer to a non-const array, so it reads from a local copy, declared first
    // so that it outlives the buffer.
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer);
    QList<QByteArray> records;
    while (const auto record = reader.next())
        records.append(*record);
    if (failure)
        *failure = reader.failure();
    return records;
}

// A record and why it cannot be read (empty: it can).
struct FaultCase {
    const char* name;
    QByteArray record;
    const char* reason;
};

// The 24 leader bytes, one 12-byte directory entry and its terminator put the data at byte 37. The
// field has 2 indicators, two subfields of 7 bytes and a terminator, 17 in all, and the record
// terminator makes 37 + 17 + 1 = 55. The literals are split because a hex escape would swallow a
// following digit or letter from a to f.
const QByteArray kBirds = bytes("00055nas  22000377  4500245001700000\x1e" "10\x1f" "aBirds\x1f" "cSmith\x1e\x1d");

} // namespace

TEST(Iso2709Writer, WritesTheLayoutByteForByte)
{
    const Record birds{{QStringLiteral("245"), QStringLiteral("10"),
                        {{u'a', QStringLiteral("Birds")}, {u'c', QStringLiteral("Smith")}}}};
    EXPECT_EQ(writeRecord(birds), kBirds);
    // Without fields the leader and both terminators remain: 24 + 1 + 1 = 26 bytes, with the base
    // address 25.
    EXPECT_EQ(writeRecord({}), bytes("00026nas  22000257  4500\x1e\x1d"));

    // Control bytes in a value become blanks; lengths count encoded bytes.
    // Text that Windows-1252 holds is written in it, leader position 9 blank.
    const Record odd{{QStringLiteral("500"), QStringLiteral("  "),
                      {{u'a', QStringLiteral("a\x1d" "b\x1f" "c\x1e")}, {u'b', QStringLiteral("caf\u00e9 \u20ac")}}}};
    const QByteArray written = *writeRecord(odd);
    EXPECT_TRUE(written.contains(bytes("\x1f" "aa b c \x1f" "bcaf\xe9 \x80\x1e")));
    EXPECT_EQ(written.mid(5, 7), bytes("nas  22"));
    EXPECT_EQ(written.left(5).toInt(), written.size());
    EXPECT_TRUE(frameFault(written).isEmpty());
}

TEST(Iso2709Writer, WritesARecordWindows1252CannotHoldInUtf8)
{
    const QString sanaa = QStringLiteral("\u1e62an\u02bb\u0101\u02be");
    const Record record{{QStringLiteral("245"), QStringLiteral("10"), {{u'a', sanaa}, {u'c', QStringLiteral("caf\u00e9 \u20ac\x1d")}}},
                        {QStringLiteral("100"), QStringLiteral("1 "), {{u'a', QStringLiteral("Prokudin-Gorski\u012d")}}}};
    const QByteArray written = *writeRecord(record);
    EXPECT_EQ(written.mid(5, 7), bytes("nas a22"));
    EXPECT_TRUE(written.contains("\x1f" "a" + sanaa.toUtf8() + "\x1f" "ccaf\xc3\xa9 \xe2\x82\xac \x1e"));
    EXPECT_EQ(written.left(5).toInt(), written.size());
    EXPECT_TRUE(frameFault(written).isEmpty());
    ASSERT_TRUE(isUtf8Record(written));
    const QList<RawField> fields = readFields(written);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(decodeValue(fields[1].content, true), QStringLiteral("1 \x1f" "aProkudin-Gorski\u012d"));
    // The field length counts bytes, not characters.
    EXPECT_EQ(written.mid(24 + 12 + 3, 4).toInt(), fields[1].content.size() + 1);

    // A field as long as the directory allows in Windows-1252 is too long
    // once one character makes it UTF-8.
    const QString wide(9993, QChar(0x00e9));
    // 9,994 one-byte letters plus 2 indicators, delimiter, code and terminator make 9,999, the
    // most that four digits state. With the Greek letter in the next line the field grows to 9,993
    // x 2 + 2 + 5 = 19,993 bytes.
    EXPECT_TRUE(writeRecord({{QStringLiteral("500"), QStringLiteral("  "), {{u'a', wide + QChar(0x00e9)}}}}));
    EXPECT_FALSE(writeRecord({{QStringLiteral("500"), QStringLiteral("  "), {{u'a', wide + QChar(0x03a9)}}}}));
}

TEST(Iso2709Writer, RefusesWhatTheNumberFieldsCannotHold)
{
    const Subfield longValue{u'a', QString(9994, QLatin1Char('x'))};
    EXPECT_TRUE(writeRecord({{QStringLiteral("500"), QStringLiteral("  "), {longValue}}}));  // 9,999 bytes
    EXPECT_FALSE(writeRecord({{QStringLiteral("500"), QStringLiteral("  "), {{u'a', QString(9995, QLatin1Char('x'))}}}}));
    // Each field fits by itself, but 11 x 9,999 = 109,989 bytes exceed the five digits of the
    // record length.
    Record many(11, {QStringLiteral("500"), QStringLiteral("  "), {longValue}});
    EXPECT_FALSE(writeRecord(many));
}

// The round trip includes the five bytes that Windows-1252 leaves unassigned: decoding must keep
// them distinct, or encoding could not restore them. Refusing them is the work of textFault.
TEST(Windows1252, EveryByteDecodesAndEncodesBackToItself)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(encodeWindows1252(decodeWindows1252(all)), all);
    EXPECT_EQ(decodeWindows1252(bytes("\x80\x93\xe9")), QStringLiteral("\u20ac\u201c\u00e9"));
    // The second character is a surrogate pair in UTF-16, yet it yields one question mark, not
    // two.
    EXPECT_EQ(encodeWindows1252(QStringLiteral("\u03a9\U0001F600")), bytes("??"));
}

// Filler between records is skipped, and what comes back must equal kBirds exactly, so no filler
// byte may leak into a record. A file without records is no failure.
TEST(Iso2709Reader, FindsEveryRecordWhateverStandsBetween)
{
    const struct {
        const char* name;
        QByteArray file;
        int records;
    } cases[] = {
        {"back to back, CR LF after the last", kBirds + kBirds + "\r\n", 2},
        {"one per line with CR LF", kBirds + "\r\n" + kBirds + "\r\n", 2},
        {"line feeds alone", kBirds + "\n" + kBirds + "\n", 2},
        {"blank lines, NUL and end-of-file mark", "\r\n\r\n" + kBirds + QByteArray("\0\x1a  ", 4) + kBirds, 2},
        {"comment lines ending in LF, CR LF or CR", "% a note\n" + kBirds + "\n% another\r\n" + kBirds + "\r\n%\r" + kBirds, 3},
        {"LF between records, a comment after the first",
         kBirds + "\n% exported by hand\n" + kBirds + "\n" + kBirds + "\n" + kBirds + "\n" + kBirds + "\n" + kBirds + "\n", 6},
        {"an empty export", "\r\n", 0},
    };
    for (const auto& c : cases) {
        QString failure;
        const QList<QByteArray> records = readAllRecords(c.file, &failure);
        EXPECT_EQ(records.size(), c.records) << c.name;
        EXPECT_EQ(failure, QString()) << c.name;
        for (const QByteArray& record : records)
            EXPECT_EQ(record, kBirds) << c.name;
    }
}

TEST(Iso2709Reader, StopsAtAFileEndingInsideARecordOrARecordWithoutEnd)
{
    QString failure;
    // Cutting 3 bytes takes the last letter and both terminators. The whole record before the cut
    // is still returned, and the failure follows it.
    EXPECT_EQ(readAllRecords(kBirds + kBirds.chopped(3), &failure).size(), 1);
    EXPECT_EQ(failure, QStringLiteral("the file ends inside it"));
    // This is one byte more than a five-digit record length can state.
    EXPECT_EQ(readAllRecords(QByteArray(100000, 'x'), &failure).size(), 0);
    EXPECT_EQ(failure, QStringLiteral("it has no record terminator within 99999 bytes"));
}

TEST(Iso2709Frame, NamesTheFirstFault)
{
    // Overwrites as many bytes as the text has, so the record stays 55 bytes long. Offset 0 is the
    // record length, 12 the base address, 27 the entry's length and 31 its start.
    const auto with = [](int at, const char* text) {
        QByteArray record = kBirds;
        record.replace(at, qsizetype(strlen(text)), text);
        return record;
    };
    // Order matters: 40000 also lies past the record, but its range is faulted first. An entry
    // start of 2 ends the field at 37 + 2 + 17 = 56, one byte beyond the record.
    const FaultCase cases[] = {
        {"sound", kBirds, ""},
        {"length one too long", with(0, "00056"), "its record length \"00056\" does not match its 55 bytes"},
        {"length not digits", with(0, "0005x"), "its record length \"0005x\" does not match its 55 bytes"},
        {"base address 20", with(12, "00020"), "its base address 20 is outside 25 to 32767"},
        {"base address above 32767", with(12, "40000"), "its base address 40000 is outside 25 to 32767"},
        {"base address past the record", with(12, "00060"), "its base address 60 lies past its 55 bytes"},
        {"entry length 0", with(27, "0000"), "directory entry 1 (tag 245) has the length 0"},
        {"entry start not digits", with(31, "0000a"), "directory entry 1 (tag 245) has a length or start that is not a number"},
        {"entry past the record", with(31, "00002"), "directory entry 1 (tag 245) runs past the record"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameFault(c.record), QString::fromUtf8(c.reason)) << c.name;
}

TEST(Iso2709Text, NamesTheFirstByteThatIsNoCharacter)
{
    // Leader and directory are not adjusted when the value has another size. textFault judges
    // characters, not lengths, so the longer values still get the answers listed.
    const auto with = [](const QByteArray& record, const QByteArray& value) {
        QByteArray changed = record;
        return changed.replace("Smith", value);
    };
    QByteArray utf8 = kBirds;
    utf8[9] = 'a';
    // The bytes 0xC3 0x81 show why the leader mark matters: without it 0x81 stands alone and is no
    // character, with it the two form one letter.
    const FaultCase cases[] = {
        {"sound", kBirds, ""},
        {"Windows-1252 letters and the euro", with(kBirds, "Sm\xe9\x80h"), ""},
        {"NUL", with(kBirds, QByteArray("Sm\0th", 5)), "it holds the control byte 0x00"},
        {"bell", with(kBirds, "Sm\x07th"), "it holds the control byte 0x07"},
        {"escape of MARC-8", with(kBirds, "Soci\x1b(Bt\xe2e"),
         "it holds the escape byte 0x1B of MARC-8 text, which is not read: convert the file to UTF-8 first"},
        {"unassigned 0x81", with(kBirds, "Sm\x81th"), "it holds the byte 0x81, which is no character in Windows-1252"},
        {"unassigned 0x8D", with(kBirds, "Sm\x8dth"), "it holds the byte 0x8D, which is no character in Windows-1252"},
        {"unassigned 0x8F", with(kBirds, "Sm\x8fth"), "it holds the byte 0x8F, which is no character in Windows-1252"},
        {"unassigned 0x90", with(kBirds, "Sm\x90th"), "it holds the byte 0x90, which is no character in Windows-1252"},
        {"unassigned 0x9D", with(kBirds, "Sm\x9dth"), "it holds the byte 0x9D, which is no character in Windows-1252"},
        {"UTF-8 without its leader mark", with(kBirds, "Sm\xc3\x81th"),
         "it holds the byte 0x81, which is no character in Windows-1252; its bytes read as UTF-8, but leader position 9 is not \"a\""},
        {"UTF-8 with its leader mark", with(utf8, "Sm\xc3\x81th\xd0\x81"), ""},
        {"UTF-8 control character", with(utf8, "Sm\xc2\x85th"), "it holds the control character U+0085"},
        {"UTF-8 NUL", with(utf8, QByteArray("Sm\0th", 5)), "it holds the control byte 0x00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textFault(c.record), QString::fromUtf8(c.reason)) << c.name;
}

TEST(Iso2709Fields, ReadsTheDirectoryAsTheExchangeRecordLaysItOut)
{
    const QList<RawField> fields = readFields(kBirds);
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].tag, bytes("245"));
    EXPECT_EQ(fields[0].content, bytes("10\x1f" "aBirds\x1f" "cSmith"));

    // The entry count rounds half to even: 18 directory bytes give one
    // entry, 30 give three (the last short), 6 give one short entry.
    const struct {
        // The counts match rounding the last entry's index, bytes / 12 - 1, half to even: 18 bytes
        // give 0.5, so index 0 and one entry; 30 give 1.5, so index 2 and three entries; 6 give
        // -0.5, so index 0 and one entry.
        int directoryBytes;
        int entries;
    } counts[] = {{0, 0}, {5, 0}, {6, 1}, {12, 1}, {18, 1}, {19, 2}, {24, 2}, {30, 3}, {42, 3}, {54, 5}};
    for (const auto& c : counts) {
        QByteArray record = bytes("00000nas  22") + QByteArray::number(25 + c.directoryBytes).rightJustified(5, '0')
            + bytes("7  4500") + QByteArray(c.directoryBytes, '1') + bytes("\x1e\x1d");
        EXPECT_EQ(readFields(record).size(), c.entries) << c.directoryBytes;
    }
    // Positions never leave the record: a base address far past it leaves
    // one short entry of the two bytes there are, and no content.
    const QList<RawField> far = readFields(bytes("00026nas  22327677  4500\x1e\x1d"));
    ASSERT_EQ(far.size(), 1);
    EXPECT_EQ(far[0].tag, bytes("\x1e\x1d"));
    EXPECT_TRUE(far[0].content.isEmpty());
    // The stated length of 9,999 is cut to what follows byte 37, and the record terminator then
    // stays in the content.
    EXPECT_EQ(readFields(bytes("00000nas  22000377  4500245999900000\x1e" "ab\x1d"))[0].content, bytes("ab\x1d"));
}

TEST(Iso2709Text, DecodesUtf8OnlyWhenTheLeaderSaysSoAndTheBytesAre)
{
    const QByteArray utf8 = test::readAll(test::marcFixture(QStringLiteral("utf8-1.mrc")));
    EXPECT_TRUE(isUtf8Record(utf8));
    // A lone 0xE9 at the end opens a UTF-8 sequence that never completes, so the leader's mark is
    // not enough.
    QByteArray latin = utf8;
    latin.append('\xe9');
    EXPECT_FALSE(isUtf8Record(latin));
    // Plain ASCII is valid UTF-8 too; here the blank at leader position 9 decides.
    EXPECT_FALSE(isUtf8Record(kBirds));
    // The letter and its combining accent come back as one composed character.
    EXPECT_EQ(decodeValue(bytes("a\xcc\x80"), true), QStringLiteral("\u00e0"));
    EXPECT_EQ(decodeValue(bytes("\xe0"), false), QStringLiteral("\u00e0"));
}

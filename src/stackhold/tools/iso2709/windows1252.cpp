/*
 * Converts between Windows-1252 bytes and UTF-16 text with one table for the high control range.
 * Decoding indexes that table and encoding searches it in reverse, so the two directions cannot
 * drift apart. Encoding replaces what it cannot hold, so a caller that must not lose text asks
 * holdsWindows1252 first.
 */
#include "windows1252.h"

#include <array>
#include <optional>

namespace folivar::iso2709 {

namespace {

// Bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return char16_t(byte);
}

// The byte of a character, or nothing when Windows-1252 has none.
std::optional<char> byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // The position gives the byte: U+2013 is at index 22, hence 0x96. U+0081 is found as itself,
    // but U+0080 is not in the table and has no byte.
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

char toByte(char16_t c)
{
    return byteOf(c).value_or('?');
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        // A surrogate without its partner ends here and becomes "?" as well.
        bytes.append(toByte(c.unicode()));
    }
    return bytes;
}

bool isUnusedWindows1252Byte(char byte)
{
    const char16_t c = toUnicode(static_cast<unsigned char>(byte));
    // Only an unused byte still decodes into the control range: 0x81 gives U+0081, while 0x80
    // gives U+20AC.
    return c >= 0x80 && c < 0xA0;
}

// Asks byteOf instead of looking for "?" in encoded bytes, where a real question mark would look
// like a replacement. An empty text passes.
bool holdsWindows1252(QStringView text)
{
    for (const QChar c : text) {
        if (c.isSurrogate() || !byteOf(c.unicode()))
            return false;
    }
    return true;
}

} // namespace folivar::iso2709

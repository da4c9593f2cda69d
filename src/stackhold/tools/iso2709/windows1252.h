#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace folivar::iso2709 {

// The exchange file's single-byte character set, Windows-1252, by our own
// table: Linux has no system code page, and Qt's named codecs need ICU.
// Bytes 0x00-0x7F and 0xA0-0xFF are the same code points; 0x80-0x9F carry
// the typographic characters, and the five bytes Windows-1252 leaves unused
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of their number,
// so every byte decodes and encodes back to itself.
QString decodeWindows1252(QByteArrayView bytes);

// One byte per character; a character Windows-1252 lacks becomes "?".
QByteArray encodeWindows1252(QStringView text);

// Whether the byte is one of the five that Windows-1252 leaves unused.
bool isUnusedWindows1252Byte(char byte);

// Whether Windows-1252 has a byte for every character of the text.
bool holdsWindows1252(QStringView text);

} // namespace folivar::iso2709

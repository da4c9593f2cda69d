/*
 * Turns one record into a single framed run of bytes. writeRecord picks one encoding for the whole
 * record, then encodes field by field into two buffers that grow together: the field data, and a
 * directory stating each field's length and offset. The leader needs the size of both, so it is
 * computed after them although it stands first.
 */
#include "iso2709_writer.h"

#include "windows1252.h"

namespace folivar::iso2709 {

namespace {

// How a record's text becomes bytes: Windows-1252, or UTF-8.
using Encoding = QByteArray (*)(QStringView);

QByteArray encodeUtf8(QStringView text)
{
    return text.toUtf8();
}

QByteArray digits(qsizetype value, int width)
{
    // Pads but does not cut: a number wider than `width` would shift all that follows, so
    // writeRecord refuses oversized fields and records.
    return QByteArray::number(value).rightJustified(width, '0');
}

// A text of exactly `width` bytes: as many whole characters as fit, padded
// with blanks.
QByteArray fixedWidth(const QString& text, int width, Encoding encode)
{
    QByteArray bytes = encode(text);
    // Shortens by characters and encodes again, since cutting the bytes could split a UTF-8
    // sequence. "é" for width 1 is two bytes in UTF-8, so it is dropped and a blank takes its
    // place.
    for (qsizetype n = text.size(); bytes.size() > width; --n)
        bytes = encode(QStringView(text).first(n - 1));
    return bytes.leftJustified(width, ' ');
}

QByteArray valueBytes(const QString& value, Encoding encode)
{
    QByteArray bytes = encode(value);
    for (char& b : bytes) {
        // Testing single bytes is enough in UTF-8 too, where the bytes of a multi-byte character
        // are all 0x80 or above.
        if (b == RecordTerminator || b == FieldTerminator || b == SubfieldDelimiter)
            b = ' ';
    }
    return bytes;
}

QByteArray fieldBytes(const Field& field, Encoding encode)
{
    QByteArray bytes = fixedWidth(field.indicators, 2, encode);
    for (const Subfield& sub : field.subfields) {
        bytes.append(SubfieldDelimiter);
        bytes.append(fixedWidth(QString(sub.code), 1, encode));
        bytes.append(valueBytes(sub.value, encode));
    }
    bytes.append(FieldTerminator);
    return bytes;
}

bool fitsWindows1252(const Record& record)
{
    for (const Field& field : record) {
        if (!holdsWindows1252(field.tag) || !holdsWindows1252(field.indicators))
            return false;
        for (const Subfield& sub : field.subfields) {
            if (!holdsWindows1252(QStringView(&sub.code, 1)) || !holdsWindows1252(sub.value))
                return false;
        }
    }
    return true;
}

} // namespace

std::optional<QByteArray> writeRecord(const Record& record)
{
    const bool utf8 = !fitsWindows1252(record);
    const Encoding encode = utf8 ? encodeUtf8 : encodeWindows1252;
    QByteArray directory;
    QByteArray fields;
    for (const Field& field : record) {
        const QByteArray bytes = fieldBytes(field, encode);
        if (bytes.size() > MaxFieldLength)
            return std::nullopt;
        directory.append(fixedWidth(field.tag, 3, encode));
        directory.append(digits(bytes.size(), 4));
        // The offset is the size of the data before this field is appended: after a first field of
        // 30 bytes the second entry says 00030.
        directory.append(digits(fields.size(), 5));
        fields.append(bytes);
    }
    // Leader, 12 bytes per directory entry, and the directory's terminator: two fields give 24 +
    // 24 + 1 = 49.
    const qsizetype baseAddress = 24 + directory.size() + 1;
    const qsizetype length = baseAddress + fields.size() + 1;
    if (length > MaxRecordLength)
        return std::nullopt;

    QByteArray out;
    out.reserve(length);
    out.append(digits(length, 5));
    // Both variants have seven bytes, so the leader stays 5 + 7 + 5 + 7 = 24, as counted in
    // baseAddress.
    out.append(utf8 ? "nas a22" : "nas  22");
    out.append(digits(baseAddress, 5));
    out.append("7  4500");
    out.append(directory);
    out.append(FieldTerminator);
    out.append(fields);
    out.append(RecordTerminator);
    return out;
}

} // namespace folivar::iso2709

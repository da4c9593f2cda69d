#include "iso2709_writer.h"

#include "windows1252.h"

namespace folivar::iso2709 {

namespace {

QByteArray digits(qsizetype value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// A text of exactly `width` bytes: cut, or padded with blanks.
QByteArray fixedWidth(const QString& text, int width)
{
    return encodeWindows1252(text).left(width).leftJustified(width, ' ');
}

QByteArray valueBytes(const QString& value)
{
    QByteArray bytes = encodeWindows1252(value);
    for (char& b : bytes) {
        if (b == RecordTerminator || b == FieldTerminator || b == SubfieldDelimiter)
            b = ' ';
    }
    return bytes;
}

QByteArray fieldBytes(const Field& field)
{
    QByteArray bytes = fixedWidth(field.indicators, 2);
    for (const Subfield& sub : field.subfields) {
        bytes.append(SubfieldDelimiter);
        bytes.append(fixedWidth(QString(sub.code), 1));
        bytes.append(valueBytes(sub.value));
    }
    bytes.append(FieldTerminator);
    return bytes;
}

} // namespace

std::optional<QByteArray> writeRecord(const Record& record)
{
    QByteArray directory;
    QByteArray fields;
    for (const Field& field : record) {
        const QByteArray bytes = fieldBytes(field);
        if (bytes.size() > MaxFieldLength)
            return std::nullopt;
        directory.append(fixedWidth(field.tag, 3));
        directory.append(digits(bytes.size(), 4));
        directory.append(digits(fields.size(), 5));
        fields.append(bytes);
    }
    const qsizetype baseAddress = 24 + directory.size() + 1;
    const qsizetype length = baseAddress + fields.size() + 1;
    if (length > MaxRecordLength)
        return std::nullopt;

    QByteArray out;
    out.reserve(length);
    out.append(digits(length, 5));
    out.append("nas  22");
    out.append(digits(baseAddress, 5));
    out.append("7  4500");
    out.append(directory);
    out.append(FieldTerminator);
    out.append(fields);
    out.append(RecordTerminator);
    return out;
}

} // namespace folivar::iso2709

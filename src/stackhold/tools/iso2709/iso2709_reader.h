#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace folivar::iso2709 {

// Takes the records of an exchange file one at a time, holding no more than
// one record (and one read block) in memory. A record runs from its first
// byte through its record terminator. Between records the reader skips line
// ends, blanks, NUL and the end-of-file mark 0x1A, and a line that begins
// with "%" up to its line end (CR, LF or CR LF); so records back to back on
// one line, one per line, or separated by line feeds alone all come out
// whole, and a blank line is no record.
class RecordReader {
public:
    explicit RecordReader(QIODevice& device);
    // Over a file's bytes held whole in memory, which must outlive the reader
    // and the records it gives.
    explicit RecordReader(QByteArrayView bytes);

    // The next record; nullopt at the end of the file or when the file cannot
    // be read further (failure() then says why).
    std::optional<QByteArray> next();
    // The same without a copy: the record's bytes where the reader holds
    // them, until the next call (for a reader over bytes in memory, as long
    // as they live).
    std::optional<QByteArrayView> nextView();
    // The position in the file (from 1) of the record last returned, or of
    // the one that could not be read.
    int recordNumber() const { return count_; }
    // Why reading stopped early; empty at a clean end.
    const QString& failure() const { return failure_; }

private:
    bool fill();
    bool skipSeparators();

    QIODevice* device_ = nullptr;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    int count_ = 0;
    QString failure_;
};

// Why a record's frame cannot be read, or an empty text when it can: the
// record length (leader 0-4) must equal its bytes; the base address must lie
// in 25-32767 and inside the record; every whole directory entry needs a
// length and start of digits, a length above 0 and a field inside the record.
QString frameFault(QByteArrayView record);

// Why a record's bytes are not text of its character set, or an empty text
// when they are: a C0 control byte other than the three separators (the
// escape byte told as MARC-8's), in a Windows-1252 record one of the five
// bytes that set leaves unused, in a UTF-8 record a C1 control character.
QString textFault(QByteArrayView record);

// One entry of a record's directory: its tag, and its length and start as
// numbers (leading digits after blanks; none read as 0).
struct DirectoryEntry {
    QByteArray tag;
    qint64 length = 0;
    qint64 start = 0;
};

// The base address in leader positions 12-16, read the same way.
qint64 baseAddress(QByteArrayView record);

// The directory as the import reads it: from 24 up to base address - 2, its
// entry count rounded half to even, a short last entry read as far as it goes
// and none past the record's end.
QList<DirectoryEntry> readDirectory(QByteArrayView record);

// One field as the directory finds it, its field terminator left off.
struct RawField {
    QByteArray tag;
    QByteArray content;
};

// The fields of a record, read as the import reads them: a base address of
// at most 32767, the directory as readDirectory gives it, each field's
// content taken at base address + start for length - 1 bytes. Every position stays inside the
// record; what lies outside is left off.
QList<RawField> readFields(QByteArrayView record);

// Whether the record's values are UTF-8: leader position 9 is "a" and its
// bytes are valid UTF-8. Every other record is Windows-1252.
bool isUtf8Record(QByteArrayView record);

// One value of a record as text: UTF-8 values normalised to NFC.
QString decodeValue(QByteArrayView bytes, bool utf8);

} // namespace folivar::iso2709

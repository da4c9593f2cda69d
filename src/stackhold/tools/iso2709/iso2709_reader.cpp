/*
 * Splits an exchange file into records, checks a record's frame and text, and reads its fields as
 * decoded values. RecordReader keeps a buffer and a position in it: skipSeparators() finds the
 * start of a record, nextView() its terminator, and fill() brings in more bytes when either runs
 * out. The other functions work on one record's bytes and keep no state. frameFault() is strict
 * and names the first fault it meets, while readDirectory() and readFields() accept malformed
 * numbers and cut every position to the record's bounds.
 */
#include "iso2709_reader.h"

#include "exchange_record.h"
#include "windows1252.h"

namespace folivar::iso2709 {

namespace {

constexpr qsizetype kBlock = 16 * 1024;
constexpr qsizetype kLeader = 24;
constexpr qsizetype kEntry = 12;
constexpr qsizetype kMaxBaseAddress = 32767;

bool isSeparator(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\0' || c == 0x1A;
}

// Empty text fails, so a number missing altogether is not taken for a valid one.
bool allDigits(QByteArrayView text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return !text.isEmpty();
}

// The number its leading digits make, after leading blanks; 0 without digits.
qint64 leadingNumber(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Callers pass at most five bytes, so the value stays at 99999 or below and cannot overflow.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// The bytes of the record from `from`, at most `length`, never past its end.
QByteArrayView cut(QByteArrayView record, qint64 from, qint64 length)
{
    if (from < 0 || from >= record.size() || length <= 0)
        return {};
    return record.sliced(from, qMin<qint64>(length, record.size() - from));
}

// How many directory entries a directory of `length` bytes holds: the index
// of the last is length / 12 - 1 rounded half to even.
qsizetype entryCount(qsizetype length)
{
    const qsizetype n = length - kEntry;
    // C++ division truncates towards zero, so the negative case is written out to round down and
    // keep r in 0-11. A length of 30 gives n = 18, q = 1, r = 6: a tie on an odd q, so q becomes 2
    // and the count 3. A length of 18 ties on q = 0 and gives 1.
    qsizetype q = n >= 0 ? n / kEntry : -((-n + kEntry - 1) / kEntry);
    const qsizetype r = n - q * kEntry;
    if (r > kEntry / 2 || (r == kEntry / 2 && q % 2 != 0))
        ++q;
    return q < 0 ? 0 : q + 1;
}

// A number as upper-case hexadecimal digits, at least `width` of them.
QString hexDigits(unsigned value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

} // namespace

qint64 baseAddress(QByteArrayView record)
{
    return leadingNumber(cut(record, 12, 5));
}

RecordReader::RecordReader(QIODevice& device) : device_(&device) {}

// With atEnd_ set, fill() returns before it uses the null device_ or changes buffer_, so the
// caller's bytes are neither copied nor altered.
RecordReader::RecordReader(QByteArrayView bytes)
    : buffer_(QByteArray::fromRawData(bytes.data(), bytes.size())), atEnd_(true)
{
}

bool RecordReader::fill()
{
    if (atEnd_)
        return false;
    // Dropping the consumed bytes keeps the buffer small but moves the rest, which ends the life
    // of any view given out earlier. Callers must hold offsets relative to pos_ across this call.
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    // Read into the buffer itself: no block of its own is allocated per read.
    const qsizetype held = buffer_.size();
    buffer_.resize(held + kBlock);
    const qint64 got = device_->read(buffer_.data() + held, kBlock);
    buffer_.resize(held + qMax<qint64>(got, 0));
    if (got <= 0) {
        atEnd_ = true;
        return false;
    }
    return true;
}

bool RecordReader::skipSeparators()
{
    // Kept outside the inner loop because a comment line may run on past the bytes held, and must
    // still be a comment after fill().
    bool inComment = false;
    for (;;) {
        while (pos_ < buffer_.size()) {
            const char c = buffer_.at(pos_);
            if (inComment) {
                ++pos_;
                inComment = c != '\r' && c != '\n';
            } else if (isSeparator(c)) {
                ++pos_;
            } else if (c == '%') {
                inComment = true;
                ++pos_;
            } else {
                return true;
            }
        }
        if (!fill())
            return false;
    }
}

std::optional<QByteArray> RecordReader::next()
{
    const std::optional<QByteArrayView> record = nextView();
    if (!record)
        return std::nullopt;
    return record->toByteArray();
}

std::optional<QByteArrayView> RecordReader::nextView()
{
    if (!failure_.isEmpty() || !skipSeparators())
        return std::nullopt;
    // Counted before the search, so recordNumber() also names a record that then fails.
    ++count_;
    qsizetype scanned = 0;  // bytes of the record under way searched already
    for (;;) {
        const qsizetype end = buffer_.indexOf(RecordTerminator, pos_ + scanned);
        const qsizetype length = end < 0 ? buffer_.size() - pos_ : end + 1 - pos_;
        // Tested with and without a terminator found, so an overlong record is refused even when
        // its end is in the buffer. It also stops a file without terminators from being read whole
        // into memory.
        if (length > MaxRecordLength) {
            failure_ = QStringLiteral("it has no record terminator within %1 bytes").arg(MaxRecordLength);
            return std::nullopt;
        }
        if (end >= 0) {
            const QByteArrayView record = QByteArrayView(buffer_).sliced(pos_, length);
            pos_ = end + 1;
            return record;
        }
        // The next search starts behind these bytes instead of at the record's start again. The
        // count stays right although fill() moves the record, since it is relative to pos_.
        scanned = length;
        if (!fill()) {
            failure_ = QStringLiteral("the file ends inside it");
            return std::nullopt;
        }
    }
}

QString frameFault(QByteArrayView record)
{
    const QByteArrayView length = cut(record, 0, 5);
    // The size test is needed besides the digits: a record of fewer than five bytes yields a
    // shorter text that could still be all digits.
    if (!allDigits(length) || length.size() < 5 || leadingNumber(length) != record.size()) {
        return QStringLiteral("its record length \"%1\" does not match its %2 bytes")
            .arg(QString::fromLatin1(length), QString::number(record.size()));
    }
    const qint64 base = baseAddress(record);
    if (base < kLeader + 1 || base > kMaxBaseAddress)
        return QStringLiteral("its base address %1 is outside 25 to 32767").arg(base);
    if (base > record.size() - 1)
        return QStringLiteral("its base address %1 lies past its %2 bytes").arg(base).arg(record.size());

    // The byte before the base address is the directory's terminator, not part of an entry: a base
    // address of 61 leaves 61 - 24 - 1 = 36 bytes, or three entries.
    const qsizetype directory = base - kLeader - 1;
    const qsizetype entries = entryCount(directory);
    // entryCount() may round up to a partial last entry; the second condition leaves that one out,
    // so the slices below have their full 12 bytes.
    for (qsizetype i = 0; i < entries && (i + 1) * kEntry <= directory; ++i) {
        const QByteArrayView entry = record.sliced(kLeader + i * kEntry, kEntry);
        const auto name = [&] {
            return QStringLiteral("directory entry %1 (tag %2)").arg(i + 1).arg(decodeWindows1252(entry.first(3)));
        };
        if (!allDigits(entry.sliced(3, 4)) || !allDigits(entry.sliced(7, 5)))
            return name() + QStringLiteral(" has a length or start that is not a number");
        const qint64 fieldLength = leadingNumber(entry.sliced(3, 4));
        if (fieldLength == 0)
            return name() + QStringLiteral(" has the length 0");
        if (base + leadingNumber(entry.sliced(7, 5)) + fieldLength > record.size())
            return name() + QStringLiteral(" runs past the record");
    }
    return {};
}

QList<DirectoryEntry> readDirectory(QByteArrayView record)
{
    QList<DirectoryEntry> entries;
    const qint64 length = baseAddress(record) - kLeader - 1;
    const QByteArrayView directory = cut(record, kLeader, length);
    const qsizetype count = entryCount(length);
    for (qsizetype i = 0; i < count; ++i) {
        // cut() shortens a partial last entry: with 6 bytes left it has a tag, three digits of
        // length and a start of 0. An empty one means the record ended before its stated directory
        // did.
        const QByteArrayView entry = cut(directory, i * kEntry, kEntry);
        if (entry.isEmpty())
            break;
        entries.append({cut(entry, 0, 3).toByteArray(), leadingNumber(cut(entry, 3, 4)), leadingNumber(cut(entry, 7, 5))});
    }
    return entries;
}

QList<RawField> readFields(QByteArrayView record)
{
    QList<RawField> fields;
    const qint64 base = baseAddress(record);
    if (base > kMaxBaseAddress)
        return fields;
    // One byte less than the length leaves off the field terminator: base 61, start 10 and length
    // 6 give bytes 71 to 75. A length of 0 asks for -1 bytes, which cut() answers with none.
    for (const DirectoryEntry& entry : readDirectory(record))
        fields.append({entry.tag, cut(record, base + entry.start, entry.length - 1).toByteArray()});
    return fields;
}

QString textFault(QByteArrayView record)
{
    constexpr unsigned char kEscape = 0x1B;
    const bool utf8 = isUtf8Record(record);
    for (qsizetype i = 0; i < record.size(); ++i) {
        const char c = record[i];
        const auto byte = static_cast<unsigned char>(c);
        // Most bytes are printable ASCII, which both character sets hold.
        if (byte >= 0x20 && byte < 0x80)
            continue;
        // Tested before the other control bytes, which would otherwise catch 0x1B and give the
        // general message without the advice to convert.
        if (byte == kEscape)
            return QStringLiteral("it holds the escape byte 0x1B of MARC-8 text, which is not read: "
                                  "convert the file to UTF-8 first");
        if (byte < 0x20 && c != RecordTerminator && c != FieldTerminator && c != SubfieldDelimiter)
            return QStringLiteral("it holds the control byte 0x") + hexDigits(byte, 2);
        if (utf8) {
            // U+0080-U+009F are 0xC2 followed by 0x80-0x9F.
            const auto next = i + 1 < record.size() ? static_cast<unsigned char>(record[i + 1]) : 0;
            // The record is valid UTF-8 here, where 0xC2 can only begin a character, so this
            // cannot match inside another one. The second byte equals the code point: 0xC2 0x85 is
            // told as U+0085.
            if (byte == 0xC2 && next >= 0x80 && next < 0xA0)
                return QStringLiteral("it holds the control character U+") + hexDigits(next, 4);
        } else if (isUnusedWindows1252Byte(c)) {
            QString why = QStringLiteral("it holds the byte 0x%1, which is no character in Windows-1252").arg(hexDigits(byte, 2));
            if (record.isValidUtf8())
                why += QStringLiteral("; its bytes read as UTF-8, but leader position 9 is not \"a\"");
            return why;
        }
    }
    return {};
}

bool isUtf8Record(QByteArrayView record)
{
    // The whole record must be valid, so a single bad byte makes all its values read as
    // Windows-1252 despite the "a".
    return record.size() > 9 && record[9] == 'a' && record.isValidUtf8();
}

QString decodeValue(QByteArrayView bytes, bool utf8)
{
    // NFC joins a letter and its combining mark where a single character exists: "e" followed by
    // U+0301 becomes "é".
    if (utf8)
        return QString::fromUtf8(bytes).normalized(QString::NormalizationForm_C);
    return decodeWindows1252(bytes);
}

} // namespace folivar::iso2709

/*
 * Turns the bytes of one exchange record into catalogue rows and user messages, without touching
 * the database. mapRecord cuts the fields into pieces, ProcessUSTAG translates each piece's tag
 * and code, and RecordRows::store cleans the value and gives it an occurrence number. The rows and
 * messages gather in one ImportedRecord, so a mapping object serves a single record: its used
 * occurrences are never reset.
 */
#include "import_mapping.h"

#include "stackhold/tools/iso2709/exchange_record.h"
#include "stackhold/tools/iso2709/iso2709_reader.h"

namespace folivar::tools {

namespace {

// Occurrences 0 to this one are tried for each subfield.
constexpr int kLastOccurrence = 101;

// Upper-casing makes tags and codes that differ only in letter case share their occurrences. The
// 0x1F between the parts keeps, say, occurrence 11 of code "a" apart from occurrence 1 of a code
// "a1".
QString occurrenceKey(const TagCode& code, int seg)
{
    return code.tag.toUpper() + QChar(0x1F) + code.code.toUpper() + QChar(0x1F) + QString::number(seg);
}

} // namespace

QString cleanPiece(const QString& piece)
{
    if (piece.isEmpty())
        return piece;
    // The last character whole: a character beyond U+FFFF is two UTF-16 units.
    const qsizetype size = piece.size();
    const bool pair = size > 1 && piece[size - 1].isLowSurrogate() && piece[size - 2].isHighSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(piece[size - 2], piece[size - 1]) : piece[size - 1].unicode();
    // Only one character goes, so "Paris :" becomes "Paris " and keeps its blank.
    const bool unwanted = c < U'0' || (c > U'9' && c < U'A') || (c > U'z' && !QChar::isLetterOrNumber(c));
    return unwanted ? piece.chopped(pair ? 2 : 1) : piece;
}

void RecordRows::store(const TagCode& target, const QString& piece)
{
    // Cleaning runs while the code is still in front: "aParis." becomes "aParis" and then "Paris".
    // A piece that is a code alone still gets a row, with an empty value.
    const QString value = cleanPiece(piece).mid(1);
    for (int seg = 0; seg <= kLastOccurrence; ++seg) {
        const QString key = occurrenceKey(target, seg);
        if (taken_.contains(key))
            continue;
        taken_.insert(key);
        record_.rows.append({target.tag, target.code, QString::number(seg), value});
        return;
    }
    tell(QStringLiteral("Bad Addition"));
}

void RecordMapping::ProcessUSTAG(const QString& tag, const QString& piece)
{
    if (!codes_.mapsTag(tag))
        return;
    const auto target = codes_.toUnimarc(tag, piece.left(1));
    // An empty piece of a mapped tag is reported too, as "Bad MARC : 245/" for tag 245.
    if (!target || piece.isEmpty()) {
        rows_.tell(QStringLiteral("Bad MARC : ") + tag + QLatin1Char('/') + piece);
        return;
    }
    rows_.store(*target, piece);
}

ImportedRecord mapRecord(QByteArrayView record, const MarcCodeMap& codes)
{
    const bool utf8 = iso2709::isUtf8Record(record);
    RecordMapping mapping(codes);
    for (const iso2709::RawField& field : iso2709::readFields(record)) {
        const QString tag = iso2709::decodeValue(field.tag, utf8);
        const QByteArray& content = field.content;
        const qsizetype first = content.indexOf(iso2709::SubfieldDelimiter);
        if (first < 0) {
            mapping.ProcessUSTAG(tag, iso2709::decodeValue(content, utf8));
            continue;
        }
        // What stands before the first delimiter, such as the indicators, is dropped. Two
        // delimiters in a row give an empty piece, which ProcessUSTAG handles.
        for (const QByteArray& piece : content.sliced(first + 1).split(iso2709::SubfieldDelimiter))
            mapping.ProcessUSTAG(tag, iso2709::decodeValue(piece, utf8));
    }
    return mapping.result();
}

} // namespace folivar::tools

/*
 * Reads a staged record's directory into fields, checks their structure and maps their subfields
 * to catalogue rows. The check and the mapping both start from readStagedFields, so they agree on
 * which records can be read. Stretches are views, so the staged bytes must outlive the field list.
 * Codes the table lacks are collected for the caller to write; the code map itself is not changed
 * here.
 */
#include "staged_record.h"

#include "stackhold/tools/iso2709/iso2709_reader.h"
#include "stackhold/tools/iso2709/windows1252.h"

namespace folivar::tools {

namespace {

constexpr qint64 kLowestBaseAddress = 26;

QByteArrayView withoutLeadingBlanks(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    return bytes.sliced(i);
}

QByteArrayView cut(QByteArrayView bytes, qint64 from, qint64 length)
{
    // A range running past the end is clipped: from 8, length 5 in ten bytes gives the last two. A
    // start outside gives an empty view.
    if (from < 0 || from >= bytes.size() || length <= 0)
        return {};
    return bytes.sliced(from, qMin<qint64>(length, bytes.size() - from));
}

} // namespace

std::optional<QList<StagedField>> readStagedFields(QByteArrayView staged)
{
    const QByteArrayView record = cut(staged, StagedPrefixLength, staged.size());
    const qint64 base = iso2709::baseAddress(record);
    const qsizetype firstHash = record.indexOf('#');
    if (base < kLowestBaseAddress || firstHash < 0)
        return std::nullopt;
    QByteArrayView data = cut(record, base - 1, record.size());
    if (!data.startsWith('#'))
        data = record.sliced(firstHash);

    QList<StagedField> fields;
    // Since `data` begins at the "#" before the first field, an entry's start lands one byte
    // before its field. With base address 61, start 0 and length 10 cover record bytes 60 to 69.
    for (const iso2709::DirectoryEntry& entry : iso2709::readDirectory(record))
        fields.append({entry.tag, withoutLeadingBlanks(cut(data, entry.start, entry.length))});
    return fields;
}

bool CheckImportSABRN(QByteArrayView staged)
{
    const auto fields = readStagedFields(staged);
    if (!fields)
        return false;
    for (const StagedField& field : *fields) {
        // An entry pointing outside the data has an empty stretch and fails here; a directory
        // without entries passes.
        if (!field.stretch.startsWith('#'))
            return false;
    }
    return true;
}

std::optional<TagCode> StagedMapping::added(const QString& tag, const QString& code) const
{
    for (const TagCode& row : newCodes_) {
        // Case is ignored, so "a" and "A" under one tag share the row added first.
        if (row.tag.compare(tag, Qt::CaseInsensitive) == 0 && row.code.compare(code, Qt::CaseInsensitive) == 0)
            return row;
    }
    return std::nullopt;
}

void StagedMapping::ProcessSATAG(const QString& tag, const QString& piece)
{
    if (piece.isEmpty())
        return;
    const QString code = piece.left(1);
    std::optional<TagCode> target = codes_.ownRow(tag, code);
    if (!target)
        target = added(tag, code);
    if (!target) {
        target = TagCode{tag, code};
        newCodes_.append(*target);
    }
    rows_.store(*target, piece);
}

std::optional<StagedRecord> mapStagedRecord(QByteArrayView staged, const MarcCodeMap& codes)
{
    const auto fields = readStagedFields(staged);
    if (!fields)
        return std::nullopt;
    StagedMapping mapping(codes);
    for (const StagedField& field : *fields) {
        const QString tag = iso2709::decodeWindows1252(field.tag);
        const qsizetype firstDollar = field.stretch.indexOf('$');
        if (firstDollar < 0) {
            mapping.ProcessSATAG(tag, iso2709::decodeWindows1252(field.stretch));
            continue;
        }
        QByteArrayView rest = withoutLeadingBlanks(field.stretch.sliced(firstDollar + 1));
        for (;;) {
            const qsizetype next = rest.indexOf('$');
            // For "#10$aOne$bTwo" the pieces are "aOne" and "bTwo". A doubled or closing "$" gives
            // an empty piece, which ProcessSATAG drops.
            mapping.ProcessSATAG(tag, iso2709::decodeWindows1252(withoutLeadingBlanks(rest.first(next < 0 ? rest.size() : next))));
            if (next < 0)
                break;
            rest = rest.sliced(next + 1);
        }
    }
    return mapping.result();
}

} // namespace folivar::tools

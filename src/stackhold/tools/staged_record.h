#pragma once

#include "import_mapping.h"
#include "marc_code_map.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace folivar::tools {

// A staged record as the outside network's block files hold it: five bytes
// that are not read, a leader of 24 bytes with the base address in 12-16, a
// directory of 12-byte entries as in the exchange record, "#" after the
// directory and after every field, "$" before every subfield code and "*"
// after the last field. Values are Windows-1252.
inline constexpr qsizetype StagedPrefixLength = 5;

// One field as the directory points at it: from the byte before the field
// (its "#" when the record is sound) through the field's last byte, leading
// blanks removed. The stretch is a view into the record read.
struct StagedField {
    QByteArray tag;
    QByteArrayView stretch;
};

// The fields of a staged record (its prefix included). The data area starts
// at the directory's terminator, base address - 1, or at the record's first
// "#" when no "#" stands there. nullopt when the record cannot be read: a
// base address below 26, or no "#" at all. The stretches view `staged`.
std::optional<QList<StagedField>> readStagedFields(QByteArrayView staged);

// Whether the record's structure passes: it can be read and every field's
// stretch begins with "#".
bool CheckImportSABRN(QByteArrayView staged);

// A staged record mapped in memory, with the code rows it needs that the
// code table lacks.
struct StagedRecord {
    ImportedRecord record;
    QList<TagCode> newCodes;
};

// The subfields of one staged record under way. Tags and codes are the
// catalogue's own and are looked up in the code table's own rows.
class StagedMapping {
public:
    explicit StagedMapping(const MarcCodeMap& codes) : codes_(codes) {}

    // Stores one subfield: `piece` is its code followed by its value. An
    // empty piece stores nothing. A tag and code the table lacks becomes a
    // new code row (once per record) and the piece is stored under it. The
    // rest goes to RecordRows::store.
    void ProcessSATAG(const QString& tag, const QString& piece);

    StagedRecord result() const { return {rows_.result(), newCodes_}; }

private:
    std::optional<TagCode> added(const QString& tag, const QString& code) const;

    const MarcCodeMap& codes_;
    RecordRows rows_;
    QList<TagCode> newCodes_;
};

// Maps a whole staged record: a stretch without "$" is one piece whose first
// byte (a control field's "#") is its code; any other loses everything
// through its first "$" and is cut at every "$", each piece without leading
// blanks. nullopt when the record cannot be read.
std::optional<StagedRecord> mapStagedRecord(QByteArrayView staged, const MarcCodeMap& codes);

} // namespace folivar::tools

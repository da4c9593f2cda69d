#pragma once

#include "marc_code_map.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace folivar::tools {

// One CAT row of an imported record (ItemLevel is always "0").
struct ImportedRow {
    QString marc;
    QString item;
    QString seg;
    QString value;
};

// An exchange record turned into the catalogue's rows, with the messages
// the user is to see, in the order they arose.
struct ImportedRecord {
    QList<ImportedRow> rows;
    QStringList messages;
};

// The CAT rows of one record under way, kept in memory.
class RecordRows {
public:
    // Stores one subfield under a UNIMARC tag and code: `piece` is its code
    // followed by its value. The value is cleaned of one unwanted last
    // character and lands in the first free occurrence 0-101 of the tag and
    // code; with none free, "Bad Addition".
    void store(const TagCode& target, const QString& piece);
    void tell(const QString& message) { record_.messages.append(message); }

    const ImportedRecord& result() const { return record_; }

private:
    ImportedRecord record_;
    QSet<QString> taken_;
};

// The subfields of one record under way, mapped in memory.
class RecordMapping {
public:
    explicit RecordMapping(const MarcCodeMap& codes) : codes_(codes) {}

    // Stores one subfield: `piece` is its code followed by its value. A tag
    // no row maps drops the piece silently; a code the tag's rows do not map
    // gives "Bad MARC : " + tag + "/" + piece. The rest goes to
    // RecordRows::store.
    void ProcessUSTAG(const QString& tag, const QString& piece);

    const ImportedRecord& result() const { return rows_.result(); }

private:
    const MarcCodeMap& codes_;
    RecordRows rows_;
};

// The cleaning rule: one last character below "0", between "9" and "A", or
// beyond "z" is removed, except a letter or digit beyond "z" ("Zoë").
QString cleanPiece(const QString& piece);

// Maps a whole record (one that passed the frame check): each field is cut
// into pieces, a control field being one piece under its first character,
// and each piece goes through ProcessUSTAG. Values are decoded as UTF-8
// (normalised to NFC) or Windows-1252 by the record's leader.
ImportedRecord mapRecord(QByteArrayView record, const MarcCodeMap& codes);

} // namespace folivar::tools

#pragma once

#include "shared/marc_tables.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace folivar::tools {

// A tag and subfield code, UNIMARC or MARC 21.
struct TagCode {
    QString tag;
    QString code;
};

// The code table's translation between the catalogue's UNIMARC tags and
// codes and MARC 21 (columns USMARC and USItem), read once per run. Tags and
// codes match without regard to letter case, as the database compares them.
// A row whose USMARC or USItem is empty (or Null) counts as no row.
class MarcCodeMap {
public:
    explicit MarcCodeMap(const QList<MarcCodeEntry>& codes);

    // The MARC 21 tag and code of a UNIMARC tag and code.
    std::optional<TagCode> toMarc21(const QString& tag, const QString& code) const;
    // Whether any row maps to this MARC 21 tag.
    bool mapsTag(const QString& marc21Tag) const;
    // The UNIMARC tag and code of a MARC 21 tag and code. Of several rows the
    // first wins: the counterpart the concordance expects
    // (marc21_concordance.h), then rows re-coded on purpose (USItem differs
    // from Item) before the others, then by UNIMARC tag, then by code.
    std::optional<TagCode> toUnimarc(const QString& marc21Tag, const QString& marc21Code) const;
    // The table's own row of a UNIMARC tag and code, spelled as the table
    // spells it, whether or not it has a MARC 21 equivalent.
    std::optional<TagCode> ownRow(const QString& tag, const QString& code) const;
    // Counts a row added to the table since it was read.
    void addOwnRow(const TagCode& row);

private:
    QHash<QString, TagCode> own_;
    QHash<QString, TagCode> toMarc21_;
    QHash<QString, TagCode> toUnimarc_;
    QSet<QString> marc21Tags_;
};

} // namespace folivar::tools

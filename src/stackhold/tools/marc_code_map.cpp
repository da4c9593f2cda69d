/*
 * Loads the code table into hash maps and answers lookups in both directions from them. The
 * constructor cleans the columns, sorts the rows that have a MARC 21 side by preference, and fills
 * the maps in that order, which decides what toUnimarc returns. Afterwards only addOwnRow changes
 * the object, and it touches own_ alone.
 */
#include "marc_code_map.h"

#include "marc21_concordance.h"
#include "shared/text_helpers.h"

#include <algorithm>

namespace folivar::tools {

namespace {

// A fixed-width column of the code table as text: without the NUL filling of
// a Null column and without blanks.
QString columnText(const QString& field)
{
    QString text = field;
    // The NULs go first, because blanks in front of them are at the end of the text only once they
    // are gone.
    text.remove(QChar(0));
    return TrimNull(text);
}

QString key(const QString& tag, const QString& code)
{
    // The separator keeps tag and code apart, so that "20" with "0a" and "200" with "a" give
    // different keys.
    return tag.toUpper() + QChar(0x1F) + code.toUpper();
}

struct Row {
    TagCode unimarc;
    TagCode marc21;
    bool expected;
    bool recoded;
};

} // namespace

MarcCodeMap::MarcCodeMap(const QList<MarcCodeEntry>& codes)
{
    QList<Row> rows;
    for (const MarcCodeEntry& entry : codes) {
        const TagCode unimarc{columnText(entry.Marc), columnText(entry.Item)};
        const TagCode marc21{columnText(entry.USMARC), columnText(entry.USItem)};
        // Comes before the check below, so that ownRow also finds rows without an equivalent.
        addOwnRow(unimarc);
        if (marc21.tag.isEmpty() || marc21.code.isEmpty())
            continue;
        rows.append({unimarc, marc21, isExpectedCounterpart(marc21.tag, marc21.code, unimarc.tag, unimarc.code),
                     marc21.code.compare(unimarc.code, Qt::CaseInsensitive) != 0});
    }
    // If 200 $c and 200 $f both map to 245 $c, both are expected; $f is re-coded, sorts first and
    // is what toUnimarc returns. Rows equal in every key keep the table's order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.expected != b.expected)
            return a.expected;
        if (a.recoded != b.recoded)
            return a.recoded;
        if (a.unimarc.tag != b.unimarc.tag)
            return a.unimarc.tag < b.unimarc.tag;
        return a.unimarc.code < b.unimarc.code;
    });
    for (const Row& row : rows) {
        toMarc21_.insert(key(row.unimarc.tag, row.unimarc.code), row.marc21);
        const QString back = key(row.marc21.tag, row.marc21.code);
        // insert would overwrite, so this check is what lets the first row win.
        if (!toUnimarc_.contains(back))
            toUnimarc_.insert(back, row.unimarc);
        marc21Tags_.insert(row.marc21.tag.toUpper());
    }
}

std::optional<TagCode> MarcCodeMap::toMarc21(const QString& tag, const QString& code) const
{
    const auto found = toMarc21_.constFind(key(tag, code));
    if (found == toMarc21_.cend())
        return std::nullopt;
    return *found;
}

bool MarcCodeMap::mapsTag(const QString& marc21Tag) const
{
    return marc21Tags_.contains(marc21Tag.toUpper());
}

std::optional<TagCode> MarcCodeMap::toUnimarc(const QString& marc21Tag, const QString& marc21Code) const
{
    const auto found = toUnimarc_.constFind(key(marc21Tag, marc21Code));
    if (found == toUnimarc_.cend())
        return std::nullopt;
    return *found;
}

std::optional<TagCode> MarcCodeMap::ownRow(const QString& tag, const QString& code) const
{
    const auto found = own_.constFind(key(tag, code));
    if (found == own_.cend())
        return std::nullopt;
    return *found;
}

void MarcCodeMap::addOwnRow(const TagCode& row)
{
    // Replaces a row with the same key. The row is stored as given, without columnText, so its
    // padding must already be gone.
    own_.insert(key(row.tag, row.code), row);
}

} // namespace folivar::tools

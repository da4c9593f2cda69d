#include "marc21_concordance.h"

namespace folivar::tools {

namespace {

// One row of the concordance: a code of 0 stands for every code.
struct Counterpart {
    const char* marc21Tag;
    char marc21Code;
    const char* unimarcTag;
    char unimarcCode;
};

// MARC 21 to UNIMARC, after the MARC 21 to UNIMARC bibliographic
// concordance, for every MARC 21 tag that the code table's mapping reaches
// from more than one UNIMARC tag, and the personal, family and corporate
// names and subjects beside them. Within the UNIMARC tag named, a code the
// table re-codes on purpose (200 $f for 245 $c) comes before the same code.
constexpr Counterpart kConcordance[] = {
    {"007", 0, "120", 0},    // physical description: coded cartographic data, general
    {"008", 0, "100", 0},    // fixed-length data: general processing data
    {"028", 0, "071", 0},    // publisher's number, not the fingerprint
    {"045", 0, "661", 0},    // time period code
    {"090", 'a', "676", 'a'}, // the Dewey number itself, not its edition
    {"100", 0, "700", 0},    // main entry, personal name
    {"110", 0, "710", 0},    // main entry, corporate name
    {"240", 0, "500", 0},    // uniform title
    {"245", 0, "200", 0},    // title and statement of responsibility
    {"246", 0, "517", 0},    // varying form of title: other variant title
    {"500", 0, "300", 0},    // general note
    {"538", 0, "330", 0},    // the note the code table holds rows for
    {"600", 0, "602", 0},    // subject: personal or family name
    {"650", 0, "606", 0},    // subject: topical term
    {"651", 0, "607", 0},    // subject: geographical name
    {"700", 0, "701", 0},    // added entry, personal name
    {"710", 0, "711", 0},    // added entry, corporate name
    {"770", 0, "421", 0},    // supplement
    {"773", 0, "463", 0},    // host item: the piece
    {"780", 0, "430", 0},    // preceding entry: continues
    {"785", 0, "440", 0},    // succeeding entry: continued by
    {"787", 0, "488", 0},    // other related work
};

bool sameCode(char code, const QString& text)
{
    return text.size() == 1 && text[0].toLower() == QChar::fromLatin1(code).toLower();
}

// The row for a MARC 21 tag and code: one naming the code before one for
// the whole tag.
const Counterpart* counterpartOf(const QString& tag, const QString& code)
{
    const Counterpart* wholeTag = nullptr;
    for (const Counterpart& row : kConcordance) {
        if (tag != QLatin1String(row.marc21Tag))
            continue;
        if (row.marc21Code == 0)
            wholeTag = &row;
        else if (sameCode(row.marc21Code, code))
            return &row;
    }
    return wholeTag;
}

} // namespace

bool isExpectedCounterpart(const QString& marc21Tag, const QString& marc21Code, const QString& unimarcTag,
                           const QString& unimarcCode)
{
    const Counterpart* row = counterpartOf(marc21Tag, marc21Code);
    return row && unimarcTag == QLatin1String(row->unimarcTag)
        && (row->unimarcCode == 0 || sameCode(row->unimarcCode, unimarcCode));
}

} // namespace folivar::tools

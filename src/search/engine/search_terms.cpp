/*
 * Cuts search text into terms and shapes terms for the queries. The catalogue, authority and ISBN
 * functions share one path through IndexTerms, which takes the word lists, and then drop repeated
 * terms. The other helpers prepare matching: case change for ASCII letters, the upper end of a
 * prefix range, trigrams, and the fixed number of term slots for the server. Prefix ends, counts
 * and trigrams go by code points, so a surrogate pair is never split.
 */
#include "search_terms.h"

#include "shared/text_helpers.h"

namespace folivar::search {

namespace {

// The terms, each once, where it first stands.
QStringList distinct(QStringList terms)
{
    terms.removeDuplicates();
    return terms;
}

} // namespace

MatchKind matchKindOf(qint16 match)
{
    switch (match) {
    case 1:
        return MatchKind::StartOfTerm;
    case 2:
        return MatchKind::AnyPart;
    // Every other code, 0 included, asks for the whole term.
    default:
        return MatchKind::WholeTerm;
    }
}

QStringList CatalogueTerms(const QString& text, const WordLists& lists)
{
    return distinct(IndexTerms(text, lists.articles, lists.commonTerms));
}

QStringList AuthorityTerms(const QString& text, const WordLists& lists)
{
    return CatalogueTerms(text, lists);
}

QStringList IsbnTerms(const QString& text, const WordLists& lists)
{
    QString joined = text;
    // "978-0 14" becomes "978014", so the groups of a number do not turn into separate terms.
    joined.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return CatalogueTerms(joined, lists);
}

QString AsciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

QString AsciiLower(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return result;
}

QString PrefixEnd(const QString& prefix)
{
    // The end is the first string, in code point order, after all those that start with the
    // prefix: "abc" gives "abd", so the range runs from "abc" up to but not including "abd".
    QList<uint> points = prefix.toUcs4();
    while (!points.isEmpty()) {
        uint& last = points.last();
        if (last < 0x10FFFF) {
            // The values after 0xD7FF are surrogates and not characters, so the step goes over
            // them to 0xE000.
            last = last == 0xD7FF ? 0xE000 : last + 1;
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
        }
        // The highest code point has no successor, so it is dropped and the one before it is
        // raised. When none is left, or the prefix was empty, the result is empty: the range has
        // no upper end.
        points.removeLast();
    }
    return QString();
}

int CharacterCount(const QString& text)
{
    return int(text.toUcs4().size());
}

QStringList Trigrams(const QString& fragment)
{
    const QList<uint> points = fragment.toUcs4();
    QStringList pieces;
    // "banana" gives "ban", "ana" and "nan", with the second "ana" left out. Fewer than three
    // characters give an empty list.
    for (qsizetype i = 0; i + 3 <= points.size(); ++i) {
        const QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + i), 3);
        if (!pieces.contains(piece))
            pieces.append(piece);
    }
    return pieces;
}

QVariantList CatalogueTermSlots(const QStringList& terms, MatchKind kind)
{
    QVariantList termSlots;
    // Terms beyond kServerTermSlots are left out.
    for (const QString& term : terms.mid(0, kServerTermSlots)) {
        switch (kind) {
        case MatchKind::WholeTerm:
            termSlots.append(term);
            break;
        case MatchKind::StartOfTerm:
            termSlots.append(term + QLatin1Char('%'));
            break;
        case MatchKind::AnyPart:
            termSlots.append(QLatin1Char('%') + term + QLatin1Char('%'));
            break;
        }
    }
    // Unused slots are filled with nulls, so the list has the same length however many terms there
    // are.
    while (termSlots.size() < kServerTermSlots)
        termSlots.append(NullText());
    return termSlots;
}

QVariantList AuthorityTermSlots(const QStringList& terms)
{
    // The terms go in without wildcards, whatever kind of match was asked for.
    return CatalogueTermSlots(terms, MatchKind::WholeTerm);
}

} // namespace folivar::search

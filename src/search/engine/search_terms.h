#pragma once

#include "shared/derived_data.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace folivar::search {

// How a typed term matches a stored word.
enum class MatchKind { WholeTerm = 0, StartOfTerm = 1, AnyPart = 2 };

// Reads a request's match kind; anything unknown counts as the whole term.
MatchKind matchKindOf(qint16 match);

// The terms of typed text exactly as the index cuts a subfield value: the
// punctuation blanked, split into words, words of fewer than two characters
// and words found inside a word list left out, the rest in capitals. A term
// the index can never hold is therefore never searched for.
QStringList CatalogueTerms(const QString& text, const WordLists& lists);

// The same cut for matching the text of authority subfields, which hold no
// index: both databases fold the subfields as the index folds its terms.
QStringList AuthorityTerms(const QString& text, const WordLists& lists);

// ISBN terms: hyphens and blanks taken out of the typed text first, as they
// are taken out of the stored ISBNs when they are compared.
QStringList IsbnTerms(const QString& text, const WordLists& lists);

// The letters a-z raised to capitals; every other character unchanged.
QString AsciiUpper(const QString& text);
// The letters A-Z lowered; every other character unchanged.
QString AsciiLower(const QString& text);

// The first text, by character code, that follows every text starting with
// `prefix`: the prefix with its last character advanced by one. Empty when
// no such text exists.
QString PrefixEnd(const QString& prefix);

// The number of characters (code points) of a text.
int CharacterCount(const QString& text);

// The distinct three-character pieces of a fragment, in order of first
// appearance; none for a fragment of fewer than three characters.
QStringList Trigrams(const QString& fragment);

// The six term arguments of the server's catalogue search: the first six
// terms as patterns of their match kind ('TERM', 'TERM%', '%TERM%'), Null
// where there is no term.
QVariantList CatalogueTermSlots(const QStringList& terms, MatchKind kind);

// The six term arguments of the server's authority search: the first six
// terms as they are, Null where there is no term.
QVariantList AuthorityTermSlots(const QStringList& terms);

constexpr int kServerTermSlots = 6;

} // namespace folivar::search

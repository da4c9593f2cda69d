#pragma once

#include "shared/text_measure.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace folivar {

// Throughout, a "blank" is the space character U+0020 only; tabs, line breaks
// and other white space are ordinary characters. A Null database value is a
// QVariant for which isNull() holds.

// A Null text value, as a bound value or a column of no value.
inline QVariant NullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// "" for Null; otherwise the value as text without leading and trailing blanks.
QString TrimNull(const QVariant& value);

// "" for Null; otherwise the value as text with every apostrophe doubled, so
// that it can stand between apostrophes in an SQL literal.
//
// For display only: it serves texts shown to a user, such as a report formula
// in a box. Never build SQL that runs with it; every statement in this system
// binds its values.
QString QuoteSQL(const QVariant& value);

// A record number (BRN, ARN, member number): the text without leading and
// trailing blanks, zero-padded on the left to 8 characters. A trimmed text of
// more than 8 characters comes back as it is.
QString PadNumber(const QString& text);

// Turns every character into a blank except the full stop, the slash, the
// digits, the letters A-Z and a-z and every character from U+00C0 up (compared
// by UTF-16 code unit). The length never changes. Cleans `text` in place and
// returns the cleaned text as well.
QString StripPunctuation(QString& text);

// Cuts a search or index text into terms. A term is a word ended by a blank
// (double quotes inside it are ordinary characters) or a phrase between
// double quotes (it may hold blanks); an unclosed phrase is dropped. Terms
// are trimmed of blanks and kept in their first order; a term that equals an
// earlier one without regard to letter case is left out, so the first
// spelling wins. When no term is found, `terms` holds one element: the text
// without leading and trailing blanks ("" for a blank text).
//
// `terms` is replaced, not appended to. `text` is left as one blank, the
// trimmed text and two blanks. Returns `terms` as well.
QStringList SplitTerms(QString& text, QStringList& terms);

// The display form of a record's description: without a prefix, the ISBD text
// ("{}" when that is Null too); with a prefix, the prefix, one blank and the
// ISBD text (a Null ISBD text then counts as "").
QString ISBDText(const QVariant& isbd, const QVariant& isbdPrefix);

// The 15-character label of a thesaurus relation code (US, UF, LT, FT, BT, NT,
// RT); for any other code "??? " followed by the code. Codes are matched
// exactly, so lower case is not recognised.
QString TermTypeLabel(const QString& code);

// The heading label of an authority type code (PERS, SUBJ, SERI, PUBL, KEYW,
// TITL, CORP); any other code is returned as it is. Matched exactly.
QString ARNTypeLabel(const QString& code);

// One line of the search result tree for an authority: the heading, dot
// leaders, two blanks and the cross-reference, fitted to the surface so that
// it stops short of a reserved block at the right (fifteen "X" and two blanks,
// with `reserve` put in front of them when given). The heading is cut to 93
// characters and then by three characters at a time until heading and
// cross-reference fit; on a surface too narrow for that the heading is cut to
// nothing and the line carries no dots, but a line is always returned.
QString FormatAuthorityLine(const QString& heading, const QString& crossReference,
                            const TextMeasure& surface, const QString& reserve = QString());

// One line of the search result tree for a record; `place` is the location,
// collection and shelf mark as the caller joins them (Null counts as "").
//
// With `shelfFirst` the place comes first, padded with blanks to 12% of the
// surface's width, then the description, the whole cut a character at a time
// to 91% of the width; no dot leaders. Otherwise the description is fitted
// like the heading of FormatAuthorityLine and followed by dot leaders, two
// blanks and the place.
QString FormatResultLine(bool shelfFirst, const QString& description, const QVariant& place,
                         const TextMeasure& surface, const QString& reserve = QString());

} // namespace folivar

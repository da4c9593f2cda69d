/*
 * Splits a shelf mark in one pass and builds its sort key from the parts. The key is cut only
 * after joining, so a long prefix can push the number out of it.
 */
#include "shared/shelf_mark.h"

#include "shared/text_helpers.h"

namespace folivar {

namespace {

const QChar kBlank = QLatin1Char(' ');
constexpr qsizetype kKeyLength = 20;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString trimBlanksLeft(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == kBlank)
        ++first;
    return text.mid(first);
}

} // namespace

void SplitShelfMark(const QString& shelf, QString& prefix, QString& number, QString& rest)
{
    prefix.clear();
    number.clear();
    rest.clear();
    bool inNumber = false;
    // "QA76.9 B3" gives "QA", "76.9" and "B3". A full stop right after the number joins it:
    // "76.9.B3" gives the number "76.9." and the rest "B3".
    for (qsizetype i = 0; i < shelf.size(); ++i) {
        const QChar c = shelf.at(i);
        if (!inNumber) {
            if (isDigit(c)) {
                number = c;
                inNumber = true;
            } else {
                prefix += c;
            }
        } else if (c == QLatin1Char('.') || isDigit(c)) {
            number += c;
        } else {
            rest = trimBlanksLeft(shelf.mid(i));
            break;
        }
    }
    // Without a digit the loop has put the whole text in prefix. Once moved, "FIC" gets a key
    // starting with two blanks.
    if (number.isEmpty() && rest.isEmpty()) {
        rest = prefix;
        prefix.clear();
    }
}

QString ShelfSortKey(const QString& shelf)
{
    QString prefix, number, rest;
    SplitShelfMark(shelf, prefix, number, rest);
    const QString key = TrimNull(prefix) + kBlank + number + kBlank + trimBlanksLeft(rest);
    return key.left(kKeyLength);
}

} // namespace folivar

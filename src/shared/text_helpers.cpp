#include "shared/text_helpers.h"

#include <cmath>
#include <optional>
#include <span>

namespace folivar {

namespace {

const QChar kBlank = QLatin1Char(' ');
const QChar kQuote = QLatin1Char('"');

// Longest heading or description the result tree shows before fitting.
constexpr qsizetype kMaxLeadLength = 93;

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == kBlank)
        ++first;
    while (end > first && text.at(end - 1) == kBlank)
        --end;
    return text.mid(first, end - first);
}

// Whole number nearest to `value`, halves to the even neighbour.
double roundEven(double value)
{
    return std::nearbyint(value); // default rounding mode: to nearest, ties to even
}

// The reserved block at the right of a result line and the width left for the
// heading (or description), its dots and the rest of the line.
double availableWidth(const TextMeasure& surface, const QString& reserve)
{
    const QString block = reserve + QString(15, QLatin1Char('X')) + QString(2, kBlank);
    return roundEven(0.92 * surface.width() - surface.textWidth(block));
}

// The first 93 characters of `lead`, cut by three characters at a time while
// `lead` followed by `tail` is not narrower than `available`. Stops at an
// empty text so that a surface too narrow for anything still ends the loop.
QString fitLead(const QString& lead, const QString& tail, double available,
                const TextMeasure& surface)
{
    QString fitted = lead.left(kMaxLeadLength);
    while (!fitted.isEmpty() && surface.textWidth(fitted + tail) >= available)
        fitted.chop(3);
    return fitted;
}

// The dots that fill the room between `lead` and the reserved block. None when
// the lead already overruns it or a dot has no width worth counting.
QString dotLeaders(const QString& lead, double available, const TextMeasure& surface)
{
    const double room = roundEven(available - surface.textWidth(lead));
    const double dot = roundEven(surface.textWidth(QStringLiteral(".")));
    if (room <= 0 || dot <= 0)
        return QString();
    return QString(static_cast<qsizetype>(std::trunc(room / dot)), QLatin1Char('.'));
}

struct CodeLabel {
    const char16_t* code;
    const char16_t* label;
};

// The label of a code matched exactly, letter case included.
std::optional<QString> labelOf(std::span<const CodeLabel> labels, const QString& code)
{
    for (const CodeLabel& entry : labels) {
        if (code == QStringView(entry.code))
            return QString::fromUtf16(entry.label);
    }
    return std::nullopt;
}

} // namespace

QString TrimNull(const QVariant& value)
{
    if (value.isNull())
        return QString();
    return trimBlanks(value.toString());
}

QString QuoteSQL(const QVariant& value)
{
    if (value.isNull())
        return QString();
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return text;
}

QString PadNumber(const QString& text)
{
    const QString trimmed = trimBlanks(text);
    if (trimmed.size() >= 8)
        return trimmed;
    return QString(8 - trimmed.size(), QLatin1Char('0')) + trimmed;
}

QString StripPunctuation(QString& text)
{
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        const bool keep = (code >= u'.' && code <= u'9') || (code >= u'A' && code <= u'Z')
            || (code >= u'a' && code <= u'z') || code >= 0x00C0;
        if (!keep)
            c = kBlank;
    }
    return text;
}

QStringList SplitTerms(QString& text, QStringList& terms)
{
    text = kBlank + trimBlanks(text) + QString(2, kBlank);
    terms.clear();

    const qsizetype length = text.size();
    qsizetype pos = 0;
    while (pos < length) {
        // Between terms: blanks and double quotes choose what ends the next
        // term; a quote seen here makes it a phrase even if blanks follow.
        QChar terminator;
        while (pos < length) {
            const QChar c = text.at(pos);
            if (c == kQuote)
                terminator = kQuote;
            else if (c == kBlank) {
                if (terminator != kQuote)
                    terminator = kBlank;
            } else
                break;
            ++pos;
        }
        if (pos >= length)
            break;
        if (terminator.isNull()) // cannot happen after the leading blank; read as a word
            terminator = kBlank;

        const qsizetype start = pos;
        while (pos < length && text.at(pos) != terminator)
            ++pos;
        if (pos >= length)
            break; // a phrase whose closing quote never comes

        const QString term = trimBlanks(text.mid(start, pos - start));
        if (!terms.contains(term, Qt::CaseInsensitive))
            terms.append(term);

        // Go on at the terminator, or at the blank after a closing quote so
        // that the quote does not open a new phrase.
        if (terminator == kQuote && pos + 1 < length && text.at(pos + 1) == kBlank)
            ++pos;
    }

    if (terms.isEmpty())
        terms.append(trimBlanks(text));
    return terms;
}

QString ISBDText(const QVariant& isbd, const QVariant& isbdPrefix)
{
    if (isbdPrefix.isNull())
        return isbd.isNull() ? QStringLiteral("{}") : isbd.toString();
    return isbdPrefix.toString() + kBlank + isbd.toString();
}

QString TermTypeLabel(const QString& code)
{
    static const CodeLabel labels[] = {
        {u"US", u"Use............"},
        {u"UF", u"Used for......."},
        {u"LT", u"Later term....."},
        {u"FT", u"Former term...."},
        {u"BT", u"Broader term..."},
        {u"NT", u"Narrower term.."},
        {u"RT", u"Related term..."},
    };
    return labelOf(labels, code).value_or(QStringLiteral("??? ") + code);
}

QString ARNTypeLabel(const QString& code)
{
    static const CodeLabel labels[] = {
        {u"PERS", u"Persons/Authors"},
        {u"SUBJ", u"Subjects"},
        {u"SERI", u"Series"},
        {u"PUBL", u"Publishers"},
        {u"KEYW", u"Keywords"},
        {u"TITL", u"Uniform Titles"},
        {u"CORP", u"Corporates"},
    };
    return labelOf(labels, code).value_or(code);
}

QString FormatAuthorityLine(const QString& heading, const QString& crossReference,
                            const TextMeasure& surface, const QString& reserve)
{
    const double available = availableWidth(surface, reserve);
    const QString fitted = fitLead(heading, crossReference, available, surface);
    return fitted + dotLeaders(fitted, available, surface) + QString(2, kBlank) + crossReference;
}

QString FormatResultLine(bool shelfFirst, const QString& description, const QVariant& place,
                         const TextMeasure& surface, const QString& reserve)
{
    const QString placeText = place.isNull() ? QString() : place.toString();

    if (shelfFirst) {
        QString line = placeText;
        const double placeWidth = roundEven(0.12 * surface.width());
        double drawn = surface.textWidth(line);
        while (drawn < placeWidth) {
            line += kBlank;
            const double wider = surface.textWidth(line);
            if (wider <= drawn) // a blank that takes no room would never get there
                break;
            drawn = wider;
        }
        line += description;
        const double lineWidth = roundEven(0.91 * surface.width());
        while (!line.isEmpty() && surface.textWidth(line) > lineWidth)
            line.chop(1);
        return line;
    }

    const double available = availableWidth(surface, reserve);
    const QString fitted = fitLead(description, QString(), available, surface);
    return fitted + dotLeaders(fitted, available, surface) + QString(2, kBlank) + placeText;
}

} // namespace folivar

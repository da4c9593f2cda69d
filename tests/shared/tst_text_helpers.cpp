#include "shared/text_helpers.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cmath>

using namespace folivar;

namespace {

QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A text given to a helper and the text that must come back.
struct TextCase {
    const char16_t* text;
    const char16_t* expected;
};

QString repeated(char c, qsizetype count)
{
    return QString(count, QLatin1Char(c));
}

// A surface where every character is one unit wide unless the table says
// otherwise.
class FakeSurface : public TextMeasure {
public:
    explicit FakeSurface(double width) : m_width(width) {}

    FakeSurface& with(char16_t c, double w)
    {
        m_widths.insert(QChar(c), w);
        return *this;
    }

    double width() const override { return m_width; }

    double textWidth(const QString& text) const override
    {
        double sum = 0;
        for (const QChar c : text)
            sum += m_widths.value(c, m_defaultWidth);
        return sum;
    }

    void setDefaultWidth(double w) { m_defaultWidth = w; }

private:
    double m_width;
    double m_defaultWidth = 1.0;
    QHash<QChar, double> m_widths;
};

} // namespace

// ---------------------------------------------------------------- values

TEST(TextHelpers, TrimNullTrimsOnlyBlanks)
{
    const struct {
        QVariant value;
        QString expected;
    } cases[] = {
        {QVariant(), q(u"")},
        {QVariant(QMetaType::fromType<QString>()), q(u"")}, // how a database Null arrives
        {QVariant(q(u"  Smith  ")), q(u"Smith")},
        {QVariant(q(u" a  b ")), q(u"a  b")},
        {QVariant(q(u"   ")), q(u"")},
        {QVariant(q(u"\tTab\n")), q(u"\tTab\n")}, // only the space is a blank
        {QVariant(42), q(u"42")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimNull(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(TextHelpers, QuoteSQLDoublesApostrophesOnly)
{
    EXPECT_EQ(QuoteSQL(QVariant()), q(u""));
    EXPECT_EQ(QuoteSQL(QVariant(QMetaType::fromType<QString>())), q(u""));
    EXPECT_EQ(QuoteSQL(q(u"O'Brien's")), q(u"O''Brien''s"));
    EXPECT_EQ(QuoteSQL(q(u"''")), q(u"''''"));
    EXPECT_EQ(QuoteSQL(q(u" \"a\" ; -- é ")), q(u" \"a\" ; -- é ")); // no trimming either
}

TEST(TextHelpers, PadNumberMakesEightCharacters)
{
    const TextCase cases[] = {
        {u" 42", u"00000042"},
        {u"", u"00000000"},
        {u"   ", u"00000000"},
        {u" 1234 ", u"00001234"},
        {u"12345678", u"12345678"},
        {u"123456789", u"123456789"},
        {u" 123456789 ", u"123456789"},
        {u"A1", u"000000A1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadNumber(q(c.text)), q(c.expected)) << q(c.text).toStdString();
}

TEST(TextHelpers, ISBDTextJoinsPrefixAndDescription)
{
    const QVariant null;
    const struct {
        QVariant isbd;
        QVariant prefix;
        QString expected;
    } cases[] = {
        {q(u"Title / Author"), q(u"The"), q(u"The Title / Author")},
        {q(u"Title"), null, q(u"Title")},
        {null, null, q(u"{}")},
        {q(u""), null, q(u"")},
        {q(u"Title"), q(u""), q(u" Title")},
        {null, q(u"The"), q(u"The ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ISBDText(c.isbd, c.prefix), c.expected) << c.expected.toStdString();
}

// ------------------------------------------------------------ search terms

TEST(TextHelpers, StripPunctuationKeepsLengthAndTheSearchableCharacters)
{
    const TextCase cases[] = {
        {u"Smith, J.R.", u"Smith  J.R."},
        {u"L'été", u"L été"},
        {u"1/2-3", u"1/2 3"},
        // Around the kept ranges: - . / 0-9 : ... @ A-Z [ ` a-z {
        {u"-./09:@AZ[`az{", u" ./09  AZ  az "},
        // Latin-1 signs below U+00C0 go, U+00C0 and up stay (× and ÷ too).
        {u"\u00A0\u00B5\u00BF\u00C0\u00D7\u00DF\u00F7", u"   \u00C0\u00D7\u00DF\u00F7"},
        {u"\t\"(x)\"\n", u"   x   "},
        {u"中文 \U0001F600!", u"中文 \U0001F600 "}, // surrogate halves are above U+00C0
    };
    for (const auto& c : cases) {
        QString text = q(c.text);
        const QString returned = StripPunctuation(text);
        EXPECT_EQ(text, q(c.expected)) << q(c.text).toStdString();
        EXPECT_EQ(returned, text);
        EXPECT_EQ(text.size(), q(c.text).size());
    }
}

TEST(TextHelpers, SplitTermsFindsWordsAndPhrases)
{
    const struct {
        const char16_t* text;
        QStringList expected;
    } cases[] = {
        {u"one two three", {q(u"one"), q(u"two"), q(u"three")}},
        {u"  one   two  ", {q(u"one"), q(u"two")}},
        {u"Word word WORD", {q(u"Word")}},
        {u"\"new york\" city", {q(u"new york"), q(u"city")}},
        {u"\" new  york \"", {q(u"new  york")}},
        {u"\"Big Cat\" big cat \"BIG CAT\"", {q(u"Big Cat"), q(u"big"), q(u"cat")}},
        // In a word, a double quote is an ordinary character.
        {u"ab\"c d", {q(u"ab\"c"), q(u"d")}},
        // A closing quote right before another character opens a new phrase.
        {u"\"a b\"c\"", {q(u"a b"), q(u"c")}},
        {u"\"a b\"c d", {q(u"a b")}},
        // Unclosed phrases are dropped; with nothing else the text comes back.
        {u"word \"unclosed phrase", {q(u"word")}},
        {u"\"unclosed", {q(u"\"unclosed")}},
        {u" \"\" ", {q(u"\"\"")}},
        {u"x \"\" y", {q(u"x")}},
        {u"   ", {q(u"")}},
        {u"", {q(u"")}},
        {u"a\tb", {q(u"a\tb")}}, // only blanks and double quotes separate
    };
    for (const auto& c : cases) {
        QString text = q(c.text);
        QStringList terms;
        const QStringList returned = SplitTerms(text, terms);
        EXPECT_EQ(terms, c.expected) << q(c.text).toStdString();
        EXPECT_EQ(returned, terms);
    }
}

TEST(TextHelpers, SplitTermsPadsTheTextAndReplacesTheList)
{
    QString text = q(u"  alpha beta ");
    QStringList terms{q(u"stale"), q(u"alpha")};
    SplitTerms(text, terms);
    EXPECT_EQ(text, q(u" alpha beta  "));
    EXPECT_EQ(terms, (QStringList{q(u"alpha"), q(u"beta")}));
}

TEST(TextHelpers, StrippedTextSplitsLikeTheIndex)
{
    QString text = q(u"Dupont-Aignan, N. (1961-) : \"L'état\"");
    StripPunctuation(text);
    QStringList terms;
    SplitTerms(text, terms);
    EXPECT_EQ(terms, (QStringList{q(u"Dupont"), q(u"Aignan"), q(u"N."), q(u"1961"), q(u"L"),
                                  q(u"état")}));
}

// ------------------------------------------------------------------ labels

TEST(TextHelpers, LabelsMatchCodesExactly)
{
    const TextCase terms[] = {
        {u"US", u"Use............"}, {u"UF", u"Used for......."}, {u"LT", u"Later term....."},
        {u"FT", u"Former term...."}, {u"BT", u"Broader term..."}, {u"NT", u"Narrower term.."},
        {u"RT", u"Related term..."}, {u"us", u"??? us"},          {u"XX", u"??? XX"},
        {u"", u"??? "},
    };
    for (const auto& c : terms)
        EXPECT_EQ(TermTypeLabel(q(c.text)), q(c.expected)) << q(c.text).toStdString();
    for (const char16_t* code : {u"US", u"UF", u"LT", u"FT", u"BT", u"NT", u"RT"})
        EXPECT_EQ(TermTypeLabel(q(code)).size(), 15) << q(code).toStdString();

    const TextCase authorities[] = {
        {u"PERS", u"Persons/Authors"}, {u"SUBJ", u"Subjects"},   {u"SERI", u"Series"},
        {u"PUBL", u"Publishers"},      {u"KEYW", u"Keywords"},   {u"TITL", u"Uniform Titles"},
        {u"CORP", u"Corporates"},      {u"pers", u"pers"},       {u"GEOG", u"GEOG"},
        {u"", u""},
    };
    for (const auto& c : authorities)
        EXPECT_EQ(ARNTypeLabel(q(c.text)), q(c.expected)) << q(c.text).toStdString();
}

// ------------------------------------------------------------ line fitting
//
// With one unit per character and a surface 100 wide, the reserved block
// "XXXXXXXXXXXXXXX  " is 17 wide and the room for heading and dots is
// 0.92 * 100 - 17 = 75.

TEST(TextHelpers, FittingHeadingGetsDotsUpToTheReservedBlock)
{
    const QString heading = q(u"Smith, John");
    for (const double dotWidth : {1.0, 2.0, 3.0, 7.0}) {
        FakeSurface surface(100);
        surface.with(u'.', dotWidth);
        const QString line = FormatAuthorityLine(heading, q(u"see also 3"), surface);

        const qsizetype dots = line.size() - heading.size() - 2 - 10;
        ASSERT_GE(dots, 0) << dotWidth;
        EXPECT_EQ(line, heading + repeated('.', dots) + q(u"  see also 3")) << dotWidth;
        const double leadersEnd = surface.textWidth(line.left(heading.size() + dots));
        EXPECT_LE(leadersEnd, 75) << dotWidth;
        EXPECT_GT(leadersEnd + dotWidth, 75) << dotWidth; // as many dots as fit
    }
}

TEST(TextHelpers, LineFittingRoundsHalvesToEven)
{
    // Blanks a quarter wide: the block is 15.5 and the room 76.5, which
    // rounds to 76. A dot 2.5 wide counts as 2: (76 - 1) / 2 gives 37 dots.
    FakeSurface surface(100);
    surface.with(u' ', 0.25).with(u'.', 2.5);
    EXPECT_EQ(FormatAuthorityLine(q(u"A"), q(u""), surface),
              q(u"A") + repeated('.', 37) + q(u"  "));

    // Dots 0.5 wide round to nothing: no leaders rather than a division by zero.
    FakeSurface tiny(100);
    tiny.with(u'.', 0.5);
    EXPECT_EQ(FormatAuthorityLine(q(u"A"), q(u"B"), tiny), q(u"A  B"));
}

TEST(TextHelpers, LongHeadingIsCutThreeAtATime)
{
    const struct {
        double width;
        qsizetype headingLength;
        const char16_t* crossReference;
        qsizetype keptLength;
    } cases[] = {
        {1000, 120, u"x", 93},  // room enough: only the 93-character cut
        {100, 120, u"1234", 69}, // 93, 90, ... 72 + 4 not below 75; 69 + 4 is
        {100, 71, u"1234", 68},  // exactly 75 wide does not fit
        {100, 70, u"1234", 70},  // 74 fits as it is
    };
    for (const auto& c : cases) {
        FakeSurface surface(c.width);
        const QString heading = repeated('h', c.headingLength);
        const QString reference = q(c.crossReference);
        const QString line = FormatAuthorityLine(heading, reference, surface);

        const qsizetype kept = line.indexOf(QLatin1Char('.')) >= 0
            ? line.indexOf(QLatin1Char('.'))
            : line.indexOf(QLatin1Char(' '));
        EXPECT_EQ(kept, c.keptLength) << c.headingLength << " on " << c.width;
        EXPECT_TRUE(line.endsWith(q(u"  ") + reference));
        // The dots are counted on the heading alone, without the reference.
        const double available = std::nearbyint(0.92 * c.width - 17);
        const qsizetype dots = line.count(QLatin1Char('.'));
        EXPECT_EQ(dots, static_cast<qsizetype>(available) - c.keptLength) << c.headingLength;
    }
}

TEST(TextHelpers, ResultLineWithDotsEndsWithThePlace)
{
    FakeSurface surface(100);
    EXPECT_EQ(FormatResultLine(false, q(u"A book"), q(u"Main / Fiction / 823 SMI"), surface),
              q(u"A book") + repeated('.', 69) + q(u"  Main / Fiction / 823 SMI"));
    EXPECT_EQ(FormatResultLine(false, q(u"A book"), QVariant(), surface),
              q(u"A book") + repeated('.', 69) + q(u"  "));

    // The place takes no part in cutting the description: 74 fits, 75 does not.
    const QString place = q(u"a long place text that would not fit");
    EXPECT_EQ(FormatResultLine(false, repeated('d', 74), place, surface),
              repeated('d', 74) + q(u".  ") + place);
    EXPECT_EQ(FormatResultLine(false, repeated('d', 75), place, surface),
              repeated('d', 72) + q(u"...  ") + place);
    EXPECT_EQ(FormatResultLine(false, repeated('d', 150), place, surface).left(75),
              repeated('d', 72) + q(u"..."));
}

TEST(TextHelpers, ShelfFirstResultLinePadsThePlaceAndCutsTheWhole)
{
    FakeSurface surface(100); // place padded to 12, whole line at most 91
    const struct {
        QVariant place;
        QString description;
        QString expected;
    } cases[] = {
        {q(u"823 SMI"), q(u"A book"), q(u"823 SMI     A book")},
        {QVariant(), q(u"A book"), repeated(' ', 12) + q(u"A book")},
        {q(u"Main / Fiction"), q(u"A book"), q(u"Main / FictionA book")}, // already wider
        {q(u"823 SMI"), repeated('d', 79), q(u"823 SMI     ") + repeated('d', 79)}, // 91 stays
        {q(u"823 SMI"), repeated('d', 200), q(u"823 SMI     ") + repeated('d', 79)},
        {repeated('p', 95), q(u"A book"), repeated('p', 91)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatResultLine(true, c.description, c.place, surface), c.expected)
            << c.expected.toStdString();

    FakeSurface wideBlanks(100);
    wideBlanks.with(u' ', 5); // 7 + 5 = 12 is not below 12: one blank is enough
    EXPECT_EQ(FormatResultLine(true, q(u"x"), q(u"823.SMI"), wideBlanks), q(u"823.SMI x"));
}

TEST(TextHelpers, NarrowSurfaceStillGivesALine)
{
    const QString heading = repeated('h', 40);
    for (const double width : {10.0, 5.0, 0.0, -50.0}) {
        FakeSurface surface(width);
        EXPECT_EQ(FormatAuthorityLine(heading, q(u"ref"), surface), q(u"  ref")) << width;
        EXPECT_EQ(FormatResultLine(false, heading, q(u"place"), surface), q(u"  place"))
            << width;
        const QString shelfFirst = FormatResultLine(true, heading, q(u"place"), surface);
        EXPECT_LE(shelfFirst.size(), qMax(0.0, std::nearbyint(0.91 * width))) << width;
        EXPECT_TRUE((q(u"place") + heading).startsWith(shelfFirst)) << width;
    }

    // A surface where nothing takes room must not keep padding or cutting.
    FakeSurface weightless(100);
    weightless.setDefaultWidth(0);
    EXPECT_EQ(FormatAuthorityLine(heading, q(u"ref"), weightless), heading + q(u"  ref"));
    EXPECT_EQ(FormatResultLine(true, heading, q(u"place"), weightless), q(u"place ") + heading);
}

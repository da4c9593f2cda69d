/*
 * Checks how a record-selection formula becomes a where text with question marks plus the list of
 * values bound to them, and which formulas are refused. Each formula goes through one helper that
 * supplies the same field list and the same day, so results can be compared literally. The builder
 * tests check the text that FormulaBuilder writes and then feed such text back to the compiler,
 * because the two must agree on how values are quoted.
 */
#include "platform/report/formula_builder.h"
#include "platform/report/formula_compiler.h"
#include "platform/report/report_error.h"
#include "formula_fields.h"

#include <gtest/gtest.h>

using namespace folivar::report;

namespace {

// The word Today in a formula stands for this date, not for the computer's, so the expected values
// hold on whatever day the tests run.
const QDate Today(2024, 2, 29);

const QList<ReportField>& Fields = folivar::test::formulaFields();

CompiledFilter compile(const QString& formula)
{
    return compileFormula(formula, Fields, Today);
}

} // namespace

// The variants differ from the first formula in letter case, spacing, leading zeros and redundant
// brackets. Each must give the identical where text, so brackets around a single comparison may
// leave no trace in it. The missing space in 'A'AND is intended: a closing quote ends the text by
// itself.
TEST(FormulaCompiler, ReadsKeywordsFunctionsAndFieldsInAnyCase)
{
    const CompiledFilter written = compile(QStringLiteral("IsNull({ISSUES.DateReturned}) AND {ISSUES.AccNo}='A'AND "
                                                          "{ISSUES.DateDue} <= Date(2024,02,29) OR NOT {STOCK.OverNight} = true"));
    for (const char* variant : {
             "isnull({issues.datereturned}) and {Issues.AccNo}='A'and {ISSUES.DATEDUE}<=DATE(2024,2,29) or not {stock.Overnight}=TRUE",
             "ISNULL( {ISSUES.DateReturned} ) AnD ( {ISSUES.AccNo} = 'A' ) AND {ISSUES.DateDue} <= date( 2024 , 02 , 29 ) "
             "OR NOT ({STOCK.OverNight} = True)",
         }) {
        const CompiledFilter other = compile(QString::fromLatin1(variant));
        EXPECT_EQ(other.where, written.where) << variant;
        EXPECT_EQ(other.values, written.values) << variant;
    }
}

TEST(FormulaCompiler, PutsEveryValueInABoundParameter)
{
    // The apostrophe would end the literal early if the builder did not double it, and the rest
    // would then be read as formula. The whole text must come back as one bound value behind one
    // question mark.
    const QString sneaky = QStringLiteral("x'); DROP TABLE MEMBERS; --");
    const CompiledFilter f = compile(FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo} = ")).text(sneaky).formula());
    EXPECT_FALSE(f.where.contains(QLatin1String("DROP")));
    EXPECT_EQ(f.where.count(u'?'), 1);
    EXPECT_EQ(f.values, (QVariantList{sneaky}));
    // A field reads the column the template declares for it, never the name written.
    EXPECT_TRUE(compile(QStringLiteral("{MEMBERS.FineReceiptNo}='17'")).where.contains(QLatin1String("RMTRANSACTIONS.Description")));
}

// A column with a time must match for the whole day. A value of 29 February 16:20 lies after
// midnight of the 29th, so "<= 29 February" is bound to the next day, 1 March, as is ">". The
// operators ">=" and "<" keep the day itself, and "=" needs both ends. The last case has the date
// on the left and must give the same value as the field on the left with "<=".
TEST(FormulaCompiler, ComparesADateAndTimeByItsCalendarDay)
{
    const QDate next(2024, 3, 1);
    const struct {
        const char* formula;
        QVariantList values;
    } cases[] = {
        {"{ISSUES.DateReturned} = Today", {Today, next}},
        {"{ISSUES.DateReturned} <= Date(2024,02,29)", {next}},
        {"{ISSUES.DateReturned} > Date(2024,02,29)", {next}},
        {"{ISSUES.DateReturned} >= Date(2024,02,29)", {Today}},
        {"{ISSUES.DateReturned} < Today", {Today}},
        {"Date(2024,02,29) >= {ISSUES.DateReturned}", {next}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compile(QString::fromLatin1(c.formula)).values, c.values) << c.formula;
}

// A Null counts as the empty text, as zero or as false, depending on the field's type. It
// therefore matches >= '' and < 'A' but not >= 'A', and <> 0 leaves it out. SQL alone would drop
// the Null row in each of these cases, hence the explicit IS NULL part where it has to match.
TEST(FormulaCompiler, LetsANullTextMatchWhereTheEmptyTextWould)
{
    EXPECT_TRUE(compile(QStringLiteral("{ISSUES.AccNo} = ''")).where.contains(QLatin1String("IS NULL OR")));
    EXPECT_TRUE(compile(QStringLiteral("{ISSUES.AccNo} >= ''")).where.contains(QLatin1String("IS NULL OR")));
    EXPECT_TRUE(compile(QStringLiteral("{ISSUES.AccNo} < 'A'")).where.contains(QLatin1String("IS NULL OR")));
    EXPECT_TRUE(compile(QStringLiteral("{ISSUES.AccNo} >= 'A'")).where.contains(QLatin1String("IS NOT NULL AND")));
    EXPECT_TRUE(compile(QStringLiteral("{ISSUES.FineDue} <> 0")).where.contains(QLatin1String("IS NOT NULL AND")));
    EXPECT_TRUE(compile(QStringLiteral("{STOCK.OverNight} = false")).where.contains(QLatin1String("IS NULL OR")));
    EXPECT_EQ(compile(QStringLiteral("{ISSUES.AccNo} = ''")).values, (QVariantList{QStringLiteral("")}));
    // The bound value must be an empty text and not a Null, since in SQL a comparison with NULL is
    // true for no row.
    EXPECT_FALSE(compile(QStringLiteral("{ISSUES.AccNo} = ''")).values.front().isNull());
}

// An empty where text means there is no condition at all.
TEST(FormulaCompiler, SelectsEveryRowForABlankFormula)
{
    EXPECT_TRUE(compile(QString()).where.isEmpty());
    EXPECT_TRUE(compile(QStringLiteral("  \n ")).where.isEmpty());
}

// The list covers unclosed quotes and braces, unknown fields, SQL that the language lacks, values
// of the wrong type, dates that do not exist (2023 had no 29 February) and conditions with a part
// missing. A new piece of syntax in the compiler may turn one of these into a valid formula.
TEST(FormulaCompiler, RefusesWhatIsNotItsLanguage)
{
    for (const char* formula : {
             "{ISSUES.AccNo} = 'open",
             "{ISSUES.AccNo = 'x'",
             "{ISSUES} = 'x'",
             "{ISSUES.AccNo.More} = 'x'",
             "{MEMBERS.Surname} = 'x'",
             "{ISSUES.AccNo} LIKE 'x%'",
             "{ISSUES.AccNo} = 'x'; DELETE FROM ISSUES",
             "{ISSUES.AccNo} = 'x' -- comment",
             "{ISSUES.AccNo} = lower('x')",
             "{ISSUES.AccNo} IN ('a', 'b')",
             "{ISSUES.AccNo} = 5",
             "{ISSUES.FineDue} = '5'",
             "{ISSUES.DateDue} = '2024-02-29'",
             "{STOCK.OverNight} = 1",
             "{ISSUES.AccNo}",
             "{ISSUES.AccNo} = 'a' = 'b'",
             "({ISSUES.AccNo} = 'a') = true",
             "IsNull('x')",
             "IsNull({ISSUES.AccNo}",
             "Date(2023,02,29) = Today",
             "Date(2024,2) = Today",
             "Date(2024,1.5,2) = Today",
             "NOT",
             "{ISSUES.AccNo} = 'a' AND",
             "()",
             "'a'",
             "Today",
             "{ISSUES.AccNo} = 'a' OR OR {ISSUES.AccNo} = 'b'",
             "{ISSUES.AccNo} == 'a'",
         }) {
        // Written out instead of EXPECT_THROW because the kind and the text of the error are
        // checked too. ADD_FAILURE is reached only if compile returns.
        try {
            compile(QString::fromLatin1(formula));
            ADD_FAILURE() << "accepted: " << formula;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.kind(), ReportError::Kind::Formula) << formula;
            EXPECT_FALSE(e.text().isEmpty()) << formula;
        }
    }
}

// A refused character is named whole, and its place counted in characters,
// also beyond U+FFFF where a character takes two UTF-16 units.
TEST(FormulaCompiler, NamesARefusedCharacterWhole)
{
    // In the second case the field takes characters 1 to 14, the equals sign is 15, the quoted
    // character with its quotes 16 to 18 and the space 19, which puts the refused one at 20.
    // Counted in UTF-16 units it would be 21.
    const struct {
        const char* formula;
        const char* message;
    } cases[] = {
        {"\xf0\x9f\x93\x9a{ISSUES.AccNo}='a'", "The character \"\xf0\x9f\x93\x9a\" is not allowed at character 1."},
        {"{ISSUES.AccNo}='\xf0\x9f\x93\x9a' \xf0\x9d\x90\x80", "The character \"\xf0\x9d\x90\x80\" is not allowed at character 20."},
        {"{ISSUES.AccNo}='a' ;", "The character \";\" is not allowed at character 20."},
        {"{ISSUES.AccNo}='\xf0\xa0\x80\x80' )", "Unexpected \")\" at character 20."},
    };
    for (const auto& c : cases) {
        try {
            compile(QString::fromUtf8(c.formula));
            ADD_FAILURE() << "accepted: " << c.formula;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message)) << c.formula;
        }
    }
}

// Brackets and NOT both nest, so both need the limit, and going past it must end in a ReportError
// rather than use up the stack. The test leaves the limit itself open: it lies somewhere above 10
// and below 5000.
TEST(FormulaCompiler, RefusesNestingDeeperThanItReads)
{
    const QString deep = QString(5000, u'(') + QStringLiteral("{ISSUES.AccNo}='a'") + QString(5000, u')');
    EXPECT_THROW(compile(deep), ReportError);
    const QString nots = QStringLiteral("NOT ").repeated(5000) + QStringLiteral("{ISSUES.AccNo}='a'");
    EXPECT_THROW(compile(nots), ReportError);
    EXPECT_NO_THROW(compile(QString(10, u'(') + QStringLiteral("{ISSUES.AccNo}='a'") + QString(10, u')')));
}

TEST(FormulaCompiler, CompilesLongChainsWithoutNesting)
{
    for (int terms : {90, 2000, 12000}) {
        SCOPED_TRACE(terms);
        // The pair '{ occurs only where one copy of the term meets the next, so the replacement
        // puts an AND into each seam and nowhere else.
        const QString formula = QStringLiteral("{ISSUES.AccNo}='a'").repeated(terms).replace(QLatin1String("'{"), QLatin1String("' AND {"));
        const CompiledFilter f = compile(formula);
        EXPECT_EQ(f.values.size(), terms);
        // Counts how deeply the brackets of the where text nest. The bound is the same for 90 and
        // 12000 terms, so a chain of ANDs must not add a level for each term.
        int depth = 0;
        int deepest = 0;
        for (QChar c : f.where) {
            depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
            deepest = std::max(deepest, depth);
        }
        EXPECT_LE(deepest, 5);
    }
}

// The builder joins its pieces without adding spaces, which is why 'A'AND is expected here. Months
// and days are padded to two digits, and a null text becomes an empty literal, so the formula
// stays complete.
TEST(FormulaBuilderTest, QuotesValuesAndWritesDatesAsTheLanguageReadsThem)
{
    EXPECT_EQ(FormulaBuilder::quoted(QStringLiteral("O'Neill")), QStringLiteral("'O''Neill'"));
    EXPECT_EQ(FormulaBuilder::quoted(QString()), QStringLiteral("''"));
    EXPECT_EQ(FormulaBuilder::dateArguments(QDate(1990, 1, 1)), QStringLiteral("1990,01,01"));
    // The overdue list of a member group, as the member-groups window shows it.
    const QString overdue = FormulaBuilder()
                                .part(QStringLiteral("{MEMBERS.MemberType}=")).text(QStringLiteral("A"))
                                .part(QStringLiteral("AND {MEMBERS.Category} = ")).text(QStringLiteral("Staff"))
                                .part(QStringLiteral(" AND {ISSUES.DateDue}<=DATE(")).date(QDate(2024, 3, 15))
                                .part(QStringLiteral(") AND isnull({ISSUES.DateReturned})"))
                                .formula();
    EXPECT_EQ(overdue, QStringLiteral("{MEMBERS.MemberType}='A'AND {MEMBERS.Category} = 'Staff' AND "
                                      "{ISSUES.DateDue}<=DATE(2024,03,15) AND isnull({ISSUES.DateReturned})"));
}

// The values contain what has a meaning in formulas: quotes, braces, brackets and a whole OR
// condition. Inside a text they must lose that meaning and return unchanged, as must the empty
// text.
TEST(FormulaBuilderTest, EveryBuiltValueComesBackAsOneValue)
{
    for (const char* value : {"O'Neill", "''", "' OR '1'='1", "{ISSUES.AccNo}", "\"quoted\"", "a)b(c", "Ünïcødé", ""}) {
        const QString v = QString::fromUtf8(value);
        const CompiledFilter f = compile(FormulaBuilder().part(QStringLiteral("{ISSUES.AccNo}=")).text(v).formula());
        EXPECT_EQ(f.values, (QVariantList{v})) << value;
    }
}

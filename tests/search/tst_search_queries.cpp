// The queries of the search engine over a small catalogue, in both modes:
// the same request must find the same rows in the same order whether the
// programs' own SQL runs on SQLite or the server's procedures on PostgreSQL.
#include "search/engine/search_fields.h"
#include "search/engine/search_run.h"
#include "search_fixture.h"

#include "platform/db/sql.h"
#include "shared/derived_data.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using namespace folivar::search;
using folivar::test::TestDatabase;

namespace {

struct Case {
    const char* text;
    qint16 field;
    qint16 binary;
    qint16 match;
    QStringList expected;  // keys in order: BRNs, or ARNType + ARN
    const char* location = "";
    const char* pubType = "";
};

QString keyOf(const QSqlRecord& row)
{
    if (row.indexOf(QStringLiteral("ARNType")) >= 0 && row.indexOf(QStringLiteral("BRN")) < 0)
        return row.value(QStringLiteral("ARNType")).toString() + row.value(QStringLiteral("ARN")).toString();
    return row.value(QStringLiteral("BRN")).toString();
}

class SearchQueries : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    const db::Database& db = fixture.db();

    void SetUp() override { test::addSearchFixture(db); }

    SearchRun run(const QString& text, qint16 field, qint16 binary, qint16 match, const QString& location = {},
                  const QString& pubType = {})
    {
        return RunSearch(db, db, SearchParameters{text, field, binary, match, location, pubType});
    }

    static std::vector<QSqlRecord> rowsOf(SearchRun& run)
    {
        std::vector<QSqlRecord> rows;
        for (run.hits.moveFirst(); !run.hits.atEnd(); run.hits.next())
            rows.push_back(run.hits.current());
        return rows;
    }

    void expectCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SearchRun result = run(QString::fromUtf8(c.text), c.field, c.binary, c.match, QString::fromLatin1(c.location),
                                   QString::fromLatin1(c.pubType));
            QStringList keys;
            for (const QSqlRecord& row : rowsOf(result))
                keys << keyOf(row);
            EXPECT_EQ(keys, c.expected) << "\"" << c.text << "\" field " << c.field << " binary " << c.binary << " match "
                                        << c.match << " location " << c.location << " type " << c.pubType;
            EXPECT_EQ(result.hits.count(), c.expected.size()) << c.text;
        }
    }
};

const QString b1 = QStringLiteral("00000001"), b2 = QStringLiteral("00000002"), b3 = QStringLiteral("00000003"),
              b4 = QStringLiteral("00000004");

TEST_P(SearchQueries, AnyTextRunsWhateverItsLengthOrItsTerms)
{
    const QString manyTerms = QStringLiteral("ab%1 ");
    QString terms;
    for (int i = 0; terms.size() < 12000; ++i)
        terms += manyTerms.arg(i % 1000, 3, 10, QLatin1Char('0'));
    const QString texts[] = {
        terms.left(kMaxSearchText),                // at the cap: many short terms
        terms,                                     // far past it: thousands of terms
        QString(kMaxSearchText, u'q'),             // at the cap: one long term
        QString(10000, u'q'),                      // far past it
        QStringLiteral("history ") + QString(10000, u'x'),
    };
    for (qint16 field : {kCompleteCatalogue, qint16(kCompleteAuthorities + 1), kIsbnField, kDeweyField}) {
        for (qint16 binary : {0, 1}) {
            for (qint16 match : {0, 1, 2}) {
                for (const QString& text : texts) {
                    SCOPED_TRACE(testing::Message() << "field " << field << " binary " << binary << " match " << match
                                                    << " length " << text.size());
                    try {
                        SearchRun result = run(text, field, binary, match);
                        EXPECT_TRUE(result.ran);
                        EXPECT_LE(result.tokenCount, kMaxSearchText / 2);
                    } catch (const db::DbError& e) {
                        ADD_FAILURE() << e.what();
                    }
                }
            }
        }
    }
}

TEST_P(SearchQueries, CatalogueTermsMatchWholeStartOrAnyPartByDescription)
{
    expectCases({
        {"river", 0, 0, 0, {b2, b1}},
        {"River", 0, 0, 1, {b2, b4, b1}},
        {"iver", 0, 0, 2, {b2, b4, b1}},
        {"ivers", 0, 0, 2, {b4, b1}},      // RIVERSIDE and the subject RIVERS
        {"lt", 0, 0, 2, {b2, b3}},         // a two-letter fragment
        {"river salt", 0, 0, 0, {b2, b3, b1}},
        {"river salt", 0, 1, 0, {b2}},     // 00000003 holds SALT twice, but no RIVER
        {"salt marshes", 0, 1, 0, {b3}},   // in two different tags of one record
        {"riv sal", 0, 1, 1, {b2}},
        {"\"silent river\"", 0, 1, 0, {b1}},  // the quotes are punctuation: two words
        {"Mokoena's", 0, 0, 0, {b1}},      // the apostrophe ends the word, S is too short
        {"river-side", 0, 1, 0, {}},
        {"nothing", 0, 0, 2, {}},
    });
}

TEST_P(SearchQueries, TagBlocksNarrowTheCatalogue)
{
    expectCases({
        {"rivers", 1, 0, 0, {}},    // 2XX: the titles hold RIVER and RIVERSIDE only
        {"rivers", 5, 0, 0, {b1}},  // 6XX: the subject
        {"salt", 2, 0, 0, {b3}},    // 3XX: the summary
        {"salt", 1, 0, 0, {b2, b3}},
        {"smith", 7, 0, 0, {}},     // 8XX
        {"smith", 6, 0, 0, {b2}},   // 7XX
    });
}

TEST_P(SearchQueries, WordListsLeaveOutWhatTheIndexLeavesOut)
{
    // "The" and "of" are indexed, since the lists hold THE and OF in
    // capitals only and the test respects letter case; typed in capitals they
    // are left out like the index leaves them out.
    expectCases({
        {"the silent", 0, 1, 0, {b1}},
        {"THE silent", 0, 1, 0, {b1}},
        {"of salt", 0, 1, 0, {b2}},
        {"OF salt", 0, 1, 0, {b2, b3}},
    });
    EXPECT_EQ(run(QStringLiteral("the silent"), 0, 1, 0).tokenCount, 2);
    EXPECT_EQ(run(QStringLiteral("THE silent"), 0, 1, 0).tokenCount, 1);
    for (const char* nothing : {"x y", "THE A", "  ", "- !"}) {
        const SearchRun result = run(QString::fromLatin1(nothing), 0, 0, 0);
        EXPECT_FALSE(result.ran) << nothing;
        EXPECT_EQ(result.tokenCount, 0) << nothing;
    }
}

TEST_P(SearchQueries, LocationAndTypeFilterInTheQuery)
{
    expectCases({
        {"river", 0, 0, 1, {b2, b1}, "MAIN"},
        {"river", 0, 0, 1, {b2, b1}, "main"},
        {"river", 0, 0, 1, {b4, b1}, "BRANCH"},
        {"salt", 0, 0, 0, {b2}, "MAIN"},  // 00000003 has no copy at all
        {"river", 0, 0, 1, {b2}, "", "02"},
        {"river", 0, 0, 1, {b2}, "MAIN", "02"},
        {"river", 0, 0, 1, {}, "BRANCH", "02"},
    });
}

TEST_P(SearchQueries, RowsShowTheLowestCopyAtTheLocation)
{
    const struct {
        const char* location;
        const char* shown;
    } cases[] = {{"", "BRANCH"}, {"MAIN", "MAIN"}, {"BRANCH", "BRANCH"}};
    for (const auto& c : cases) {
        SearchRun result = run(QStringLiteral("silent"), 0, 0, 0, QString::fromLatin1(c.location));
        const auto rows = rowsOf(result);
        ASSERT_EQ(rows.size(), 1u) << c.location;
        EXPECT_EQ(rows[0].value(QStringLiteral("Locn")).toString(), QString::fromLatin1(c.shown)) << c.location;
        EXPECT_EQ(rows[0].value(QStringLiteral("Shelf")).toString(), QStringLiteral("823 MOK"));
        EXPECT_EQ(rows[0].value(QStringLiteral("Collection")).toString(), QStringLiteral("ADULT"));
        EXPECT_EQ(rows[0].value(QStringLiteral("ISBD")).toString(), QStringLiteral("Silent River / Thandi Mokoena. - 978-0-14-044913-8 "));
        EXPECT_EQ(rows[0].value(QStringLiteral("ISBDPrefix")).toString(), QStringLiteral("The"));
        EXPECT_EQ(rows[0].value(QStringLiteral("PubType")).toString(), QStringLiteral("01"));
    }
    SearchRun linked = run(QStringLiteral("salt"), 0, 0, 0);
    const auto rows = rowsOf(linked);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(QStringLiteral("HyperLink")).toString(), QStringLiteral("https://example.org/river"));
    EXPECT_TRUE(rows[1].value(QStringLiteral("Locn")).isNull());  // no copy
}

TEST_P(SearchQueries, IsbnsCompareWithoutHyphensAndBlanks)
{
    expectCases({
        {"9780140449138", 17, 0, 0, {b1}},
        {"978-0-14-044913-8", 17, 0, 0, {b1}},
        {"978 0140 449138", 17, 0, 0, {b1}},
        {"978014", 17, 0, 1, {b1}},
        {"0449", 17, 0, 2, {b1}},
        {"0192833983", 17, 0, 0, {b3}},
        {"0-19", 17, 0, 1, {b3}},
        {"978014", 17, 0, 0, {}},
    });
}

TEST_P(SearchQueries, DeweyNumbersGiveEachRecordOnce)
{
    expectCases({
        {"641.5", 18, 0, 0, {b3}},  // held twice by the record
        {"82", 18, 0, 1, {b1}},
        {"98", 18, 0, 2, {b2}},
        {"598.2 641.5", 18, 0, 0, {b2, b3}},
        {"598.2 641.5", 18, 1, 0, {}},
        {"641.5", 18, 0, 0, {}, "", "02"},
    });
}

TEST_P(SearchQueries, AuthoritiesHoldEveryTermInSomeSubfield)
{
    const QString smith = QStringLiteral("PERS00000100"), mokoena = QStringLiteral("PERS00000101");
    expectCases({
        {"John Smith", 10, 1, 2, {smith}},  // a = Smith, b = John
        {"smith thandi", 10, 1, 2, {}},
        {"smith thandi", 10, 0, 2, {mokoena, smith}},
        {"OKOE", 9, 0, 2, {mokoena}},
        {"rivers", 10, 0, 2, {}},
        {"st", 11, 0, 2, {QStringLiteral("SUBJ00000105"), QStringLiteral("SUBJ00000104")}},
        {"s", 11, 0, 2, {}},
    });
}

TEST_P(SearchQueries, AuthorityRowsCarryHeadingAndBlankCrossReference)
{
    SearchRun result = run(QStringLiteral("smith"), 9, 0, 2);
    const auto rows = rowsOf(result);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(QStringLiteral("ARNValue")).toString(), QStringLiteral("Smith, John"));
    EXPECT_EQ(rows[0].value(QStringLiteral("XRef")).toString(), QStringLiteral(" "));
}

// The whole text, or its start, against each subfield of an authority,
// in both modes.
TEST_P(SearchQueries, AuthoritiesMatchTheWholeTextOrItsStart)
{
    const QString smith = QStringLiteral("PERS00000100"), natural = QStringLiteral("SUBJ00000105");
    expectCases({
        {"smith", 9, 0, 0, {smith}},
        {"SMITH", 10, 1, 0, {smith}},
        {"smi", 9, 0, 0, {}},
        {"smi", 9, 0, 1, {smith}},
        {"mith", 9, 0, 1, {}},
        {"natural hist", 11, 0, 1, {natural}},
        {"natural hist", 10, 0, 1, {}},
        {"100%", 9, 0, 1, {}},
    });
}

// Accented letters typed as one character or as a letter and a combining
// accent find each other, whichever way the stored text holds them; and
// every letter, not a-z alone, compares without regard to case.
TEST_P(SearchQueries, ComposedAndDecomposedTextAndEveryLettersCaseFindEachOther)
{
    const QString composed = QStringLiteral("00000010"), decomposed = QStringLiteral("00000011");
    const QString muller = QStringLiteral("PERS00000110"), resume = QStringLiteral("SUBJ00000111");
    // Rows as a program that kept the typed form would have left them.
    const struct {
        const char* brn;
        const char* title;
    } records[] = {{"00000010", "Le r\u00E9sum\u00E9 d'\u00C9mile"}, {"00000011", "Cre\u0300me bru\u0302le\u0301e"}};
    for (const auto& r : records) {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, '01')"), {QString::fromLatin1(r.brn)});
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES (?, '200', 'a', '0', '0', ?)"),
                    {QString::fromLatin1(r.brn), QString::fromUtf8(r.title)});
        RebuildSearchIndex(db, QString::fromLatin1(r.brn));
    }
    const struct {
        const char* type;
        const char* arn;
        const char* value;
    } subfields[] = {{"PERS", "00000110", "M\u00FCller"}, {"PERS", "00000110", "J\u00FCrgen"},
                     {"SUBJ", "00000111", "Re\u0301sume\u0301s"}};
    for (const auto& a : subfields) {
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, '') ON CONFLICT DO NOTHING"),
                    {QString::fromLatin1(a.type), QString::fromLatin1(a.arn)});
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, 'a', '0', ?)"),
                    {QString::fromLatin1(a.type), QString::fromLatin1(a.arn), QString::fromUtf8(a.value)});
    }
    expectCases({
        {"re\u0301sume\u0301", 0, 0, 0, {composed}},       // typed decomposed, stored composed
        {"R\u00C9SUM\u00C9", 0, 0, 0, {composed}},
        {"e\u0301mile", 0, 0, 1, {composed}},
        {"cr\u00E8me br\u00FBl\u00E9e", 0, 1, 0, {decomposed}},  // typed composed, stored decomposed
        {"\u00FBL\u00E9", 0, 0, 2, {decomposed}},
        {"M\u00DCLLER", 9, 0, 0, {muller}},
        {"mu\u0308ller", 9, 0, 0, {muller}},
        {"m\u00DCl", 10, 0, 1, {muller}},
        {"\u00DCLLER", 10, 0, 1, {}},
        {"J\u00DCRGEN M\u00DCLLER", 10, 1, 2, {muller}},
        {"R\u00C9SUM\u00C9S", 9, 0, 0, {resume}},
        {"r\u00E9sum", 11, 0, 1, {resume}},
        {"SUM\u00C9", 11, 0, 2, {resume}},
    });
}

FOLIVAR_BOTH_ENGINES(SearchQueries);

} // namespace

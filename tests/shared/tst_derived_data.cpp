/*
 * Checks the data derived from catalogue and authority rows: search terms, reverse thesaurus rows,
 * authority headings and the values CAT takes from authorities. Plain functions run against tables
 * of cases. The DerivedData tests insert source rows through the fixture's helpers, call the
 * procedure under test and compare what the tables then hold, flattened to text, with an expected
 * list. Their engine arrives as the test parameter, while the query plan test stands apart because
 * it reads SQLite's own plan output.
 */
#include "platform/db/procedures.h"
#include "platform/db/sql.h"
#include "shared/derived_data.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using folivar::test::TestDatabase;

TEST(IndexTerms, FollowTheWordListsInTheirOwnCase)
{
    // Words are looked up as parts of these strings and before upper-casing. So THE is dropped but
    // The is kept and becomes THE, and IT is lost because WITH contains it.
    const QVariant articles(QStringLiteral("THE A AN"));
    const QVariant common(QStringLiteral("AND OR OF WITH"));
    const struct {
        const char* value;
        QStringList terms;
    } cases[] = {
        {"The Silent River", {QStringLiteral("THE"), QStringLiteral("SILENT"), QStringLiteral("RIVER")}},  // The is not THE
        {"THE SILENT RIVER", {QStringLiteral("SILENT"), QStringLiteral("RIVER")}},
        {"O'Brien & Co.", {QStringLiteral("BRIEN"), QStringLiteral("CO.")}},
        {"IT works", {QStringLiteral("WORKS")}},  // IT is part of WITH
        {"river River RIVER", {QStringLiteral("RIVER")}},
        {"café au lait", {QStringLiteral("CAFÉ"), QStringLiteral("AU"), QStringLiteral("LAIT")}},
        {"x y z", {}},
        {"598.2/09", {QStringLiteral("598.2/09")}},
        {"---", {}},
    };
    // The cases also fix the splitting: an apostrophe separates words, while a full stop or slash
    // inside a term stays. Single characters are dropped, as x y z shows, and words that differ
    // only in case give one term.
    for (const auto& c : cases)
        EXPECT_EQ(IndexTerms(QString::fromUtf8(c.value), articles, common), c.terms) << c.value;
    // Null word lists filter nothing, and the words are still split and upper-cased.
    EXPECT_EQ(IndexTerms(QStringLiteral("The cat"), QVariant(), QVariant()), (QStringList{QStringLiteral("THE"), QStringLiteral("CAT")}));
}

TEST(ReciprocalTermType, PairsTheRelations)
{
    // Each pair is listed in both directions, RT is its own counterpart, and an unknown code gives
    // an empty string.
    const char* pairs[][2] = {{"BT", "NT"}, {"NT", "BT"}, {"US", "UF"}, {"UF", "US"}, {"FT", "LT"}, {"LT", "FT"}, {"RT", "RT"}, {"XX", ""}};
    for (const auto& p : pairs)
        EXPECT_EQ(ReciprocalTermType(QString::fromLatin1(p[0])), QString::fromLatin1(p[1])) << p[0];
}

// GoogleTest builds a new fixture object for each test, so rows inserted by one test do not come
// from another. The helpers write source rows directly with SQL, without going through the
// functions under test.
class DerivedData : public ::testing::TestWithParam<db::Engine> {
protected:
    TestDatabase fixture{GetParam()};
    // Must stay below fixture: members are initialised in order of declaration, and this reference
    // is taken from it.
    const db::Database& db = fixture.db();

    // Adds one subfield to record 00000001, the record the tests rebuild or refresh. The default
    // key is a single blank, which stands for a value without an authority.
    void cat(const QString& tag, const QString& item, const QString& seg, const QVariant& value, const QString& key = QStringLiteral(" "))
    {
        db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue, KeyValue) VALUES ('00000001', ?, ?, ?, '0', ?, ?)"),
                    {tag, item, seg, value, key});
    }
    // The heading starts as 'old', so a test can tell a recomputed heading from one left alone.
    // Subfields are inserted in the order given, which lets a test put b before a.
    void authority(const QString& type, const QString& arn, const QList<QPair<QString, QVariant>>& subfields)
    {
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES (?, ?, 'old')"), {type, arn});
        for (const auto& [item, value] : subfields)
            db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES (?, ?, ?, '0', ?)"),
                        {type, arn, item, value});
    }
    // Turns each row into one string, so that 200 and RIVER become 200|RIVER and a whole result
    // compares as a list. A null field reads as an empty string here, so the two cannot be told
    // apart. Queries with several rows need an ORDER BY to give a fixed order.
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QStringList result;
        for (const QSqlRecord& r : db::rows(db, sql, values)) {
            QStringList fields;
            for (int i = 0; i < r.count(); ++i)
                fields.append(r.value(i).toString());
            result.append(fields.join(u'|'));
        }
        return result;
    }
};

TEST(EmptyValues, AreDroppedThroughTheRecordsKeyWhateverTheStatisticsSay)
{
    // A catalogue where many rows hold an empty value and whose statistics
    // call the values' index selective: a plan through that index visits
    // every empty value of the catalogue for each record dropped.
    TestDatabase fixture(db::Engine::SQLite);
    const db::Database& db = fixture.db();
    {
        // One transaction and one prepared statement serve all 4000 inserts, which spares a commit
        // for each row.
        db::Transaction tx(db);
        db::Statement insert(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES (?, ?, 'a', '0', '0', ?)"));
        for (int record = 0; record < 2000; ++record) {
            // Pads the number to eight digits, so 7 becomes 00000007, the record dropped from
            // below.
            const QString brn = QStringLiteral("%1").arg(record, 8, 10, QLatin1Char('0'));
            insert.run({brn, QStringLiteral("200"), QStringLiteral("Title %1").arg(record)});
            insert.run({brn, QStringLiteral("945"), QStringLiteral("")});
        }
        tx.commit();
    }
    // Has to follow the inserts, as it measures the rows present. With 2000 different titles and
    // one empty value in 4000 rows, the average is about two rows per value, which makes the index
    // look selective.
    db::execute(db, QStringLiteral("ANALYZE"));
    QStringList plan;
    // The fourth column of EXPLAIN QUERY PLAN holds the readable description of a step, including
    // the name of an index it uses.
    for (const QSqlRecord& step : db::rows(db, QStringLiteral("EXPLAIN QUERY PLAN ") + dropEmptyValuesSql(), {QStringLiteral("00000007")}))
        plan.append(step.value(3).toString());
    EXPECT_FALSE(plan.join(u' ').contains(QStringLiteral("CAT_CATValue"))) << plan.join(u' ').toStdString();
    db::execute(db, dropEmptyValuesSql(), {QStringLiteral("00000007")});
    // One of the 2000 empty values is gone, and record 00000007 keeps only its title row.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE CATValue = ''")).toInt(), 1999);
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = '00000007'")).toInt(), 1);
}

TEST_P(DerivedData, TheIndexHoldsEachLookedUpWordOncePerTag)
{
    // No value of the record contains this term, so the rebuild has to remove it.
    db::execute(db, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES ('00000001', '200', 'STALE')"));
    cat(QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("The Silent River"));
    cat(QStringLiteral("200"), QStringLiteral("e"), QStringLiteral("0"), QStringLiteral("a river story"));
    cat(QStringLiteral("215"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("320 pages"));  // not looked up
    // A typed null instead of an empty string: it must add no term and must not stop the rebuild.
    cat(QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("0"), QVariant(QMetaType::fromType<QString>()));
    cat(QStringLiteral("606"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Rivers -- Fiction"));
    RebuildSearchIndex(db, QStringLiteral("00000001"));
    // River occurs in subfields a and e of tag 200 but is listed once, since terms are unique per
    // tag and not per subfield. The lone letter a and the dashes give no term.
    EXPECT_EQ(column(QStringLiteral("SELECT MARC, Term FROM SEARCHINDEX ORDER BY MARC, Term")),
              (QStringList{QStringLiteral("200|RIVER"), QStringLiteral("200|SILENT"), QStringLiteral("200|STORY"),
                           QStringLiteral("200|THE"), QStringLiteral("606|FICTION"), QStringLiteral("606|RIVERS")}));
}

TEST_P(DerivedData, ARebuildAfterAnEditLeavesTheRowsAFreshIndexWouldHave)
{
    cat(QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Silent River"));
    cat(QStringLiteral("606"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Lakes"));
    RebuildSearchIndex(db, QStringLiteral("00000001"));
    // The two edits make the rebuild handle three kinds of row: SILENT stays under 200, RIVER
    // moves from 200 to 606, and LAKES disappears.
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'Silent Lake' WHERE MARC = '200'"));
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = 'River' WHERE MARC = '606'"));
    RebuildSearchIndex(db, QStringLiteral("00000001"));
    EXPECT_EQ(column(QStringLiteral("SELECT MARC, Term FROM SEARCHINDEX ORDER BY MARC, Term")),
              (QStringList{QStringLiteral("200|LAKE"), QStringLiteral("200|SILENT"), QStringLiteral("606|RIVER")}));
    // The term list must follow as well. LAKES is gone once no row uses it, and LAKE counts as a
    // term of its own.
    EXPECT_EQ(column(QStringLiteral("SELECT Term FROM SEARCHTERMS ORDER BY Term")),
              (QStringList{QStringLiteral("LAKE"), QStringLiteral("RIVER"), QStringLiteral("SILENT")}));
}

TEST_P(DerivedData, ReverseThesaurusRowsFollowTheAuthoritysOwn)
{
    const QString t = QStringLiteral("00000010");
    for (const auto& [term, arn2] : {QPair{QStringLiteral("BT"), QStringLiteral("00000011")}, QPair{QStringLiteral("RT"), QStringLiteral("00000012")},
                                     QPair{QStringLiteral("UF"), QStringLiteral("00000014")}})
        db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('SUBJ', ?, ?, ?)"), {t, term, arn2});
    // A stale reverse row and a reverse row that exists already.
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('SUBJ', '00000013', 'US', ?)"), {t});
    db::execute(db, QStringLiteral("INSERT INTO THESAURUS (ARNType, ARN, TermType, ARN2) VALUES ('SUBJ', '00000012', 'RT', ?)"), {t});
    // From the rows of 00000010, BT to 11 gives 11 NT, and UF to 14 gives 14 US. The RT row of 12
    // is already there and must not be doubled. The US row of 13 has no UF row to match it, so it
    // goes.
    MakeReciprocalTerms(db, QStringLiteral("SUBJ"), t);
    // Filtering on ARN2 shows just the rows pointing back at the authority and leaves out its own.
    EXPECT_EQ(column(QStringLiteral("SELECT ARN, TermType FROM THESAURUS WHERE ARN2 = ? ORDER BY ARN"), {t}),
              (QStringList{QStringLiteral("00000011|NT"), QStringLiteral("00000012|RT"), QStringLiteral("00000014|US")}));
}

TEST_P(DerivedData, AHeadingJoinsTheSubfields)
{
    // Subfield b goes in first, yet the heading reads a before b, so the order comes from the
    // subfield codes and not from insertion.
    authority(QStringLiteral("PERS"), QStringLiteral("00000001"), {{QStringLiteral("b"), QStringLiteral("Thandi")}, {QStringLiteral("a"), QStringLiteral("Mokoena")}});
    authority(QStringLiteral("PERS"), QStringLiteral("00000002"), {});
    // A null subfield still takes its place in the heading, which therefore ends in a comma and a
    // blank. The authority without subfields above gets {} instead.
    authority(QStringLiteral("PERS"), QStringLiteral("00000003"), {{QStringLiteral("a"), QStringLiteral("Nkosi")}, {QStringLiteral("b"), QVariant(QMetaType::fromType<QString>())}});
    // The rows hold PERS while the call passes pers, so the type has to match whatever its case.
    for (const char* arn : {"00000001", "00000002", "00000003"})
        EXPECT_TRUE(UpdateARNValue(db, QStringLiteral("pers"), QString::fromLatin1(arn)));
    EXPECT_EQ(column(QStringLiteral("SELECT ARNValue FROM AUTHORITIES ORDER BY ARN")),
              (QStringList{QStringLiteral("Mokoena, Thandi"), QStringLiteral("{}"), QStringLiteral("Nkosi, ")}));
}

TEST_P(DerivedData, LinkedValuesFollowTheirAuthorities)
{
    authority(QStringLiteral("PERS"), QStringLiteral("00000005"), {{QStringLiteral("a"), QStringLiteral("Mokoena")}});
    // The authority spells the name Mokoena, so this value must be replaced while its key stays.
    cat(QStringLiteral("700"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Mokena"), QStringLiteral("00000005"));
    cat(QStringLiteral("700"), QStringLiteral("b"), QStringLiteral("0"), QStringLiteral("Thandi"), QStringLiteral("00000005"));  // authority lost b
    cat(QStringLiteral("999"), QStringLiteral("z"), QStringLiteral("0"), QStringLiteral("local"), QStringLiteral("00000005"));    // no code row
    // A key of blanks is no link, so both the title and the two blanks must come through
    // unchanged.
    cat(QStringLiteral("200"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("Title"), QStringLiteral("  "));
    RefreshCATKeyValues(db, QStringLiteral("00000001"));
    // For 700 b the authority has nothing to offer: the value Thandi stays but its key is emptied,
    // which ends the link. Tag 999 keeps both value and key.
    EXPECT_EQ(column(QStringLiteral("SELECT MARC, Item, CATValue, KeyValue FROM CAT ORDER BY MARC, Item")),
              (QStringList{QStringLiteral("200|a|Title|  "), QStringLiteral("700|a|Mokoena|00000005"), QStringLiteral("700|b|Thandi|"),
                           QStringLiteral("999|z|local|00000005")}));
}

// Makes every change to AUTHORITIES fail in the database.
void refuseAuthorityUpdates(const TestDatabase& fixture)
{
    // The trigger fires on UPDATE alone, so inserts still work and the failure comes when the new
    // heading is written. SQLite takes the error inside the trigger body, while PostgreSQL needs a
    // function, created before the trigger that names it.
    if (fixture.engine() == db::Engine::SQLite) {
        db::execute(fixture.db(), QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON AUTHORITIES "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
        return;
    }
    db::execute(fixture.db(), QStringLiteral("CREATE OR REPLACE FUNCTION refuse_update() RETURNS trigger "
                                             "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'refused by test'; END $$"));
    db::execute(fixture.db(), QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON AUTHORITIES FOR EACH ROW "
                                             "EXECUTE FUNCTION refuse_update()"));
}

TEST_P(DerivedData, AFailedHeadingLeavesTheCallersTransactionUsable)
{
    authority(QStringLiteral("PERS"), QStringLiteral("00000001"), {{QStringLiteral("a"), QStringLiteral("Mokoena")}});
    refuseAuthorityUpdates(fixture);
    db::ProcedureCallLog calls;
    {
        db::Transaction tx(db);
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PERS', '00000001', 'b', '0', 'Thandi')"));
        // A PostgreSQL error blocks every later statement of the transaction until it is rolled
        // back, at least to a savepoint. The insert that follows therefore works only if the
        // failed call has undone its own part and nothing more. SQLite's ABORT undoes just the
        // failing statement.
        EXPECT_FALSE(UpdateARNValue(db, QStringLiteral("PERS"), QStringLiteral("00000001")));
        // The caller's work before and after the failure stands.
        db::execute(db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES ('PERS', '00000001', 'c', '0', '1970-')"));
        tx.commit();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Item FROM AUTHORITYMARC ORDER BY Item")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The refused update leaves the heading at its starting value, although the subfields on both
    // sides of it were committed.
    EXPECT_EQ(column(QStringLiteral("SELECT ARNValue FROM AUTHORITIES")), QStringList{QStringLiteral("old")});
    // The heading is computed by a stored procedure on PostgreSQL and without one on SQLite. This
    // check comes before the second call below, which could add another name to the log.
    EXPECT_EQ(calls.names(), GetParam() == db::Engine::PostgreSQL ? QStringList{QStringLiteral("updatearn")} : QStringList{});
    // Without a transaction of the caller's the failure leaves none open.
    EXPECT_FALSE(UpdateARNValue(db, QStringLiteral("PERS"), QStringLiteral("00000001")));
    EXPECT_EQ(db.transactionDepth(), 0);
    // Shows that the connection still accepts work after the second failure: of the three
    // subfields a, b and c, two remain.
    db::execute(db, QStringLiteral("DELETE FROM AUTHORITYMARC WHERE Item = 'c'"));
    EXPECT_EQ(column(QStringLiteral("SELECT count(*) FROM AUTHORITYMARC")), QStringList{QStringLiteral("2")});
}

// TEST_P bodies run only for a suite instantiated with parameters, here the engines that
// GetParam() returns.
FOLIVAR_BOTH_ENGINES(DerivedData);

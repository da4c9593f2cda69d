// The same library in both modes must give the same hits and the same
// details: the programs' own queries on SQLite against the server's search
// procedures and queries on PostgreSQL, over the demo collection, and the
// order of thousands of hits over a generated catalogue.
#include "fixed_width_measure.h"
#include "search_fixture.h"

#include "search/engine/node_expansion.h"
#include "search/engine/search_fields.h"
#include "search/engine/search_run.h"

#include "common/catalogue_generator.h"
#include "newlibrary/demo_library.h"
#include "platform/db/sql.h"
#include "shared/catalogue_upkeep.h"
#include "shared/text_helpers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace folivar;
using namespace folivar::search;
using folivar::test::TestDatabase;

namespace {

void prepare(const db::Database& db)
{
    addDemoLibrary(db, DemoSize{}, QDate(2026, 12, 17));
    RefreshAllDerivedData(db);
}

QStringList rowsOf(const db::Database& db, const SearchParameters& request)
{
    SearchRun run = RunSearch(db, db, request);
    QStringList lines;
    for (; !run.hits.atEnd(); run.hits.next()) {
        const QSqlRecord row = run.hits.current();
        QStringList values;
        for (const char* column : {"BRN", "ISBD", "ISBDPrefix", "HyperLink", "PubType", "Shelf", "Locn", "Collection", "ARNType",
                                   "ARN", "ARNValue", "XRef"}) {
            const int at = row.indexOf(QString::fromLatin1(column));
            if (at >= 0)
                values << (row.isNull(at) ? QStringLiteral("<null>") : row.value(at).toString());
        }
        lines << values.join(u'|');
    }
    return lines;
}

// Every node below `node`, as key and text, depth first.
void describe(const ResultNode* node, QStringList& lines)
{
    for (const ResultNode* child : node->children) {
        QString text = child->text;
        if (child->parent && child->parent->key.startsWith(u'R'))
            text = text.section(QStringLiteral(" ("), 0, 0);  // the server adds the related number
        lines << child->key + u'|' + text + u'|' + QString::number(child->image);
        describe(child, lines);
    }
}

QStringList expansionOf(const db::Database& db, const QString& key)
{
    test::FixedWidthMeasure surface;
    const PublicationIcons icons(db);
    ExpansionContext context;
    context.db = db;
    context.server = db;
    context.serverMode = db.engine() == db::Engine::PostgreSQL;
    context.showNotes = true;
    context.surface = &surface;
    context.icons = &icons;
    ResultTree tree;
    ResultNode* node = tree.add(nullptr, key, key, 3, 3);
    ExpandNode(tree, node, context);
    QStringList lines;
    describe(node, lines);
    return lines;
}

void expectSame(const QStringList& inFile, const QStringList& onServer, const std::string& what)
{
    EXPECT_EQ(inFile.size(), onServer.size()) << what;
    for (qsizetype i = 0; i < std::min(inFile.size(), onServer.size()); ++i)
        if (inFile[i] != onServer[i]) {
            ADD_FAILURE() << what << " row " << i << "\n  file:   " << inFile[i].toStdString() << "\n  server: "
                          << onServer[i].toStdString();
            return;
        }
}

TEST(SearchParity, FileAndPostgresSearchesFindTheSameRows)
{
    TestDatabase file(db::Engine::SQLite);
    TestDatabase server(db::Engine::PostgreSQL);
    prepare(file.db());
    prepare(server.db());

    const struct {
        const char* text;
        qint16 field, binary, match;
        const char* location;
        const char* pubType;
        bool someHits;
    } requests[] = {
        {"river", 0, 0, 0, "", "", true},
        {"RIVER garden", 0, 0, 0, "", "", true},
        {"the silent", 0, 1, 0, "", "", true},
        {"histo", 0, 0, 1, "", "", true},
        {"rde", 0, 0, 2, "", "", true},
        {"ou", 0, 0, 2, "", "", true},
        {"histo salt", 0, 1, 1, "", "", true},
        {"history", 1, 0, 0, "", "", true},
        {"birds", 5, 0, 0, "", "", true},
        {"smith", 6, 0, 0, "", "", true},
        {"penguin", 1, 0, 0, "", "", true},
        {"a", 0, 0, 2, "", "", false},
        {"river", 0, 0, 1, "BRANCH", "", true},
        {"the", 0, 0, 0, "MAIN", "01", true},
        {"o'neill", 0, 0, 0, "", "", true},
        {"müller", 0, 0, 0, "", "", true},
        {"978", 17, 0, 1, "", "", true},
        {"97801", 17, 0, 2, "", "", true},
        {"823.914", 18, 0, 0, "", "", true},
        {"82", 18, 0, 1, "", "02", true},
        {"smith", 9, 0, 2, "", "", true},
        {"john smith", 10, 1, 2, "", "", true},
        {"history natural", 11, 0, 2, "", "", true},
        {"ST", 11, 1, 2, "", "", true},
        {"penguin", 16, 0, 2, "", "", true},
    };
    for (const auto& r : requests) {
        const SearchParameters request{QString::fromUtf8(r.text), r.field, r.binary, r.match, QString::fromLatin1(r.location),
                                       QString::fromLatin1(r.pubType)};
        const QStringList inFile = rowsOf(file.db(), request);
        const QStringList onServer = rowsOf(server.db(), request);
        const std::string what = std::string("\"") + r.text + "\" field " + std::to_string(r.field);
        EXPECT_EQ(!inFile.isEmpty(), r.someHits) << what;
        expectSame(inFile, onServer, what);
    }

    // The details of the records and authorities the searches lead to.
    QStringList keys;
    for (const QString& line : rowsOf(file.db(), SearchParameters{QStringLiteral("the"), 0, 0, 0, {}, {}}).mid(0, 25))
        keys << QStringLiteral("B") + line.section(u'|', 0, 0);
    for (const QString& line : rowsOf(file.db(), SearchParameters{QStringLiteral("er"), 9, 0, 2, {}, {}}))
        keys << QStringLiteral("A") + line.section(u'|', 8, 8) + line.section(u'|', 9, 9);
    for (const QString& line : rowsOf(file.db(), SearchParameters{QStringLiteral("an"), 9, 0, 2, {}, {}}))
        keys << QStringLiteral("A") + line.section(u'|', 8, 8) + line.section(u'|', 9, 9);
    EXPECT_GT(keys.size(), 40);
    for (const QString& key : keys)
        expectSame(expansionOf(file.db(), key), expansionOf(server.db(), key), key.toStdString());
}

// Every authority field with every match kind: a subfield value taken
// whole, its start and a piece of its middle, and a word many headings hold.
TEST(SearchParity, AuthoritySearchesMatchAlikeForEveryFieldAndMatchKind)
{
    TestDatabase file(db::Engine::SQLite);
    TestDatabase server(db::Engine::PostgreSQL);
    // The demo holds no titles, corporate bodies or keywords as authorities.
    for (const db::Database* db : {&file.db(), &server.db()}) {
        prepare(*db);
        db::execute(*db, QStringLiteral("INSERT INTO AUTHORITIES (ARNType, ARN, ARNValue) VALUES ('TITL', '90000001', "
                                        "'Natural history of Selborne'), ('CORP', '90000002', 'History Society, Cape'), "
                                        "('KEYW', '90000003', 'Local history')"));
        db::execute(*db, QStringLiteral("INSERT INTO AUTHORITYMARC (ARNType, ARN, Item, ItemLevel, ARNValue) VALUES "
                                        "('TITL', '90000001', 'a', '1', 'Natural history of Selborne'), "
                                        "('CORP', '90000002', 'a', '1', 'History Society'), ('CORP', '90000002', 'b', '1', 'Cape'), "
                                        "('KEYW', '90000003', 'a', '1', 'Local history')"));
    }

    for (qint16 field = 9; field <= 16; ++field) {
        const QString type = authorityType(field);
        const QString value =
            db::scalar(file.db(), QStringLiteral("SELECT min(ARNValue) FROM AUTHORITYMARC WHERE ARNType LIKE ? AND length(ARNValue) > 5"),
                       {type.isEmpty() ? QStringLiteral("%") : type})
                .toString();
        ASSERT_FALSE(value.isEmpty()) << "field " << field;
        const struct {
            QString text;
            qint16 match;
            bool someHits;
        } requests[] = {
            {value, 0, true},
            {value.toUpper(), 0, true},
            {value.left(4), 0, false},
            {value.left(4).toLower(), 1, true},
            {value.mid(2, 3), 1, false},
            {value.mid(2, 3), 2, true},
            {QStringLiteral("history"), 0, field == 9},
            {QStringLiteral("history"), 1, field == 9},
            {QStringLiteral("history"), 2, field <= 14 && field != 10},
        };
        for (const auto& r : requests) {
            for (qint16 binary : {0, 1}) {
                const SearchParameters request{r.text, field, binary, r.match, {}, {}};
                const QStringList inFile = rowsOf(file.db(), request);
                const std::string what =
                    QStringLiteral("\"%1\" field %2 match %3 binary %4").arg(r.text).arg(field).arg(r.match).arg(binary).toStdString();
                if (r.someHits) {
                    EXPECT_FALSE(inFile.isEmpty()) << what;
                }
                expectSame(inFile, rowsOf(server.db(), request), what);
            }
        }
    }
}

// A generated catalogue of a few thousand titles, with descriptions that
// differ only in letter case, a missing one and some beyond a-z: searches of
// thousands of hits list every record in the same order in both modes, with
// the copy columns of every page, not only of the first.
void prepareGenerated(const db::Database& db)
{
    bench::CatalogueOptions options;
    options.titles = 2500;
    bench::GenerateCatalogue(db, options);
    const QString first = db::scalar(db, QStringLiteral("SELECT ISBD FROM PUBS WHERE BRN = '00000001'")).toString();
    const struct {
        const char* brn;
        QVariant isbd;
    } changes[] = {
        {"00000002", first.toLower()},  {"00000003", first.toUpper()}, {"00000004", first},
        {"00000005", NullText()},       {"00000006", QStringLiteral("Ärger im Haus")},
        {"00000007", QStringLiteral("arger im Haus")}, {"00000008", QStringLiteral("_Zebra [sic]")},
        {"00000009", QStringLiteral("zebra")},
    };
    for (const auto& change : changes)
        db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = ? WHERE BRN = ?"), {change.isbd, QString::fromLatin1(change.brn)});
    // 150 hits of words starting "BA" whose descriptions share their first
    // 16 characters and differ after them, in letter case as well: the first
    // page of that search ends among them.
    const auto hits = db::rows(db, QStringLiteral("SELECT DISTINCT BRN FROM SEARCHINDEX WHERE Term >= 'BA' AND Term < 'BB' ORDER BY BRN"));
    for (int i = 0; i < 150; ++i)
        db::execute(db, QStringLiteral("UPDATE PUBS SET ISBD = ? WHERE BRN = ?"),
                    {QStringLiteral("Aardvark studies%1 %2").arg(i % 2 ? QStringLiteral("X") : QStringLiteral("x")).arg(149 - i % 75),
                     hits.at(std::size_t(i) + 1).value(0)});
    // A hit whose record is deleted alone (the file keeps its index rows,
    // the server drops them with it), and index rows of a number that never
    // had a record.
    db::execute(db, QStringLiteral("DELETE FROM PUBS WHERE BRN = ?"), {hits.front().value(0)});
    // A hit renumbered in PUBS alone: its index rows name a number without a record.
    db::execute(db, QStringLiteral("UPDATE PUBS SET BRN = '09999998' WHERE BRN = ?"), {hits.at(151).value(0)});
    db::execute(db, QStringLiteral("INSERT INTO SEARCHINDEX (BRN, MARC, Term) VALUES ('09999999', '200', 'BAOBAB')"));
}

TEST(SearchParity, ThousandsOfHitsComeInTheSameOrder)
{
    TestDatabase file(db::Engine::SQLite);
    TestDatabase server(db::Engine::PostgreSQL);
    prepareGenerated(file.db());
    prepareGenerated(server.db());

    QStringList commonWords;
    for (int i = 0; i < 6; ++i)
        commonWords << bench::Vocabulary::commonWord(i);
    const struct {
        QString text;
        qint16 binary, match;
        const char* location;
        const char* pubType;
    } requests[] = {
        {commonWords.join(u' '), 0, 0, "", ""},
        {QStringLiteral("BA KE MO"), 0, 1, "", ""},
        {QStringLiteral("KA ME"), 0, 1, "BRANCH", ""},
        {QStringLiteral("PA PE PI PO PU"), 0, 1, "", "02"},
        {QStringLiteral("AR"), 0, 2, "main", ""},
        {QStringLiteral("BA"), 0, 1, "", ""},
        {QStringLiteral("AR"), 0, 2, "", ""},
    };
    for (const auto& r : requests) {
        const SearchParameters request{r.text, 0, r.binary, r.match, QString::fromLatin1(r.location), QString::fromLatin1(r.pubType)};
        const QStringList inFile = rowsOf(file.db(), request);
        EXPECT_GT(inFile.size(), SearchHits::kPageSize) << r.text.toStdString();
        expectSame(inFile, rowsOf(server.db(), request), r.text.toStdString());
    }
}

} // namespace

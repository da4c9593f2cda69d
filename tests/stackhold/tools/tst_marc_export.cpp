/*
 * Checks the export of catalogue records to a MARC 21 exchange file, first in memory and then from
 * a database. exchangeRecord turns the rows and copies of a CatalogueRecord into fields through a
 * code table, and dump flattens them into lines to compare. The MarcExport fixture fills PUBS, CAT
 * and STOCK, calls runMarcExport for a range of record numbers and reads the file it wrote. Two
 * tests then import that file, to compare the tags and codes that return with those sent.
 */
#include "exchange_fixture.h"

#include "newlibrary/demo_library.h"
#include "stackhold/tools/export_brn.h"
#include "stackhold/tools/export_run.h"
#include "stackhold/tools/iso2709/iso2709_writer.h"
#include "platform/db/system_path.h"

#include <gtest/gtest.h>

#include <QDir>

#include <map>

using namespace folivar;
using namespace folivar::tools;

namespace {

// A small code table with the re-coded rows of the MARC 21 mapping.
MarcCodeMap fixtureCodes()
{
    using test::codeRow;
    // Each row gives a source tag and code, then the exchange tag and code. 200 h and 204 a both
    // lead to 245 h, the clash behind the 204 cases. 300 and 301 have an empty and a Null target,
    // which must both count as no mapping.
    return MarcCodeMap({
        codeRow("200", "a", "245", "a"), codeRow("200", "f", "245", "c"), codeRow("200", "h", "245", "h"),
        codeRow("204", "a", "245", "h"), codeRow("210", "a", "260", "a"), codeRow("225", "a", "490", "a"),
        codeRow("300", "a", "", ""),     codeRow("301", "a", QString(), QString()),
        codeRow("595", "a", "590", "a"), codeRow("600", "a", "650", "a"), codeRow("606", "a", "650", "a"),
        codeRow("676", "b", "090", "a"), codeRow("700", "a", "100", "a"), codeRow("702", "a", "700", "a"),
        codeRow("710", "a", "110", "a"), codeRow("101", "a", "041", "a"),
    });
}

// A record as "tag|indicators|$code value…" lines.
QStringList dump(const iso2709::Record& record)
{
    QStringList lines;
    for (const iso2709::Field& field : record) {
        QString line = field.tag + QLatin1Char('|') + field.indicators + QLatin1Char('|');
        // A subfield without a value still shows its bare code, so it differs from a subfield that
        // was left out.
        for (const iso2709::Subfield& sub : field.subfields)
            line += QLatin1Char('$') + sub.code + sub.value;
        lines.append(line);
    }
    return lines;
}

// The value comes before the level here, unlike in CatalogueRow, so that calls can leave the level
// at 0. seg is the occurrence: rows of one tag with the same seg go into one field.
CatalogueRow row(const char* marc, const char* item, const char* seg, const QVariant& value, const char* level = "0")
{
    return {QString::fromLatin1(marc), QString::fromLatin1(item), QString::fromLatin1(seg), QString::fromLatin1(level), value};
}

} // namespace

TEST(ExchangeRecord, FollowsTheCodeTableTheOccurrencesAndTheIndicators)
{
    const QVariant none;
    // A 204 joins the 200 of its own occurrence as $h. If that 200 already has an h, the 204
    // becomes a separate 245 with blank indicators; if its occurrence has no 200, it becomes a 245
    // with title indicators.
    const struct {
        const char* name;
        // Rows need not come sorted: level 2 is given before level 1 and must come out after it.
        // Occurrences compare as text, which puts 10 before 2.
        QList<CatalogueRow> rows;
        // The prefix counts only when the record has a 200 f. The second indicator is then its
        // length plus one: "The" gives 4, "A" gives 2 and eight letters give 9. Nine letters would
        // need 10, which is no single digit, so the indicator falls back to 0.
        QVariant prefix;
        // An unmapped row becomes $a with its source tag, code and value, as in 210z:Foo. The last
        // row of a group decides the field's tag: 210 a then z ends unmapped and turns the whole
        // field into a 500, while 606 9 then a ends mapped and stays a 650.
        QStringList fields;
    } cases[] = {
        {"204 joins the title as h", {row("200", "a", "0", "Birds"), row("204", "a", "0", "print")}, none,
         {"245|00|$aBirds$hprint"}},
        {"204 keeps its tag beside a 200 h",
         {row("200", "a", "0", "Birds"), row("200", "h", "0", "pt 1"), row("204", "a", "0", "print")}, none,
         {"245|00|$aBirds$hpt 1", "245|  |$hprint"}},
        {"204 alone in its occurrence makes a title field", {row("200", "a", "0", "Birds"), row("204", "a", "1", "map")}, none,
         {"245|00|$aBirds", "245|00|$hmap"}},
        {"occurrence 10 before 2", {row("700", "a", "2", "Two"), row("700", "a", "10", "Ten")}, none,
         {"100|1 |$aTen", "100|1 |$aTwo"}},
        {"a group ending unmapped is a 500", {row("210", "a", "0", "Paris"), row("210", "z", "0", "Foo")}, none,
         {"500|  |$aParis$a210z:Foo"}},
        {"a group ending mapped keeps its tag", {row("606", "9", "0", "x"), row("606", "a", "0", "Birds")}, none,
         {"650|00|$a6069:x$aBirds"}},
        {"a code note", {row("999", "b", "0", "XYZ")}, none, {"500|  |$a999b:XYZ"}},
        {"an empty or Null mapping is none", {row("300", "a", "0", "n1"), row("301", "a", "0", "n2")}, none,
         {"500|  |$a300a:n1", "500|  |$a301a:n2"}},
        {"a Null value", {row("700", "a", "0", QVariant())}, none, {"100|1 |$a"}},
        {"items by code, then level", {row("200", "a", "0", "two", "2"), row("200", "a", "0", "one", "1")}, none,
         {"245|00|$aone$atwo"}},
        // The indicators, by UNIMARC tag.
        {"200 without f, prefix ignored", {row("200", "a", "0", "T")}, QStringLiteral("The"), {"245|00|$aT"}},
        {"200 with f, no prefix", {row("200", "a", "0", "T"), row("200", "f", "1", "S")}, none, {"245|10|$aT", "245|10|$cS"}},
        {"200 with f, three-letter prefix", {row("200", "f", "0", "S")}, QStringLiteral("The"), {"245|14|$cS"}},
        {"200 with f, one-letter prefix", {row("200", "f", "0", "S")}, QStringLiteral("A"), {"245|12|$cS"}},
        {"200 with f, eight-letter prefix", {row("200", "f", "0", "S")}, QStringLiteral("Abcdefgh"), {"245|19|$cS"}},
        {"200 with f, nine-letter prefix", {row("200", "f", "0", "S")}, QStringLiteral("Abcdefghi"), {"245|10|$cS"}},
        {"225", {row("225", "a", "0", "s")}, none, {"490| 0|$as"}},
        {"595", {row("595", "a", "0", "s")}, none, {"590|1 |$as"}},
        {"600 and 606", {row("600", "a", "0", "p"), row("606", "a", "0", "s")}, none, {"650|00|$ap", "650|00|$as"}},
        {"700 and 702", {row("700", "a", "0", "p"), row("702", "a", "0", "q")}, none, {"100|1 |$ap", "700|1 |$aq"}},
        {"710", {row("710", "a", "0", "c")}, none, {"110|2 |$ac"}},
        {"676", {row("676", "b", "0", "598")}, none, {"090|90|$a598"}},
        {"any other", {row("101", "a", "0", "eng")}, none, {"041|  |$aeng"}},
    };
    const MarcCodeMap codes = fixtureCodes();
    for (const auto& c : cases) {
        CatalogueRecord record;
        // An f in any occurrence affects every title field of the record: with 200 f in occurrence
        // 1, the 245 made from occurrence 0 also gets the first indicator 1.
        record.rows = c.rows;
        record.isbdPrefix = c.prefix;
        EXPECT_EQ(dump(exchangeRecord(record, codes)), c.fields) << c.name;
    }
}

// A record without catalogue rows still yields its holdings: one 940 with the first copy's shelf
// mark and the publication type, then one 945 for each copy, numbered from 0 in $g.
TEST(ExchangeRecord, AddsTheCopiesAsHoldings)
{
    CatalogueRecord record;
    record.pubType = QStringLiteral("BK");
    // The second copy has nothing but its accession number, and its Null values must appear as
    // empty subfields instead of vanishing. The price of one million guards against exponent
    // notation: it has to read 1000000.
    record.copies = {{QStringLiteral("QA 1"), QStringLiteral("v.1"), QStringLiteral("B1"), 25.5, QStringLiteral("A1")},
                     {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("A2")},
                     {QStringLiteral("QA 3"), QVariant(), QStringLiteral("B3"), 1000000.0, QStringLiteral("A3")}};
    EXPECT_EQ(dump(exchangeRecord(record, fixtureCodes())),
              QStringList({"940|  |$aQA 1$lt$mBK",
                           "945|  |$aQA 1$cv.1$iB1$ltt$p25.5$s-$t0$yA1$g0",
                           "945|  |$a$c$i$ltt$p$s-$t0$yA2$g1",
                           "945|  |$aQA 3$c$iB3$ltt$p1000000$s-$t0$yA3$g2"}));
}

// Each test runs against the database, folder and message responder inherited from ExchangeTest.
// The helpers write directly to the tables, so a test states just the columns that matter to it.
class MarcExport : public test::ExchangeTest {
protected:
    // All records get the type BK and all rows the level 0. A record may have no rows at all and
    // is still exported.
    void addRecord(const QString& brn, const QList<std::tuple<QString, QString, QString, QVariant>>& rows,
                   const QVariant& prefix = QVariant())
    {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBDPrefix) VALUES (?, 'BK', ?)"), {brn, prefix});
        for (const auto& [marc, item, seg, value] : rows)
            db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES (?, ?, ?, ?, '0', ?)"),
                        {brn, marc, item, seg, value});
    }
    // The accession number also serves as the barcode, and without a price the column is set to
    // Null.
    void addCopy(const QString& brn, const QString& accNo, const QVariant& price = QVariant())
    {
        db::execute(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Shelf, Price) VALUES (?, ?, ?, 'QA 1', ?)"),
                    {accNo, brn, accNo, price});
    }
    QByteArray exportRange(const QString& first, const QString& last, tools::ExportOutcome* outcome = nullptr)
    {
        // Clearing first means that the messages checked after a call come from that run alone.
        responder.clear();
        tools::ExportHooks hooks;
        hooks.showCurrent = [](const QString&) {};
        // Answering true each time lets the run go through to its end.
        hooks.running = [] { return true; };
        const tools::ExportOutcome result = tools::runMarcExport(db, folder.path(), first, last, hooks);
        if (outcome)
            *outcome = result;
        // The path is resolved instead of joined because the file on disk may have its name in
        // another letter case.
        return test::readAll(db::resolveSystemPath(folder.path(), QStringLiteral("USMARC.TXT")));
    }
};

TEST_P(MarcExport, WritesTheRangeByBytesWithTheSeededTable)
{
    // This record comes out as 55 bytes in Windows-1252: the 200 f makes the first indicator 1,
    // and the missing prefix leaves the second at 0.
    addRecord(QStringLiteral("00000001"), {{"200", "a", "0", "Birds"}, {"200", "f", "0", "Smith"}}, QString());
    // The Greek letter puts this record, and no other, into UTF-8, marked by the a in its leader.
    // Its field takes 2 indicators, 10 bytes of $a, 7 of $h and a terminator, 20 in all, so the
    // record is 37 + 20 + 1 = 58 bytes.
    addRecord(QStringLiteral("00000002"), {{"200", "a", "0", "Caf\u00e9 \u03a9"}, {"204", "a", "0", "print"}});
    addRecord(QStringLiteral("0000000a"), {});
    addRecord(QStringLiteral("0000000B"), {});

    // An existing file in another letter case is the one replaced.
    test::writeAll(file(QStringLiteral("usmarc.txt")), "old");
    exportRange(QStringLiteral("00000001"), QStringLiteral("00000002"));
    // Percent-encoding both sides makes control bytes readable when the comparison fails. Records
    // follow each other without a separator, and one CR LF closes the file.
    EXPECT_EQ(QString::fromLatin1(test::readAll(file(QStringLiteral("usmarc.txt"))).toPercentEncoding()),
              QString::fromLatin1(QByteArray("00055nas  22000377  4500245001700000\x1e" "10\x1f" "aBirds\x1f" "cSmith\x1e\x1d"
                         "00058nas a22000377  4500245002000000\x1e" "00\x1f" "aCaf\xc3\xa9 \xce\xa9\x1f" "hprint\x1e\x1d\r\n").toPercentEncoding()));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("usmarc.txt")});
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Completed")});

    // Bounds compare by bytes, not as the case-blind columns do.
    EXPECT_EQ(exportRange(QStringLiteral("0000000A"), QStringLiteral("0000000Z")).count('\x1d'), 1);
    EXPECT_EQ(exportRange(QStringLiteral("0000000a"), QStringLiteral("0000000z")).count('\x1d'), 1);
    // A first number above the last selects nothing, and the file is still written, with its
    // closing line end alone.
    EXPECT_EQ(exportRange(QStringLiteral("00000012"), QStringLiteral("00000000")), QByteArray("\r\n"));
}

// A block read takes only its own records' rows, even where another
// record's number lies between two of its own.
TEST_P(MarcExport, ABlockReadTakesOnlyItsOwnRecords)
{
    addRecord(QStringLiteral("00000001"), {{"200", "a", "0", "One"}});
    addRecord(QStringLiteral("00000002"), {{"200", "a", "0", "Two"}});
    addRecord(QStringLiteral("00000003"), {{"200", "a", "0", "Three"}, {"700", "a", "0", "Smith"}});
    addCopy(QStringLiteral("00000002"), QStringLiteral("A2"));
    addCopy(QStringLiteral("00000003"), QStringLiteral("A3"));

    // Record 2 lies between the two numbers asked for and has both a row and a copy, so reading
    // everything from the first to the last number would show up as a third key.
    const QHash<QString, CatalogueRecord> block =
        readCatalogueRecords(db, {QStringLiteral("00000001"), QStringLiteral("00000003")});
    EXPECT_EQ(QSet<QString>(block.keyBegin(), block.keyEnd()), (QSet<QString>{QStringLiteral("00000001"), QStringLiteral("00000003")}));
    EXPECT_EQ(block.value(QStringLiteral("00000001")).rows.size(), 1);
    // A record without copies has an empty list, while its entry in the result is still there.
    EXPECT_TRUE(block.value(QStringLiteral("00000001")).copies.isEmpty());
    EXPECT_EQ(block.value(QStringLiteral("00000003")).rows.size(), 2);
    ASSERT_EQ(block.value(QStringLiteral("00000003")).copies.size(), 1);
    EXPECT_EQ(block.value(QStringLiteral("00000003")).copies.first().accNo.toString(), QStringLiteral("A3"));
}

TEST_P(MarcExport, LeavesOutAndNamesARecordTooLongForTheFile)
{
    addRecord(QStringLiteral("00000001"), {{"200", "a", "0", "Before"}});
    addRecord(QStringLiteral("00000002"), {{"200", "a", "0", "Serial"}});
    addRecord(QStringLiteral("00000003"), {{"200", "a", "0", "After"}});
    {
        // One transaction spares the 2,000 inserts a commit each.
        db::Transaction tx(db);
        // Each copy adds a 945 of about 50 bytes and a 12-byte directory entry, so the record
        // reaches some 124,000 bytes, beyond the 99,999 that its length field can state.
        for (int i = 0; i < 2000; ++i)
            addCopy(QStringLiteral("00000002"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), 25.5);
        tx.commit();
    }
    const QByteArray written = exportRange(QStringLiteral("00000001"), QStringLiteral("00000003"));
    // The run goes on past the record it cannot write, so the one after it must be in the file.
    EXPECT_EQ(written.count('\x1d'), 2);
    EXPECT_TRUE(written.contains("Before") && written.contains("After") && !written.contains("Serial"));
    EXPECT_EQ(responder.messageTexts(),
              QStringList({QStringLiteral("Records too long for the exchange file were not exported: 00000002"),
                           QStringLiteral("Completed")}));
    // The message naming the left-out record comes before the closing one and carries the warning
    // icon.
    EXPECT_EQ(responder.messages().first().icon, dialogs::Icon::Exclamation);
}

TEST_P(MarcExport, ARecordComesBackWithOnlyTheDocumentedLosses)
{
    // The one code that changes on the way is 676 b: it is sent as 090 a and returns as 676 a.
    addRecord(QStringLiteral("00000007"),
              {{"200", "a", "0", "Birds of Africa"}, {"200", "f", "0", "Jane Smith"}, {"210", "a", "0", "Paris"},
               {"210", "c", "0", "Dunod"}, {"210", "d", "0", "1999"}, {"606", "a", "0", "Birds"},
               {"676", "b", "0", "598"}, {"700", "a", "0", "Smith, Jane"}},
              QStringLiteral("The"));
    addCopy(QStringLiteral("00000007"), QStringLiteral("A1"), 25.5);
    addCopy(QStringLiteral("00000007"), QStringLiteral("A2"));
    exportRange(QStringLiteral("00000007"), QStringLiteral("00000007"));

    QStringList brns;
    EXPECT_EQ(importFile(file(QStringLiteral("USMARC.TXT")), &brns), QStringList{QStringLiteral("Finished")});
    // Stops the test here if the import made no record or several, since brns[0] is read next.
    ASSERT_EQ(brns.size(), 1);
    EXPECT_EQ(catRows(brns[0]), QStringList({"200 a 0=Birds of Africa", "200 f 0=Jane Smith", "210 a 0=Paris",
                                              "210 c 0=Dunod", "210 d 0=1999", "606 a 0=Birds", "676 a 0=598",
                                              "700 a 0=Smith, Jane"}));
}

// The demo library exported and imported into an empty library: every
// subfield comes back under the UNIMARC tag and code it left with, but for
// the documented fold of 204 into the title's 245 $h.
TEST_P(MarcExport, TheDemoLibraryComesBackUnderItsOwnTagsAndCodes)
{
    // Maps each pair of tag and code in the demo data to the pair expected after import. Demo data
    // with a new pair needs an entry here, or the test stops at the lookup below.
    const std::map<QString, QString> comesBackAs{
        {"010 a", "010 a"}, {"101 a", "101 a"}, {"200 a", "200 a"}, {"200 e", "200 e"}, {"200 f", "200 f"},
        {"204 a", "200 h"}, {"210 a", "210 a"}, {"210 c", "210 c"}, {"210 d", "210 d"}, {"215 a", "215 a"},
        {"225 a", "225 a"}, {"225 v", "225 v"}, {"300 a", "300 a"}, {"606 a", "606 a"}, {"676 a", "676 a"},
        {"700 a", "700 a"}, {"700 b", "700 b"},
    };
    // The source is a second database on the same engine; the fixture's own db stays empty until
    // the import fills it.
    test::TestDatabase demo(GetParam());
    addDemoLibrary(demo.db(), DemoSize{}, QDate(2026, 12, 17));
    tools::ExportHooks hooks;
    hooks.showCurrent = [](const QString&) {};
    hooks.running = [] { return true; };
    tools::runMarcExport(demo.db(), folder.path(), QStringLiteral("00000000"), QStringLiteral("99999999"), hooks);

    QStringList brns;
    EXPECT_EQ(importFile(db::resolveSystemPath(folder.path(), tools::ExchangeFileName), &brns),
              QStringList{QStringLiteral("Finished")});
    // The query sets no order, so the pairs are sorted to be comparable. Repeated pairs are kept,
    // which means that a lost or doubled subfield is noticed; values are not compared.
    const auto tagsAndCodes = [](const db::Database& from, const QString& brn) {
        QStringList pairs;
        for (const QSqlRecord& r : db::rows(from, QStringLiteral("SELECT MARC, Item FROM CAT WHERE BRN = ?"), {brn}))
            pairs.append(r.value(0).toString() + u' ' + r.value(1).toString());
        pairs.sort();
        return pairs;
    };
    // Sorting by number matches the order of the exported file, so that sent[i] and brns[i] are
    // the same record.
    const auto sent = db::rows(demo.db(), QStringLiteral("SELECT BRN FROM PUBS ORDER BY BRN"));
    ASSERT_EQ(size_t(brns.size()), sent.size());
    int subfields = 0;
    for (qsizetype i = 0; i < brns.size(); ++i) {
        QStringList expected;
        for (const QString& pair : tagsAndCodes(demo.db(), sent[i].value(0).toString())) {
            // Checked before at(), which would throw for a pair that is not in the map.
            ASSERT_TRUE(comesBackAs.contains(pair)) << pair.toStdString();
            expected.append(comesBackAs.at(pair));
        }
        expected.sort();
        subfields += int(expected.size());
        EXPECT_EQ(tagsAndCodes(db, brns[i]), expected) << sent[i].value(0).toString().toStdString();
    }
    // Without this floor, a demo library with few or no subfields would pass the loop having
    // proved little.
    EXPECT_GT(subfields, 3000);
}

// The TEST_P bodies above run only when instantiated, and the parameter supplied is the one
// GetParam() passes to the demo database.
FOLIVAR_BOTH_ENGINES(MarcExport);

/*
 * Feeds built and real MARC files through the import and compares what it leaves behind: the
 * record numbers shown, the messages, the PUBS and CAT rows and the number counter. Most tests
 * read the next number first, run the import through the fixture's file helpers, then check the
 * rows under the numbers that the run showed. Refused files must change nothing, while a database
 * error or a kill in mid-run must leave whole records only. The tests are parameterised, and the
 * suite is instantiated at the end of the file.
 */
#include "exchange_fixture.h"

#include "stackhold/tools/import_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <tuple>
#include <vector>

using namespace folivar;
using test::rawRecord;

namespace {

// Adds to the shared exchange fixture the two views of record numbers needed here: those stored in
// PUBS and the one the next import will give out.
class MarcImport : public test::ExchangeTest {
protected:
    // The query sets no order, so the numbers are sorted here. They are compared as text, which
    // agrees with number order because they are padded to eight digits.
    QStringList pubsBrns()
    {
        QStringList brns;
        for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT BRN FROM PUBS")))
            brns.append(r.value(0).toString());
        brns.sort();
        return brns;
    }
    // Pads the counter to eight digits, so 42 gives "00000042". It has to be called before the
    // import, which moves the counter on.
    QString firstNew() { return QStringLiteral("%1").arg(nextBrn(), 8, 10, QLatin1Char('0')); }
};

} // namespace

TEST_P(MarcImport, MapsPiecesCleansValuesAndTellsBadCodes)
{
    // The literals are broken after \x1f because a hex escape takes in every hex digit that
    // follows: "\x1fa" would be one escape, not a delimiter and the code a. The doubled delimiter
    // in 245 makes an empty piece, and the field 001 has neither indicators nor delimiters.
    const QByteArray record = rawRecord({
        {"245", "10\x1f" "aZo\xeb\x1f" "qfoo\x1f\x1f" "cJane Smith /"},
        {"260", "  \x1f" "acaf\xe9\x1f" "bDunod,\x1f" "c1999."},
        {"650", " 0\x1f" "aBirds\x1f" "xAfrica\x1f" "xNests"},
        {"100", "1 \x1f" "aSmith\xbb"},
        {"090", "  \x1f" "a598"},
        {"949", "  \x1f" "aunmapped"},
        {"001", "12345"},
    });
    const QString brn = firstNew();
    QStringList shown;
    // Codes are told in file order, each with its whole piece. In 245 the code q and the empty
    // piece have no mapping; for 001 the first character "1" is taken as the code and "12345" is
    // shown. Tag 949 is not mapped at all, so it is passed over in silence.
    EXPECT_EQ(importBytes(record, &shown),
              QStringList({"Bad MARC : 245/qfoo", "Bad MARC : 245/", "Bad MARC : 001/12345", "Finished"}));
    EXPECT_EQ(shown, QStringList{brn});
    // Cleaning removes one last character at most: "Jane Smith /" loses the slash but keeps the
    // blank before it, "Dunod," loses the comma and 0xBB goes from "Smith". The number before "="
    // is the occurrence, counted from 0 for each tag and code, so the two x subfields of 650
    // become 606 x 0 and 606 x 1.
    EXPECT_EQ(catRows(brn), QStringList({"200 a 0=Zo\u00eb", "200 f 0=Jane Smith ", "210 a 0=caf\u00e9",
                                          "210 c 0=Dunod", "210 d 0=1999", "606 a 0=Birds", "606 x 0=Africa",
                                          "606 x 1=Nests", "676 a 0=598", "700 a 0=Smith"}));
    // Nothing in the record names a publication type, so the row must carry the default kept in
    // GLOBAL.
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT PubType FROM PUBS WHERE BRN = ?"), {brn}).toString(),
              db::scalar(db, QStringLiteral("SELECT DefaultPubType FROM GLOBAL")).toString());
}

// The cleaning looks at the last character whole: a letter beyond U+FFFF
// stays whole, a symbol there goes whole, as one in the basic plane does.
TEST_P(MarcImport, CleansTheLastCharacterWholeBeyondTheBasicPlane)
{
    QByteArray record = rawRecord({
        {"245", "10\x1f" "aCJK \xf0\xa0\x80\x80\x1f" "cBold \xf0\x9d\x90\x80"},
        {"260", "  \x1f" "aShelf \xf0\x9f\x93\x9a\x1f" "bCopyright \xc2\xa9"},
    });
    // Leader position 9 has to be set before the import. Read as Windows-1252, the bytes 0x9D and
    // 0x90 inside U+1D400 stand for no character, and the file would be refused.
    record[9] = 'a';  // UTF-8
    const QString brn = firstNew();
    EXPECT_EQ(importBytes(record), QStringList{QStringLiteral("Finished")});
    EXPECT_EQ(catRows(brn), QStringList({QString::fromUtf8("200 a 0=CJK \U00020000"), QString::fromUtf8("200 f 0=Bold \U0001D400"),
                                          QStringLiteral("210 a 0=Shelf "), QStringLiteral("210 c 0=Copyright ")}));
}

TEST_P(MarcImport, ImportsEveryRecordAroundCommentLinesEndingInLineFeeds)
{
    QByteArray file;
    QStringList titles;
    for (int i = 1; i <= 6; ++i) {
        titles.append(QStringLiteral("200 a 0=Title %1").arg(i));
        // Each record is followed by a lone line feed, and the first by a comment line too, so the
        // reader has to skip both to find the next leader. A skip that went too far would lose a
        // title or shift the later ones against their numbers.
        file += rawRecord({{"245", "10\x1f" "aTitle " + QByteArray::number(i)}}) + "\n";
        if (i == 1)
            file += "% written by hand\n";
    }
    QStringList brns;
    EXPECT_EQ(importBytes(file, &brns), QStringList{QStringLiteral("Finished")});
    ASSERT_EQ(brns.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(catRows(brns[i]), QStringList{titles[i]});
}

// A MARC 21 tag and code that several rows of the shipped code table map
// comes back under the UNIMARC counterpart a cataloguer expects; within the
// tag named, a code re-coded on purpose wins; where the expected tag has no
// such code, or one row alone maps it, the code table's own row is taken.
TEST_P(MarcImport, TakesTheExpectedUnimarcCounterpartOfEachMarc21TagAndCode)
{
    // Each side is a tag and a code parted by one blank, which the loop splits at. The right side
    // is the single counterpart expected, even where the code table has several rows for the left
    // one.
    const struct {
        const char* marc21;
        const char* unimarc;
    } cases[] = {
        {"650 a", "606 a"}, {"650 x", "606 x"}, {"650 2", "606 2"}, {"100 a", "700 a"}, {"100 4", "700 4"},
        {"700 a", "701 a"}, {"700 4", "701 4"}, {"710 a", "711 a"}, {"500 a", "300 a"}, {"245 a", "200 a"},
        {"245 c", "200 f"}, {"245 h", "200 h"}, {"090 a", "676 a"}, {"260 b", "210 c"}, {"260 c", "210 d"},
        {"240 a", "500 a"}, {"246 a", "517 a"}, {"246 e", "517 e"}, {"028 a", "071 a"}, {"007 a", "120 a"},
        {"008 a", "100 a"}, {"045 a", "661 a"}, {"773 t", "463 t"}, {"780 t", "430 t"}, {"785 x", "440 x"},
        {"787 a", "488 a"},
        // The expected tag lacks the code: the table's own order.
        {"008 b", "102 b"}, {"787 v", "461 v"},
        // One row maps the tag and code.
        {"600 a", "602 a"}, {"651 a", "607 a"}, {"110 a", "710 a"}, {"041 a", "101 a"}, {"300 a", "215 a"},
        {"490 v", "225 v"},
    };
    const tools::MarcCodeMap codes(ReadMARCCodes(db));
    for (const auto& c : cases) {
        const QStringList marc21 = QString::fromLatin1(c.marc21).split(u' ');
        const auto found = codes.toUnimarc(marc21[0], marc21[1]);
        // The lookup may find nothing, so this must stop the test before found is dereferenced.
        ASSERT_TRUE(found) << c.marc21;
        EXPECT_EQ(found->tag + u' ' + found->code, QString::fromLatin1(c.unimarc)) << c.marc21;
    }

    // A code table edited so that the expected tag maps no longer.
    using test::codeRow;
    // codeRow takes the UNIMARC tag and code first, then the MARC 21 pair. Without a 606 row for
    // 650 a, the earlier of 600 and 608 is taken; 090 a follows its tag 676 to the changed code b;
    // and 651 a goes to 606 because that is its one row.
    const tools::MarcCodeMap edited({codeRow("600", "a", "650", "a"), codeRow("608", "a", "650", "a"),
                                     codeRow("676", "b", "090", "a"), codeRow("606", "a", "651", "a")});
    EXPECT_EQ(edited.toUnimarc(QStringLiteral("650"), QStringLiteral("a"))->tag, QStringLiteral("600"));
    EXPECT_EQ(edited.toUnimarc(QStringLiteral("090"), QStringLiteral("a"))->code, QStringLiteral("b"));
    EXPECT_EQ(edited.toUnimarc(QStringLiteral("651"), QStringLiteral("a"))->tag, QStringLiteral("606"));
}

TEST_P(MarcImport, GivesUpOnASubfieldAfterOccurrence101)
{
    QByteArray content = "  ";
    // Values 0 to 102 make 103 subfields of the same code, one more than can be stored.
    for (int i = 0; i < 103; ++i)
        content += "\x1f" "a" + QByteArray::number(i);
    const QString brn = firstNew();
    // Occurrences count from 0, so 0 to 101 are stored as 102 rows and the one numbered 102 is
    // given up with a single message. The record itself is kept and the run still ends with
    // "Finished".
    EXPECT_EQ(importBytes(rawRecord({{"650", content}})), QStringList({"Bad Addition", "Finished"}));
    EXPECT_EQ(db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE BRN = ?"), {brn}).toInt(), 102);
}

TEST_P(MarcImport, ImportsRealFilesWholeInFileOrder)
{
    const qint64 first = nextBrn();
    QStringList brns;
    importFile(test::marcFixture(QStringLiteral("loc-10.mrc")), &brns);
    // The size is asserted before the list is indexed. The numbers must then run from first to
    // first + 9 without a gap, in the order of the records in the file.
    ASSERT_EQ(brns.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(brns[i], QStringLiteral("%1").arg(first + i, 8, 10, QLatin1Char('0')));
    const QStringList rows = catRows(brns[0]);
    EXPECT_TRUE(rows.contains(QStringLiteral("200 a 0=ActivePerl with ASP and ADO "))) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("200 f 0=Tobias Martinsson")));
    EXPECT_TRUE(rows.contains(QStringLiteral("210 c 0=John Wiley & Sons")));

    // The list is emptied between files so that its size and brns[0] speak of the next file alone.
    // The records of the earlier files stay in the database.
    brns.clear();
    importFile(test::marcFixture(QStringLiteral("loc-20.mrc")), &brns);
    EXPECT_EQ(brns.size(), 20);

    brns.clear();
    importFile(test::marcFixture(QStringLiteral("utf8-1.mrc")), &brns);
    ASSERT_EQ(brns.size(), 1);
    EXPECT_TRUE(catRows(brns[0]).contains(QStringLiteral("500 a 0=De la solitude \u00e0 la communaut\u00e9")));
}

TEST_P(MarcImport, RejectsABadFileWholeWithNothingWritten)
{
    const QByteArray loc = test::readAll(test::marcFixture(QStringLiteral("loc-10.mrc")));
    // Holds the offset at which each record begins. The search leaves out the last byte of the
    // file, so the final terminator does not open an eleventh record.
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < loc.size() - 1; ++i)
        if (loc[i] == '\x1d')
            starts.append(i + 1);
    ASSERT_EQ(starts.size(), 10);
    // Overwrites bytes in place without changing the length, so the offsets in starts and the
    // other records stay valid and each file has one fault. The record is counted from 0, and at
    // is an offset from its leader.
    const auto changed = [&](int record, qsizetype at, const QByteArray& text) {
        QByteArray file = loc;
        file.replace(starts[record] + at, text.size(), text);
        return file;
    };
    // A byte of a record's last field, in place of the one before its field terminator.
    const auto inData = [&](int record, const QByteArray& byte) { return changed(record, starts[record + 1] - starts[record] - 3, byte); };
    QByteArray longer = loc;
    // Adds 1 to the five-digit length that opens the fifth record, keeping the leading zeros:
    // "00720" would become "00721". The length then no longer ends at the record's terminator,
    // though no byte has moved.
    longer.replace(starts[4], 5, QByteArray::number(loc.mid(starts[4], 5).toInt() + 1).rightJustified(5, '0'));
    // The helpers count records from 0 and the messages from 1, so changed(2, ...) is refused as
    // Record 3. Offset 12 is the base address in the leader. Offset 24 + 7 passes the leader, then
    // the tag and length of the first directory entry, to reach its start position. inData looks
    // up the start of the next record, so it can take records 0 to 8 only.
    const struct {
        const char* name;
        QByteArray file;
        const char* message;
    } cases[] = {
        {"base address 20", changed(2, 12, "00020"), "Record 3 cannot be read: its base address 20 is outside 25 to 32767"},
        {"leader length too long", longer, "Record 5 cannot be read: its record length"},
        {"entry past its record", changed(6, 24 + 7, "99999"), "Record 7 cannot be read: directory entry 1 (tag 001) runs past the record"},
        {"cut inside the last record", loc.chopped(40), "Record 10 cannot be read: the file ends inside it"},
        {"NUL in a value", inData(3, QByteArray(1, '\0')), "Record 4 cannot be read: it holds the control byte 0x00"},
        {"MARC-8 escape", inData(1, "\x1b"), "Record 2 cannot be read: it holds the escape byte 0x1B of MARC-8 text"},
        {"Windows-1252 byte without a character", inData(8, "\x81"),
         "Record 9 cannot be read: it holds the byte 0x81, which is no character in Windows-1252"},
    };
    // Read once for all the cases: no refused file may use up a number, so the counter must still
    // stand here after each of them.
    const qint64 next = nextBrn();
    for (const auto& c : cases) {
        // Good records come before the fault in every case, nine of them when the last record is
        // cut. Empty tables therefore show that the whole file is checked before the first write.
        const QStringList messages = importBytes(c.file);
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << c.name << ": " << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QStringLiteral(".\r\nNothing was imported."))) << c.name << ": " << messages[0].toStdString();
        EXPECT_EQ(count(QStringLiteral("PUBS")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("CAT")), 0) << c.name;
        EXPECT_EQ(nextBrn(), next) << c.name;
    }
}

TEST_P(MarcImport, ARecordFailingWhileWrittenLeavesNoRowButKeepsTheOnesBefore)
{
    refuseBoomValues();
    const QByteArray good = rawRecord({{"245", "10\x1f" "aGood"}});
    // The first subfield is acceptable and the second is refused, so the failure comes when part
    // of the record may already be written.
    const QByteArray bad = rawRecord({{"245", "10\x1f" "aFine\x1f" "cboom"}});
    // A block's records are written many at a time: the bad one among the
    // first few, and after earlier writes of the same block were shown.
    for (const int before : {1, 120}) {
        // Emptying the tables does not reset the number counter, so first is read anew in each
        // round.
        db::execute(db, QStringLiteral("DELETE FROM CAT"));
        db::execute(db, QStringLiteral("DELETE FROM PUBS"));
        const qint64 first = nextBrn();
        QByteArray bytes;
        for (int i = 0; i < before; ++i)
            bytes += good + "\r\n";
        QStringList brns;
        const QStringList messages = importBytes(bytes + bad + "\r\n" + good, &brns);
        // The database error is the only message: the run ends there, without "Finished", and the
        // good record after the bad one is not reached.
        ASSERT_EQ(messages.size(), 1) << before;
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("There was an error accessing the database"))) << messages[0].toStdString();
        QStringList expectedBrns;
        for (int i = 0; i <= before; ++i)
            expectedBrns.append(QStringLiteral("%1").arg(first + i, 8, 10, QLatin1Char('0')));
        // The failing record's number is shown too, so before + 1 numbers are expected here and
        // one fewer in PUBS. With before = 1 and first = 5, the numbers 5 and 6 are shown, 5 is
        // stored and the counter stands at 7: the number of the failed record is not given out
        // again.
        EXPECT_EQ(brns, expectedBrns) << "each number shown once, in order; " << before;
        expectedBrns.removeLast();
        EXPECT_EQ(pubsBrns(), expectedBrns) << before;
        // A good record makes one CAT row, so one row more would be the "Fine" subfield left over
        // from the bad record.
        EXPECT_EQ(count(QStringLiteral("CAT")), before) << before;
        EXPECT_EQ(nextBrn(), first + before + 1) << before;
    }
}

TEST_P(MarcImport, TwoConnectionsImportingAtOnceGetTheirOwnNumbers)
{
    const db::Database other = fixture.connectAgain();
    const tools::MarcCodeMap codes(ReadMARCCodes(db));
    const QByteArray record = rawRecord({{"245", "10\x1f" "aShared"}});
    QSet<QString> brns;
    // The two connections take turns, so each asks for a number after the other has moved the
    // counter. One that kept the counter in memory would repeat numbers, and the set would then
    // hold fewer than 10.
    for (int i = 0; i < 5; ++i) {
        brns.insert(tools::ImportUSBRN(db, record, codes, QVariant(), [](const QString&) {}));
        brns.insert(tools::ImportUSBRN(other, record, codes, QVariant(), [](const QString&) {}));
    }
    EXPECT_EQ(brns.size(), 10);
    EXPECT_EQ(count(QStringLiteral("PUBS")), 10);
}

namespace {

// Everything an import wrote, with record numbers counted from the first new
// one: the numbers shown, the messages, each new PUBS row whole, each CAT row
// whole in key order, the index rows and the counter's advance.
QStringList importedRows(const db::Database& db, qint64 first, const QStringList& shown, const QStringList& messages)
{
    // Writes null as a word of its own, so that a null column and an empty one differ in the dump.
    const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); };
    // The first new record becomes "+0", so the dump does not depend on where the counter stood
    // before the import.
    const auto relative = [first](const QVariant& brn) { return QStringLiteral("+%1").arg(brn.toLongLong() - first); };
    // BRN is compared as text in the queries below, so the bound needs the same eight-digit
    // padding as the stored numbers.
    const QString firstBrn = QStringLiteral("%1").arg(first, 8, 10, QLatin1Char('0'));
    QStringList dump;
    for (const QString& brn : shown)
        dump.append(QStringLiteral("shown ") + relative(brn));
    for (const QString& message : messages)
        dump.append(QStringLiteral("message ") + message);
    QStringList pubs;
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT BRN, PubType, ISBD, ISBDPrefix, CatDate, CatLastUpdate, Operator, "
                                                          "HyperLink, ReadFrom, ReadTo, MasterBRN, OLEObject FROM PUBS WHERE BRN >= ?"),
                                        {firstBrn})) {
        QStringList columns{QStringLiteral("PUBS"), relative(r.value(0))};
        for (int i = 1; i < r.count(); ++i)
            columns.append(text(r.value(i)));
        pubs.append(columns.join(QLatin1Char('|')));
    }
    // This is text order, not number order: "PUBS|+10|" comes before "PUBS|+1|", as "0" sorts
    // below "|". The expected file has to follow the same order.
    pubs.sort();
    dump += pubs;
    // Rows are paired with a key so that they sort by number and not by their text: with Seg as an
    // int, occurrence 2 comes before 10. Sorting here also keeps the result free of the engine's
    // own row order and collation.
    std::vector<std::pair<std::tuple<qint64, QString, QString, int>, QString>> cat;
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT BRN, MARC, Item, Seg, ItemLevel, Indicators, KeyValue, CATValue "
                                                          "FROM CAT WHERE BRN >= ?"),
                                        {firstBrn})) {
        QStringList columns{QStringLiteral("CAT"), relative(r.value(0))};
        for (int i = 1; i < r.count(); ++i)
            columns.append(text(r.value(i)));
        cat.push_back({{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString(), r.value(3).toInt()},
                       columns.join(QLatin1Char('|'))});
    }
    std::sort(cat.begin(), cat.end());
    for (const auto& row : cat)
        dump.append(row.second);
    dump.append(QStringLiteral("SEARCHINDEX rows %1").arg(
        db::scalar(db, QStringLiteral("SELECT count(*) FROM SEARCHINDEX WHERE BRN >= ?"), {firstBrn}).toInt()));
    dump.append(QStringLiteral("nextbrn +%1").arg(db::scalar(db, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong() - first));
    return dump;
}

} // namespace

TEST_P(MarcImport, WritesTheStoredRowsOfAFixture)
{
    const QString expectedPath = test::marcFixture(QStringLiteral("import-rows.expected"));
    // Empty parts are skipped, so the line feed that ends the file does not count as one more row.
    const QStringList expected = QString::fromUtf8(test::readAll(expectedPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qint64 first = nextBrn();
    QStringList shown;
    const QStringList messages = importFile(test::marcFixture(QStringLiteral("import-rows.mrc")), &shown);
    const QStringList actual = importedRows(db, first, shown, messages);
    if (actual != expected) {
        // Finds the first differing line. When one list is only the beginning of the other, at
        // stops at the shorter size, and value(at) then gives an empty string where [] would be
        // out of range.
        qsizetype at = 0;
        while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
            ++at;
        const QString written = folder.filePath(QStringLiteral("import-rows.actual"));
        test::writeAll(written, actual.join(QLatin1Char('\n')).toUtf8() + '\n');
        // The temporary folder would otherwise be deleted with the fixture, and the rows just
        // written for comparison with it.
        folder.setAutoRemove(false);
        ADD_FAILURE() << "line " << at + 1 << " differs from " << expectedPath.toStdString() << ": expected \""
                      << expected.value(at).toStdString() << "\", got \"" << actual.value(at).toStdString()
                      << "\"; all rows written to " << written.toStdString();
    }
}

TEST_P(MarcImport, AKillDuringABlockLeavesEachRecordWholeOrAbsent)
{
    // Record i holds a 260 field that says how many 651 fields follow it.
    constexpr int kRecords = 3000;
    constexpr int kKilledAt = 2500;
    QByteArray records;
    for (int i = 0; i < kRecords; ++i) {
        // Runs from 1 to 5, so record 7 has 7 % 5 + 1 = 3 subjects. Because the count is stored in
        // the record itself, a half-written record can be told from a short one.
        const int subjects = i % 5 + 1;
        QList<std::pair<QByteArray, QByteArray>> fields{{"260", "  \x1f" "a" + QByteArray::number(subjects)}};
        for (int k = 0; k < subjects; ++k)
            fields.append({"651", "  \x1f" "aPlace " + QByteArray::number(k)});
        records += rawRecord(fields);
    }
    test::writeAll(file(QStringLiteral("many.mrc")), records);
    // The file choice is queued before the fork below, so the child process inherits it together
    // with the file on disk.
    responder.clear();
    responder.pickFile(file(QStringLiteral("many.mrc")));
    const QString first = firstNew();

    // The fast style forks and runs the statement at once, with the state set up above. The
    // threadsafe style would start the program again and repeat the test up to this point.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const db::Database own = fixture.connectAgain();
            int shown = 0;
            tools::ImportHooks hooks;
            hooks.showBrn = [&shown](const QString&) {
                // SIGKILL cannot be caught, so no destructor runs and nothing is rolled back by
                // the program. What remains is what the database itself had made lasting. The
                // child opens its own connection, since one opened before a fork must not be used
                // on both sides.
                if (++shown == kKilledAt)
                    raise(SIGKILL);
            };
            hooks.stopRequested = [] { return false; };
            tools::runMarcImport(own, hooks);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    // The count kept by the hook dies with the child, so the parent can judge by the database
    // only. The kill comes while number 2500 is being shown, before that record is kept, hence
    // fewer than 2500 rows. The counter may be ahead of the stored records but not behind them, or
    // a later import would give out a number in use.
    const int written = count(QStringLiteral("PUBS"));
    EXPECT_LT(written, kKilledAt) << "the record under way was kept";
    EXPECT_GE(nextBrn(), first.toLongLong() + written);
    // 210 is where the import puts field 260, which holds each record's number of subjects.
    expectWholeRecords(QStringLiteral("210"));
}

TEST_P(MarcImport, ACancelledFileBoxEndsTheRun)
{
    // An empty path makes the scripted file box answer as if it had been cancelled.
    EXPECT_EQ(importFile(QString()), QStringList{QStringLiteral("No file was chosen")});
    EXPECT_EQ(count(QStringLiteral("PUBS")), 0);
}

FOLIVAR_BOTH_ENGINES(MarcImport);

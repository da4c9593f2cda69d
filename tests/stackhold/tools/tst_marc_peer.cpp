/*
 * Checks the exchange code against an independent MARC program, yaz-marcdump. Exports are read and
 * written again by it and must come back byte for byte, which tests the lengths and directories
 * the exporter computed. In the other direction it lists or converts fixture files, and the import
 * must agree with what it found. Two tests close the circle by exporting what was imported, and
 * one of them imports that export again and compares the rows.
 */
#include "exchange_fixture.h"

#include "newlibrary/demo_library.h"
#include "platform/db/system_path.h"
#include "stackhold/tools/export_run.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <QXmlStreamReader>

using namespace folivar;

namespace {

// Runs a program with an argument list; its standard output.
QByteArray run(const QString& program, const QStringList& arguments)
{
    // Waits up to a minute and returns only standard output. The exit status is not passed on: a
    // program that cannot start gives empty bytes, so callers have to check the content they get.
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// Joins the exchange fixture's database and folder with an export of everything and a pass through
// yaz-marcdump.
class MarcPeer : public test::ExchangeTest {
protected:
    // Exports every record to USMARC.TXT in the folder; the file's bytes.
    QByteArray exportAll()
    {
        // Both hooks are filled in: the one lets the number shown go by, the other keeps the
        // export running to its end. The bounds 00000000 and 99999999 take in every eight-digit
        // number.
        tools::ExportHooks hooks;
        hooks.showCurrent = [](const QString&) {};
        hooks.running = [] { return true; };
        tools::runMarcExport(db, folder.path(), QStringLiteral("00000000"), QStringLiteral("99999999"), hooks);
        return test::readAll(exportPath());
    }
    QString exportPath() const { return db::resolveSystemPath(folder.path(), tools::ExchangeFileName); }

    // The file as yaz-marcdump reads and writes it again.
    QByteArray yazCopy(const QString& path)
    {
        // With marc on both sides the program decodes each record and builds its leader and
        // directory afresh, so equal bytes mean that the exporter's own lengths and offsets were
        // right.
        return run(QStringLiteral("yaz-marcdump"), {QStringLiteral("-i"), QStringLiteral("marc"), QStringLiteral("-o"),
                                                    QStringLiteral("marc"), path});
    }
};

} // namespace

TEST_P(MarcPeer, YazReadsTheDemoLibrarysExportAsWritten)
{
    addDemoLibrary(db, DemoSize{}, QDate(2026, 12, 17));
    // Puts an accented letter into the title of the lowest record number, so that the export has a
    // byte above ASCII for the character set check further down.
    db::execute(db, QStringLiteral("UPDATE CAT SET CATValue = ? WHERE MARC = '200' AND Item = 'a' AND BRN = "
                                   "(SELECT min(BRN) FROM PUBS)"),
                {QStringLiteral("Caf\u00e9 society")});
    tools::ExportHooks hooks;
    hooks.showCurrent = [](const QString&) {};
    hooks.running = [] { return true; };
    tools::runMarcExport(db, folder.path(), QStringLiteral("00000000"), QStringLiteral("99999999"), hooks);
    const QString path = db::resolveSystemPath(folder.path(), QStringLiteral("USMARC.TXT"));
    const QByteArray written = test::readAll(path);
    ASSERT_TRUE(written.endsWith("\r\n"));

    const QByteArray again = run(QStringLiteral("yaz-marcdump"), {QStringLiteral("-i"), QStringLiteral("marc"),
                                                                  QStringLiteral("-o"), QStringLiteral("marc"), path});
    // The export ends with one CR LF after its last record, which the copy lacks, so two bytes are
    // cut off before comparing. Comparing inside EXPECT_TRUE also keeps both files out of a
    // failure message.
    EXPECT_TRUE(again == written.chopped(2));
    EXPECT_EQ(again.count('\x1d'), count(QStringLiteral("PUBS")));

    const QString xml = file(QStringLiteral("out.xml"));
    // Here the program is told that the input is Windows-1252. The title comes out right only if
    // the exporter wrote 0xE9 for the accented letter.
    test::writeAll(xml, run(QStringLiteral("yaz-marcdump"),
                            {QStringLiteral("-f"), QStringLiteral("CP1252"), QStringLiteral("-t"), QStringLiteral("UTF-8"),
                             QStringLiteral("-o"), QStringLiteral("marcxml"), path}));
    // MARCXML elements are in a namespace, so they are matched by local name. string() gives the
    // text of the first match, and the line end that xmllint prints is trimmed off afterwards.
    const QByteArray titles = run(QStringLiteral("xmllint"),
                                  {QStringLiteral("--xpath"),
                                   QStringLiteral("string(//*[local-name()='datafield'][@tag='245']/*[@code='a'][starts-with(., 'Caf')])"),
                                   xml});
    EXPECT_EQ(QString::fromUtf8(titles).trimmed(), QStringLiteral("Caf\u00e9 society"));
}

// The import's "Bad MARC" texts for a real file are computed apart from the
// importer: yaz-marcdump lists its fields and subfields, and each one whose
// tag the code table maps but whose code it does not is told, in file order,
// with its whole piece (a control field under its first character).
TEST_P(MarcPeer, TellsEveryUnmappedCodeOfAMappedTagInFileOrder)
{
    // Two sets are needed because the outcomes differ: a tag missing from tags is passed over in
    // silence, while a known tag with a code missing from codes is told. Entries in codes look
    // like "245/a".
    QSet<QString> tags;
    QSet<QString> codes;
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT USMARC, USItem FROM MARC"))) {
        const QString tag = r.value(0).toString().trimmed();
        const QString code = r.value(1).toString().trimmed();
        // A row without a MARC 21 tag or code maps nothing, and its tag must not count as mapped.
        if (tag.isEmpty() || code.isEmpty())
            continue;
        tags.insert(tag);
        codes.insert(tag + u'/' + code);
    }
    const QString path = test::marcFixture(QStringLiteral("loc-10.mrc"));
    QXmlStreamReader xml(run(QStringLiteral("yaz-marcdump"), {QStringLiteral("-o"), QStringLiteral("marcxml"), path}));
    QStringList expected;
    QString tag;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"controlfield" || name == u"datafield") {
            // The tag outlives this turn of the loop: the subfield elements that follow a
            // datafield do not carry it and are judged by the value kept here.
            tag = xml.attributes().value(QStringLiteral("tag")).toString();
            if (name == u"datafield")
                continue;
            // A control field has no code, so its first character takes that place: 001 with
            // "12345" is looked up as "001/1" and told as "001/12345".
            const QString piece = xml.readElementText();
            if (tags.contains(tag) && !codes.contains(tag + u'/' + piece.left(1)))
                expected.append(QStringLiteral("Bad MARC : ") + tag + u'/' + piece);
        } else if (name == u"subfield") {
            const QString code = xml.attributes().value(QStringLiteral("code")).toString();
            // The code is put back in front of the text, giving the piece as it stands in the
            // file, such as "qfoo".
            const QString piece = code + xml.readElementText();
            if (tags.contains(tag) && !codes.contains(tag + u'/' + piece.left(1)))
                expected.append(QStringLiteral("Bad MARC : ") + tag + u'/' + piece);
        }
    }
    // Empty output, as from a missing program, ends as an XML error here. The check after it makes
    // sure that the fixture has at least one code to tell, or the final comparison would prove
    // little.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_FALSE(expected.isEmpty());
    expected.append(QStringLiteral("Finished"));

    responder.pickFile(path);
    tools::ImportHooks hooks;
    hooks.showBrn = [](const QString&) {};
    hooks.stopRequested = [] { return false; };
    tools::runMarcImport(db, hooks);
    EXPECT_EQ(responder.messageTexts(), expected);
}

// Accented records written by yaz-marcdump in Windows-1252 and in UTF-8 import
// whole in every layout (back to back, one a line with CR LF, apart by LF
// alone), and all give the same rows, accents in NFC.
TEST_P(MarcPeer, AccentedRecordsFromYazImportAlikeInEitherCharacterSetAndLayout)
{
    const QString xml = test::marcFixture(QStringLiteral("accents.xml"));
    // The option 9=32 puts a blank, character 32, at leader position 9, so that the import reads
    // these records as Windows-1252.
    const QByteArray windows = run(QStringLiteral("yaz-marcdump"),
                                   {QStringLiteral("-i"), QStringLiteral("marcxml"), QStringLiteral("-o"), QStringLiteral("marc"),
                                    QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP1252"),
                                    QStringLiteral("-l"), QStringLiteral("9=32"), xml});
    // No character sets are named here, so the text stays in the UTF-8 of the XML file.
    const QByteArray unicode = run(QStringLiteral("yaz-marcdump"), {QStringLiteral("-i"), QStringLiteral("marcxml"),
                                                                    QStringLiteral("-o"), QStringLiteral("marc"), xml});
    ASSERT_EQ(windows.count('\x1d'), 2);
    ASSERT_EQ(unicode.count('\x1d'), 2);
    // Proves that the conversion took place: in UTF-8 the letter would be the two bytes 0xC3 0xA9,
    // and both halves of the test would run on the same text.
    ASSERT_TRUE(windows.contains("Caf\xe9"));

    // Puts the separator after each record terminator, the last one included. The bytes come in by
    // value, so the original stays as it was for the next layout.
    const auto apart = [](QByteArray bytes, const QByteArray& between) { return bytes.replace("\x1d", "\x1d" + between); };
    // Keeps the rows of the first import, Windows-1252 back to back; the other five of the 2 x 3
    // combinations are measured against them.
    QStringList first;
    for (const QByteArray& records : {windows, unicode}) {
        for (const QByteArray& between : {QByteArray(), QByteArray("\r\n"), QByteArray("\n")}) {
            QStringList brns;
            const QStringList messages = importBytes(apart(records, between), &brns);
            SCOPED_TRACE(("leader 9 '" + records.mid(9, 1) + "', between " + between.toHex()).toStdString());
            EXPECT_EQ(messages.last(), QStringLiteral("Finished"));
            ASSERT_EQ(brns.size(), 2);
            const QStringList rows = catRows(brns[0]) + catRows(brns[1]);
            if (first.isEmpty())
                first = rows;
            EXPECT_EQ(rows, first);
        }
    }
    // Six equal results could still be equally wrong, so the text is checked against fixed values
    // as well.
    for (const QString& row : {QStringLiteral("200 a 0=Caf\u00e9 society"), QStringLiteral("200 f 0=Zo\u00eb Bront\u00eb"),
                               QStringLiteral("210 a 0=Gen\u00e8ve"), QStringLiteral("210 c 0=\u00c9ditions \u00c7\u00e0 et l\u00e0"),
                               QStringLiteral("200 a 0=No\u00ebl \u00e0 M\u00e1laga")})
        EXPECT_TRUE(first.contains(row)) << row.toStdString() << "\n" << first.join(u'\n').toStdString();
}

// The real files written by other systems: each record yaz-marcdump reads is
// imported, or its file is refused with the record's position and the reason
// and nothing written; the imported records, exported again, are read by
// yaz-marcdump as they were written.
TEST_P(MarcPeer, RealFilesAreImportedOrRefusedAndExportAgainCleanly)
{
    const struct {
        const char* file;
        const char* refusal;  // empty: imported
    } files[] = {
        {"loc-10.mrc", ""},
        {"loc-20.mrc", ""},
        {"unimarc-1.mrc", ""},
        {"utf8-1.mrc", ""},
        {"utf8-no-flag.mrc", "Record 1 cannot be read: it holds the byte 0x81, which is no character in Windows-1252; "
                             "its bytes read as UTF-8, but leader position 9 is not \"a\".\r\nNothing was imported."},
        {"marc8-escape.mrc", "Record 1 cannot be read: it holds the escape byte 0x1B of MARC-8 text, which is not read: "
                             "convert the file to UTF-8 first.\r\nNothing was imported."},
    };
    // The files go into one database, so this is a running total. PUBS must match it after every
    // file, and a refused one leaves it unchanged.
    int imported = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const QString path = test::marcFixture(QString::fromLatin1(f.file));
        // The number of records comes from the other program, not from the importer. It must be
        // above 0 for the refused files too, which shows that they are readable MARC whose text
        // alone is turned down.
        const qsizetype records = yazCopy(path).count('\x1d');
        ASSERT_GT(records, 0);
        const qint64 next = nextBrn();
        QStringList brns;
        const QStringList messages = importFile(path, &brns);
        if (*f.refusal) {
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(f.refusal)});
            EXPECT_EQ(nextBrn(), next);
        } else {
            EXPECT_EQ(messages.last(), QStringLiteral("Finished"));
            EXPECT_EQ(brns.size(), records);
            imported += int(records);
        }
        EXPECT_EQ(count(QStringLiteral("PUBS")), imported);
    }
    // Everything imported from the four accepted files goes out in one export, so records of
    // different origin have to stand correctly side by side.
    const QByteArray written = exportAll();
    EXPECT_EQ(written.count('\x1d'), imported);
    EXPECT_TRUE(yazCopy(exportPath()) == written.chopped(2));
}

// Records whose text Windows-1252 cannot hold go out in UTF-8 and come back
// unchanged, beside records that go out in Windows-1252 as before; the UTF-8
// record of a real file comes back with its accents, but for the export's
// trimming of blanks and the import's cleaning of one last character.
TEST_P(MarcPeer, Utf8RecordsGoOutAndComeBackWithEveryCharacter)
{
    QStringList imported;
    importFile(test::marcFixture(QStringLiteral("utf8-1.mrc")), &imported);
    ASSERT_EQ(imported.size(), 1);
    const QString sanaa = QStringLiteral("\u1e62an\u02bb\u0101\u02be");
    const QString prokudin = QStringLiteral("Prokudin-Gorski\u012d");
    // Writes a record straight into the tables, past the import and its counter. A key such as
    // "200a" is split into tag 200 and code a, and each value is stored as occurrence 0.
    const auto add = [this](const QString& brn, const QList<std::pair<QString, QString>>& rows) {
        db::execute(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType) VALUES (?, 'BK')"), {brn});
        for (const auto& [tagAndCode, value] : rows)
            db::execute(db, QStringLiteral("INSERT INTO CAT (BRN, MARC, Item, Seg, ItemLevel, CATValue) VALUES (?, ?, ?, '0', '0', ?)"),
                        {brn, tagAndCode.left(3), tagAndCode.right(1), value});
    };
    // The three records differ in what they need: plain ASCII, an accent that Windows-1252 has,
    // and letters it lacks. The values end in letters without trailing blanks, so neither the
    // export's trimming nor the import's cleaning changes them.
    add(QStringLiteral("00000001"), {{"200a", "Birds"}, {"200f", "Smith"}});
    add(QStringLiteral("00000002"), {{"200a", "Caf\u00e9 society"}, {"606a", "Caf\u00e9s"}});
    add(QStringLiteral("00000003"), {{"200a", sanaa}, {"700a", prokudin}, {"606a", QStringLiteral("Yemen \u2014 Maps")}});
    // Listed in the order in which the export writes them, since the results are compared by
    // position.
    const QStringList sent = {QStringLiteral("00000001"), QStringLiteral("00000002"), QStringLiteral("00000003"), imported[0]};

    const QByteArray written = exportAll();
    ASSERT_EQ(written.count('\x1d'), 4);
    // The numbers can be checked by hand. A leader of 24, one entry of 12 and a terminator give
    // the base address 37; the field takes 2 + 7 + 7 + 1 = 17 bytes; with the record terminator
    // that makes 55. The second record's 77 holds only if each accented letter takes one byte, as
    // UTF-8 would make it 79.
    EXPECT_TRUE(written.startsWith(QByteArray("00055nas  22000377  4500245001700000\x1e" "10\x1f" "aBirds\x1f" "cSmith\x1e\x1d"
                                              "00077nas  22000497  4500")));
    EXPECT_TRUE(written.contains("\x1f" "aCaf\xe9 society"));
    EXPECT_TRUE(yazCopy(exportPath()) == written.chopped(2));
    const QString shown = QString::fromUtf8(run(QStringLiteral("yaz-marcdump"), {exportPath()}));
    // The "a" before "22" is leader position 9, which marks a record as UTF-8; the first two
    // records have a blank there.
    EXPECT_TRUE(shown.contains(QStringLiteral("nas a22")));
    EXPECT_TRUE(shown.contains(QStringLiteral("245 00 $a ") + sanaa)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("100 1  $a ") + prokudin)) << shown.toStdString();

    QStringList brns;
    EXPECT_EQ(importFile(exportPath(), &brns).last(), QStringLiteral("Finished"));
    ASSERT_EQ(brns.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(catRows(brns[i]), catRows(sent[i]));
    QStringList again;
    // Works out what the second import should make of each stored value: blanks trimmed as in the
    // export, then the last character cleaned. cleanPiece expects a code before the text, so an x
    // is put there and taken off again. Cutting at the first "=" is right even for a value that
    // holds one, since only tag, code and occurrence come before it.
    for (const QString& row : catRows(sent[3])) {
        const qsizetype at = row.indexOf(u'=');
        again.append(row.left(at + 1) + tools::cleanPiece(QLatin1Char('x') + row.mid(at + 1).trimmed()).mid(1));
    }
    EXPECT_EQ(catRows(brns[3]), again);
    // Guards against a comparison of two equally damaged texts by naming one accented value
    // outright.
    EXPECT_TRUE(again.contains(QStringLiteral("500 a 0=De la solitude \u00e0 la communaut\u00e9"))) << again.join(u'\n').toStdString();
}

FOLIVAR_BOTH_ENGINES(MarcPeer);

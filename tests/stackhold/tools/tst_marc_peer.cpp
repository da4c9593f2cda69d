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
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

class MarcPeer : public test::ExchangeTest {};

} // namespace

TEST_P(MarcPeer, YazReadsTheDemoLibrarysExportAsWritten)
{
    addDemoLibrary(db, DemoSize{}, QDate(2026, 12, 17));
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
    EXPECT_TRUE(again == written.chopped(2));
    EXPECT_EQ(again.count('\x1d'), count(QStringLiteral("PUBS")));

    const QString xml = file(QStringLiteral("out.xml"));
    test::writeAll(xml, run(QStringLiteral("yaz-marcdump"),
                            {QStringLiteral("-f"), QStringLiteral("CP1252"), QStringLiteral("-t"), QStringLiteral("UTF-8"),
                             QStringLiteral("-o"), QStringLiteral("marcxml"), path}));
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
    QSet<QString> tags;
    QSet<QString> codes;
    for (const QSqlRecord& r : db::rows(db, QStringLiteral("SELECT USMARC, USItem FROM MARC"))) {
        const QString tag = r.value(0).toString().trimmed();
        const QString code = r.value(1).toString().trimmed();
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
            tag = xml.attributes().value(QStringLiteral("tag")).toString();
            if (name == u"datafield")
                continue;
            const QString piece = xml.readElementText();
            if (tags.contains(tag) && !codes.contains(tag + u'/' + piece.left(1)))
                expected.append(QStringLiteral("Bad MARC : ") + tag + u'/' + piece);
        } else if (name == u"subfield") {
            const QString code = xml.attributes().value(QStringLiteral("code")).toString();
            const QString piece = code + xml.readElementText();
            if (tags.contains(tag) && !codes.contains(tag + u'/' + piece.left(1)))
                expected.append(QStringLiteral("Bad MARC : ") + tag + u'/' + piece);
        }
    }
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
    const QByteArray windows = run(QStringLiteral("yaz-marcdump"),
                                   {QStringLiteral("-i"), QStringLiteral("marcxml"), QStringLiteral("-o"), QStringLiteral("marc"),
                                    QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QStringLiteral("CP1252"),
                                    QStringLiteral("-l"), QStringLiteral("9=32"), xml});
    const QByteArray unicode = run(QStringLiteral("yaz-marcdump"), {QStringLiteral("-i"), QStringLiteral("marcxml"),
                                                                    QStringLiteral("-o"), QStringLiteral("marc"), xml});
    ASSERT_EQ(windows.count('\x1d'), 2);
    ASSERT_EQ(unicode.count('\x1d'), 2);
    ASSERT_TRUE(windows.contains("Caf\xe9"));

    const auto apart = [](QByteArray bytes, const QByteArray& between) { return bytes.replace("\x1d", "\x1d" + between); };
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
    for (const QString& row : {QStringLiteral("200 a 0=Caf\u00e9 society"), QStringLiteral("200 f 0=Zo\u00eb Bront\u00eb"),
                               QStringLiteral("210 a 0=Gen\u00e8ve"), QStringLiteral("210 c 0=\u00c9ditions \u00c7\u00e0 et l\u00e0"),
                               QStringLiteral("200 a 0=No\u00ebl \u00e0 M\u00e1laga")})
        EXPECT_TRUE(first.contains(row)) << row.toStdString() << "\n" << first.join(u'\n').toStdString();
}

FOLIVAR_BOTH_ENGINES(MarcPeer);

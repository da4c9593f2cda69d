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

FOLIVAR_BOTH_ENGINES(MarcPeer);

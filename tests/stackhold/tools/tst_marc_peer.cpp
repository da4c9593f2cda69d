#include "exchange_fixture.h"

#include "newlibrary/demo_library.h"
#include "platform/db/system_path.h"
#include "stackhold/tools/export_run.h"

#include <gtest/gtest.h>

#include <QProcess>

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

FOLIVAR_BOTH_ENGINES(MarcPeer);

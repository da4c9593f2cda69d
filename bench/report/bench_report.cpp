// Times the report engine on 10,000 copies: reading the rows, laying out the
// pages and writing the PDF, for a plain list and a grouped list with totals,
// three runs each, every one printed, the first (cold) one among them.
// Usage: bench_report [connect string of an empty PostgreSQL database]
// Without an argument it runs on a new SQLite file.

#include "common/run_conditions.h"

#include "platform/db/connect_string.h"
#include "platform/db/money.h"
#include "platform/db/sql.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_runner.h"
#include "platform/report/template_locator.h"
#include "shared/fresh_schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace folivar;

namespace {

constexpr int Copies = 10000;

void fill(const db::Database& db)
{
    db::Transaction tx(db);
    db::Statement pub(db, QStringLiteral("INSERT INTO PUBS (BRN, PubType, ISBD, ISBDPrefix) VALUES (?, ?, ?, ?)"));
    db::Statement copy(db, QStringLiteral("INSERT INTO STOCK (AccNo, BRN, BarCode, Status, Shelf, ShelfSort, Price, Locn, "
                                          "StockDate, Collection) VALUES (?, ?, ?, '0', ?, ?, ?, ?, ?, 'ADULT')"));
    const QDateTime added(QDate(2024, 1, 2), QTime(9, 0));
    for (int i = 0; i < Copies / 4; ++i) {
        const QString brn = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        pub.run({brn, i % 5 ? QStringLiteral("01") : QStringLiteral("02"),
                 QStringLiteral("Title number %1 of the benchmark collection / by Author %2. - Cape Town : Benchmark Press, %3. - %4 p.")
                     .arg(i + 1).arg(i % 97).arg(1950 + i % 70).arg(100 + i % 400),
                 i % 3 ? QVariant() : QVariant(QStringLiteral("The"))});
        for (int c = 0; c < 4; ++c) {
            const int n = i * 4 + c;
            const QString acc = QStringLiteral("2024/%1").arg(n + 1, 6, 10, QLatin1Char('0'));
            const QString shelf = QStringLiteral("%1.%2 AUT").arg(100 + i % 800).arg(i % 10);
            copy.run({acc, brn, acc, shelf, shelf, QVariant::fromValue(Money::fromUnits(100000 + n * 37)),
                      c == 1 ? QStringLiteral("BRANCH") : QStringLiteral("MAIN"), added.addSecs(n * 60)});
        }
    }
    tx.commit();
}

// Three runs of one report, each printed: the first is cold (the template,
// the fonts and the database's pages are read for the first time).
void time(const db::Database& db, const char* file, const QString& pdf)
{
    const report::ReportTemplate t = report::openTemplate(report::reportsFolder(), QStringLiteral("reports\\") + QLatin1String(file));
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::vector<report::ReportRow> selected = report::selectRows(db, t, {});
        const double read = clock.nsecsElapsed() / 1e6;
        const report::ReportDocument document =
            report::layoutReport(t, selected, report::readGlobalRow(db), QDateTime::currentDateTime());
        const double laid = clock.nsecsElapsed() / 1e6;
        report::writePdf(document, pdf);
        const double written = clock.nsecsElapsed() / 1e6;
        std::printf("%-20s run %d%-7s %6zu rows %4zu pages  read %6.0f ms  layout %6.0f ms  pdf %6.0f ms  total %6.0f ms  (%lld KB)\n",
                    file, run, run == 1 ? " (cold)" : "", selected.size(), document.pages.size(), read, laid - read,
                    written - laid, written, QFileInfo(pdf).size() / 1024);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    db::Database db = argc > 1 ? db::Database::openServer(db::serverAddress(db::parseConnectString(QString::fromLocal8Bit(argv[1]))))
                               : db::Database::createFile(folder.filePath(QStringLiteral("Folivar.db")));
    createMainDatabase(db);
    fill(db);
    std::printf("%s, %d copies, every run\n", argc > 1 ? "PostgreSQL" : "SQLite", Copies);
    bench::printRunConditions(db);
    time(db, "StockByAccNo.rpt", folder.filePath(QStringLiteral("accno.pdf")));
    time(db, "StockbyLocation.rpt", folder.filePath(QStringLiteral("location.pdf")));
    return 0;
}

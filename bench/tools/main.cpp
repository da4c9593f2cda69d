// bench_tools: the MARC exchange and the batch rebuild on a generated
// catalogue.
//
//   bench_tools [--titles N] [--server HOST PORT USER DATABASE]
//
// Builds a file library of N titles (2,000 unless given) in a temporary
// folder, exports its whole BRN range to USMARC.TXT and imports that file
// into a fresh file library, timing both, then rebuilds the derived data of
// the first 10,000 records (all of them when there are fewer) as Update BRNs
// does; with a server, does the same with DATABASE as the exported library
// and DATABASE_import as the fresh one (both are created, and must not exist
// yet). Prints records per second and
// the process's peak resident memory (getrusage) and its anonymous resident
// memory at each quarter of every run: the peak grows with the part of the
// library file SQLite maps into memory; the anonymous part, our own memory
// and SQLite's page cache (64 MiB at most as shipped), stays flat.
// When yaz-marcdump is on the path, it reads the same file for comparison.
#include "common/bench_responder.h"
#include "common/catalogue_generator.h"
#include "common/server_database.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "stackhold/tools/export_run.h"
#include "stackhold/tools/import_run.h"
#include "stackhold/tools/record_rebuild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace folivar;

namespace {

constexpr qint64 RebuiltRecords = 10000;

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The resident memory that is no file's pages (the heap, SQLite's page
// cache), from /proc/self/status; the library file SQLite maps into memory
// counts in the peak but not here.
long anonymousResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString mebibytes(const QList<long>& kibs)
{
    QStringList parts;
    for (long kib : kibs)
        parts.append(QString::number(kib / 1024.0, 'f', 1));
    return parts.join(QStringLiteral(" / ")) + QStringLiteral(" MiB");
}

// Notes the peak resident memory and the anonymous resident memory as a run
// passes each quarter of its records.
class QuarterPeaks {
public:
    explicit QuarterPeaks(qint64 records) : records_(records) {}
    void step()
    {
        ++done_;
        if (records_ > 0 && done_ * 4 >= records_ * (qint64(peaks_.size()) + 1)) {
            peaks_.append(peakResidentKiB());
            anonymous_.append(anonymousResidentKiB());
        }
    }
    QString text() const
    {
        return QStringLiteral("peak RSS %1, anonymous RSS %2").arg(mebibytes(peaks_), mebibytes(anonymous_));
    }
    qint64 done() const { return done_; }

private:
    qint64 records_;
    qint64 done_ = 0;
    QList<long> peaks_;
    QList<long> anonymous_;
};

void printRun(const char* mode, const char* what, qint64 records, qint64 ms, const QuarterPeaks& peaks, const QString& ending)
{
    const double perSecond = ms > 0 ? records * 1000.0 / ms : 0;
    std::printf("%-6s %-7s %8lld records %9.3f s %9.0f records/s\n       at 1/4..4/4: %s  (%s)\n", mode, what,
                static_cast<long long>(records), ms / 1000.0, perSecond, qPrintable(peaks.text()), qPrintable(ending));
    std::fflush(stdout);
}

qint64 pubsCount(const db::Database& db)
{
    return db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS")).toLongLong();
}

// Exports the whole range of `source` to `folder`/USMARC.TXT and imports it
// into `target`, printing the figures of both.
void exchange(const char* mode, const db::Database& source, const db::Database& target, const QString& folder)
{
    bench::BenchResponder responder;
    const qint64 records = pubsCount(source);
    QuarterPeaks exportPeaks(records);
    tools::ExportHooks exportHooks;
    exportHooks.showCurrent = [&](const QString&) { exportPeaks.step(); };
    exportHooks.running = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    tools::runMarcExport(source, folder, QStringLiteral("00000000"), QStringLiteral("99999999"), exportHooks);
    printRun(mode, "export", exportPeaks.done(), timer.elapsed(), exportPeaks, responder.lastText);

    responder.pick = QDir(folder).filePath(tools::ExchangeFileName);
    responder.boxes = 0;
    QuarterPeaks importPeaks(records);
    tools::ImportHooks importHooks;
    importHooks.showBrn = [&](const QString&) { importPeaks.step(); };
    importHooks.stopRequested = [] { return false; };
    timer.restart();
    tools::runMarcImport(target, importHooks);
    printRun(mode, "import", importPeaks.done(), timer.elapsed(), importPeaks,
             responder.lastText + QStringLiteral(", %1 boxes").arg(responder.boxes));
}

// Rebuilds the first `count` records of `db` (by BRN) as Update BRNs does.
void rebuild(const char* mode, const db::Database& db, qint64 count)
{
    const auto brnAt = [&](qint64 offset) {
        return db::scalar(db, QStringLiteral("SELECT BRN FROM PUBS ORDER BY BRN LIMIT 1 OFFSET ?"), {offset}).toString();
    };
    count = qMin(count, pubsCount(db));
    if (count <= 0)
        return;
    bench::BenchResponder responder;
    QuarterPeaks peaks(count);
    tools::RebuildHooks hooks;
    hooks.showCurrent = [&](const QString&) { peaks.step(); };
    hooks.running = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    tools::runRecordRebuild(db, brnAt(0), brnAt(count - 1), hooks);
    printRun(mode, "rebuild", peaks.done(), timer.elapsed(), peaks, responder.lastText);
}

// yaz-marcdump reading the same file, when it is installed.
void compareWithYaz(const QString& file, qint64 records)
{
    const QString yaz = QStandardPaths::findExecutable(QStringLiteral("yaz-marcdump"));
    if (yaz.isEmpty())
        return;
    for (const char* output : {"marc", "line"}) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(yaz, {QStringLiteral("-i"), QStringLiteral("marc"), QStringLiteral("-o"), QString::fromLatin1(output), file});
        process.waitForFinished(-1);
        const qint64 ms = timer.elapsed();
        std::printf("yaz-marcdump -o %-4s %8lld records %9.3f s %9.0f records/s  (exit %d)\n", output,
                    static_cast<long long>(records), ms / 1000.0, ms > 0 ? records * 1000.0 / ms : 0, process.exitCode());
    }
}

// Creates the server database and a library in it; refuses one that exists.
db::Database newServerLibrary(const db::ServerAddress& address, const QString& photosFolder)
{
    if (bench::serverDatabaseExists(address))
        throw std::runtime_error(qPrintable(QStringLiteral("The database %1 exists already; drop it or name another.").arg(address.database)));
    bench::createServerDatabase(address);
    createServerLibrary(bench::connectString(address), photosFolder, std::nullopt);
    return db::Database::openServer(address);
}

db::Database newFileLibrary(const QString& folder)
{
    createFileLibrary(folder, std::nullopt);
    return db::Database::openFile(QDir(folder).filePath(QStringLiteral("data/Folivar.db")));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseTitlesAndServer(QCoreApplication::arguments(), 2000);
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_tools [--titles N] [--server HOST PORT USER DATABASE]\n");
        return 2;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    bench::CatalogueOptions catalogue;
    catalogue.titles = arguments->titles;
    catalogue.prices = true;
    try {
        std::printf("%d titles; peak RSS before: %.1f MiB\n", catalogue.titles, peakResidentKiB() / 1024.0);
        const db::Database fileSource = newFileLibrary(work.filePath(QStringLiteral("source")));
        bench::GenerateCatalogue(fileSource, catalogue);
        std::printf("peak RSS after generating: %.1f MiB\n", peakResidentKiB() / 1024.0);
        const QString fileFolder = work.filePath(QStringLiteral("file"));
        QDir().mkpath(fileFolder);
        exchange("file", fileSource, newFileLibrary(work.filePath(QStringLiteral("target"))), fileFolder);
        const QString exported = QDir(fileFolder).filePath(tools::ExchangeFileName);
        std::printf("USMARC.TXT: %.1f MiB\n", QFileInfo(exported).size() / 1048576.0);
        compareWithYaz(exported, pubsCount(fileSource));
        rebuild("file", fileSource, RebuiltRecords);

        if (arguments->server) {
            const db::Database serverSource = newServerLibrary(*arguments->server, work.filePath(QStringLiteral("photos")));
            bench::GenerateCatalogue(serverSource, catalogue);
            db::ServerAddress fresh = *arguments->server;
            fresh.database += QStringLiteral("_import");
            const QString serverFolder = work.filePath(QStringLiteral("server"));
            QDir().mkpath(serverFolder);
            exchange("server", serverSource, newServerLibrary(fresh, work.filePath(QStringLiteral("photos_import"))),
                     serverFolder);
            rebuild("server", serverSource, RebuiltRecords);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

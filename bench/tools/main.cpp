// bench_tools: the MARC exchange and the batch rebuild on a generated
// catalogue.
//
//   bench_tools [--titles N] [--records M] [--file FOLDER] [--server HOST PORT USER DATABASE]
//
// Uses the file library in FOLDER (a temporary folder unless given; none
// when only a server is given) and, with a server, the database DATABASE;
// either is created and filled with N
// titles (2,000 unless given) when it does not exist yet. On each, in a
// fresh connection with the programs' own settings every time: exports the
// first M records (all unless given) to USMARC.TXT, imports that file into
// the same library (so that it grows by M records) and rebuilds the derived
// data of the records the import made, as Update BRNs does, and imports the
// same records once more through the staged import's phase II (staged as
// SA MARC rows first, untimed). Prints records
// per second, for the imports also the rates of the first and last 10,000
// records they write (from the first record written), and the process's
// peak resident memory (getrusage) and its anonymous resident memory at each
// quarter of every run: the peak grows with the part of the library file
// SQLite maps into memory and with the exchange file the import maps; the
// anonymous part, our own memory and SQLite's page cache (64 MiB at most as
// shipped), stays flat. The machine's cores and load average, and a server's
// settings, are printed with the figures. The import's read of the file
// (mapped, every record cut and checked in one pass) is timed apart and,
// when yaz-marcdump is on the path, set against its reading the same file:
// the aim is no longer than yaz-marcdump. The mapping of the records to
// catalogue rows, which the import does as it writes each, is timed apart
// too.
#include "common/bench_responder.h"
#include "common/catalogue_generator.h"
#include "common/run_conditions.h"
#include "common/server_database.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "shared/marc_tables.h"
#include "stackhold/tools/exchange_file_check.h"
#include "stackhold/tools/export_run.h"
#include "stackhold/tools/import_mapping.h"
#include "stackhold/tools/import_run.h"
#include "stackhold/tools/iso2709/iso2709_reader.h"
#include "stackhold/tools/record_rebuild.h"
#include "stackhold/tools/staged_phases.h"
#include "shared/text_helpers.h"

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
#include <functional>
#include <optional>
#include <stdexcept>

using namespace folivar;

namespace {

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

QString highestBrn(const db::Database& db)
{
    return db::scalar(db, QStringLiteral("SELECT max(BRN) FROM PUBS")).toString();
}

// The time at every 10,000th record written, for the rates of the first and
// the last 10,000 records a run writes: the clock starts when the first
// record is written, so the reading and checking of the file before it and
// the run's start count in neither.
class TenThousands {
public:
    void step()
    {
        if (done_++ == 0)
            clock_.start();
        else if (done_ % kStep == 0)
            marks_.append(clock_.nsecsElapsed() / 1e6);
    }
    QString text() const
    {
        if (marks_.size() < 2)
            return QStringLiteral("fewer than 20,000 records");
        // The first mark comes 9,999 records after the clock started.
        const double first = (kStep - 1) * 1000.0 / qMax(0.001, marks_.front());
        const double last = kStep * 1000.0 / qMax(0.001, marks_.back() - marks_[marks_.size() - 2]);
        return QStringLiteral("written: first 10,000 at %1 records/s, last 10,000 at %2 records/s: first/last %3")
            .arg(first, 0, 'f', 0)
            .arg(last, 0, 'f', 0)
            .arg(first / last, 0, 'f', 2);
    }

private:
    static constexpr qint64 kStep = 10000;
    QElapsedTimer clock_;
    qint64 done_ = 0;
    QList<double> marks_;
};

void printLoad()
{
    std::printf("       (%s)\n", qPrintable(bench::machineConditions()));
}

// The import's read of its file, timed apart: the file mapped and every
// record cut and checked, in one pass. Then, not part of the read, the
// records mapped to their catalogue rows as the import maps each before it
// writes it. Answers the read in ms.
double timeImportRead(const db::Database& db, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    const uchar* bytes = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
    if (!bytes)
        throw std::runtime_error(file.errorString().toStdString());
    const tools::ExchangeRecords read = tools::checkExchangeRecords(QByteArrayView(bytes, file.size()));
    const double readMs = timer.nsecsElapsed() / 1e6;
    const auto records = static_cast<long long>(read.records.size());
    std::printf("import read   %8lld records %9.3f s %9.0f records/s  (mapped, cut and checked in one pass)%s\n", records,
                readMs / 1000, records * 1000.0 / qMax(0.001, readMs),
                read.fault.isEmpty() ? "" : qPrintable(QStringLiteral("  ") + read.fault));
    const tools::MarcCodeMap codes(ReadMARCCodes(db));
    timer.restart();
    qsizetype rows = 0;
    for (const QByteArrayView record : read.records)
        rows += tools::mapRecord(record, codes).rows.size();
    const double mapMs = timer.nsecsElapsed() / 1e6;
    std::printf("import map    %8lld records %9.3f s %9.0f records/s  (to %lld catalogue rows, as each is written)\n",
                records, mapMs / 1000, records * 1000.0 / qMax(0.001, mapMs), static_cast<long long>(rows));
    return readMs;
}

// yaz-marcdump reading the same file, when it is installed; prints whether
// the import's read (readMs) took no longer than the faster of its two runs.
void compareWithYaz(const QString& file, qint64 records, double readMs)
{
    const QString yaz = QStandardPaths::findExecutable(QStringLiteral("yaz-marcdump"));
    if (yaz.isEmpty())
        return;
    double fastest = 0;
    for (const char* output : {"marc", "line"}) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(yaz, {QStringLiteral("-i"), QStringLiteral("marc"), QStringLiteral("-o"), QString::fromLatin1(output), file});
        process.waitForFinished(-1);
        const double ms = timer.nsecsElapsed() / 1e6;
        fastest = fastest > 0 ? qMin(fastest, ms) : ms;
        std::printf("yaz-marcdump -o %-4s %8lld records %9.3f s %9.0f records/s  (exit %d)\n", output,
                    static_cast<long long>(records), ms / 1000.0, records * 1000.0 / qMax(0.001, ms), process.exitCode());
    }
    std::printf("import read / faster yaz-marcdump: %.2f  (aim at most 1) %s\n", readMs / fastest,
                readMs <= fastest ? "met" : "MISSED");
}

// Exports the first `records` records of the library to `folder`/USMARC.TXT
// and imports that file into the same library, each in a fresh connection
// that `open` gives; prints the figures of both.
void exchange(const char* mode, const std::function<db::Database()>& open, qint64 records, const QString& folder)
{
    bench::BenchResponder responder;
    QuarterPeaks exportPeaks(records);
    tools::ExportHooks exportHooks;
    exportHooks.showCurrent = [&](const QString&) { exportPeaks.step(); };
    exportHooks.running = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    tools::runMarcExport(open(), folder, QStringLiteral("00000000"), PadNumber(QString::number(records)), exportHooks);
    printRun(mode, "export", exportPeaks.done(), timer.elapsed(), exportPeaks, responder.lastText);
    printLoad();

    const QString exported = QDir(folder).filePath(tools::ExchangeFileName);
    std::printf("USMARC.TXT: %.1f MiB\n", QFileInfo(exported).size() / 1048576.0);
    compareWithYaz(exported, records, timeImportRead(open(), exported));

    responder.pick = exported;
    responder.boxes = 0;
    QuarterPeaks importPeaks(records);
    TenThousands rates;
    tools::ImportHooks importHooks;
    importHooks.showBrn = [&](const QString&) {
        importPeaks.step();
        rates.step();
    };
    importHooks.stopRequested = [] { return false; };
    timer.restart();
    tools::runMarcImport(open(), importHooks);
    printRun(mode, "import", importPeaks.done(), timer.elapsed(), importPeaks,
             responder.lastText + QStringLiteral(", %1 boxes").arg(responder.boxes));
    std::printf("       %s\n", qPrintable(rates.text()));
    printLoad();
}

// Rebuilds the records from `first` to the library's last one as Update
// BRNs does, in a fresh connection.
void rebuild(const char* mode, const db::Database& db, const QString& first)
{
    const QString last = highestBrn(db);
    const qint64 count = db::scalar(db, QStringLiteral("SELECT count(*) FROM PUBS WHERE BRN >= ?"), {first}).toLongLong();
    if (count <= 0)
        return;
    bench::BenchResponder responder;
    QuarterPeaks peaks(count);
    tools::RebuildHooks hooks;
    hooks.showCurrent = [&](const QString&) { peaks.step(); };
    hooks.running = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    tools::runRecordRebuild(db, first, last, hooks);
    printRun(mode, "rebuild", peaks.done(), timer.elapsed(), peaks, responder.lastText);
    printLoad();
}

// The exported records as staging rows of the staged import, SeqNo from 1:
// the same frame with SA MARC's separators ("#" after the directory and
// every field, "$" before every subfield, "*" at the end) behind a prefix
// of five characters, one character a byte so that the offsets hold.
void stageRecords(const db::Database& db, const QString& exported)
{
    QFile file(exported);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    iso2709::RecordReader reader(file);
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("DELETE FROM BRNImportExport"));
    db::Statement insert(db, QStringLiteral("INSERT INTO BRNImportExport (SeqNo, MARCString) VALUES (?, ?)"));
    qint64 seqNo = 0;
    while (const auto record = reader.next()) {
        QByteArray staged = "SA001" + *record;
        staged.replace('\x1e', '#').replace('\x1f', '$').replace('\x1d', '*');
        insert.run({++seqNo, QString::fromLatin1(staged)});
    }
    tx.commit();
}

// The staged import's phase II over the exported records, staged first (not
// timed), in a fresh connection.
void stagedImport(const char* mode, const std::function<db::Database()>& open, const QString& exported, qint64 records)
{
    stageRecords(open(), exported);
    bench::BenchResponder responder;
    QuarterPeaks peaks(records);
    TenThousands rates;
    tools::StagedHooks hooks;
    hooks.showText1 = [&](const QString&) {
        peaks.step();
        rates.step();
    };
    hooks.showText2 = [](const QString&) {};
    QElapsedTimer timer;
    timer.start();
    tools::runStagingPhase2(open(), hooks);
    printRun(mode, "staged", peaks.done(), timer.elapsed(), peaks,
             responder.lastText + QStringLiteral(", %1 boxes").arg(responder.boxes));
    std::printf("       %s\n", qPrintable(rates.text()));
    printLoad();
}

// The server library at the address, created and filled when the database
// does not exist yet.
void ensureServerLibrary(const db::ServerAddress& address, const QString& photosFolder, const bench::CatalogueOptions& catalogue)
{
    if (bench::serverDatabaseExists(address))
        return;
    bench::createServerDatabase(address);
    createServerLibrary(bench::connectString(address), photosFolder, std::nullopt);
    bench::GenerateCatalogue(db::Database::openServer(address), catalogue);
}

// The file library in the folder, created and filled when it has none yet.
QString ensureFileLibrary(const QString& folder, const bench::CatalogueOptions& catalogue)
{
    const QString file = QDir(folder).filePath(QStringLiteral("data/Folivar.db"));
    if (QFileInfo::exists(file))
        return file;
    createFileLibrary(folder, std::nullopt);
    bench::GenerateCatalogue(db::Database::openFile(file), catalogue);
    return file;
}

// Exports, imports and rebuilds on one library, each in a fresh connection.
void measure(const char* mode, const std::function<db::Database()>& open, qint64 records, const QString& folder)
{
    const db::Database library = open();
    const QString server = bench::serverConditions(library);
    if (!server.isEmpty())
        std::printf("server: %s\n", qPrintable(server));
    const QString firstNew = PadNumber(QString::number(db::scalar(library, QStringLiteral("SELECT nextbrn FROM GLOBAL")).toLongLong()));
    QDir().mkpath(folder);
    exchange(mode, open, records, folder);
    const QString exported = QDir(folder).filePath(tools::ExchangeFileName);
    rebuild(mode, open(), firstNew);
    stagedImport(mode, open, exported, records);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    QString folder;
    qint64 records = 0;
    for (qsizetype i = 1; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--file")) {
            folder = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == QLatin1String("--records")) {
            records = args[i + 1].toLongLong();
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    const auto arguments = bench::parseTitlesAndServer(args, 2000);
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_tools [--titles N] [--records M] [--file FOLDER] [--server HOST PORT USER DATABASE]\n");
        return 2;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // A server alone measures the server alone; otherwise the file library,
    // in a temporary folder unless one is given, comes first.
    const bool fileMode = !folder.isEmpty() || !arguments->server;
    if (folder.isEmpty())
        folder = work.filePath(QStringLiteral("library"));
    bench::CatalogueOptions catalogue;
    catalogue.titles = arguments->titles;
    catalogue.prices = true;
    if (records <= 0)
        records = catalogue.titles;
    try {
        std::printf("%d titles, %lld records exchanged; peak RSS before: %.1f MiB\n", catalogue.titles,
                    static_cast<long long>(records), peakResidentKiB() / 1024.0);
        if (fileMode) {
            const QString file = ensureFileLibrary(folder, catalogue);
            std::printf("peak RSS after generating: %.1f MiB\n", peakResidentKiB() / 1024.0);
            measure("file", [&] { return db::Database::openFile(file); }, records, work.filePath(QStringLiteral("file")));
        }

        if (arguments->server) {
            ensureServerLibrary(*arguments->server, work.filePath(QStringLiteral("photos")), catalogue);
            const db::ServerAddress address = *arguments->server;
            measure("server", [&] { return db::Database::openServer(address); }, records, work.filePath(QStringLiteral("server")));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// bench_desk: the circulation desk from scan to screen on a generated
// library, in file mode and, given a server, in server mode.
//
//   bench_desk [--titles N] [--operations N] [--file FOLDER] [--server HOST PORT USER DATABASE]
//
// The generated library has N titles (100,000 unless given; 500,000 is the
// full size) with two copies a title, a member for every five titles, two
// returned loans a copy and one copy in 17 on loan, a posting for every title
// and a bespeak for every 25 titles. It is kept, in FOLDER (a temporary
// folder unless given) and in the server's DATABASE, and generated only when
// it is not there yet; every run works on a copy of it (a temporary folder;
// the database DATABASE_desk, made from DATABASE and dropped at the end).
// On the copy a bulk job runs first, Update BRNs over its last 10,000 titles
// on a connection that stays open as Stackhold's would, and the desk is timed
// right after it: the real desk driven offscreen (member entry, item scan,
// issue, return, fine receipt, renewal; 500 of each unless given).
#include "common/bench_responder.h"
#include "common/catalogue_generator.h"
#include "common/run_conditions.h"
#include "common/server_database.h"
#include "desk_timings.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "shared/text_helpers.h"
#include "stackhold/tools/record_rebuild.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace folivar;

namespace {

constexpr int kRebuiltTitles = 10000;

bench::CatalogueOptions deskCatalogue(int titles)
{
    bench::CatalogueOptions options;
    options.titles = titles;
    options.secondCopyEvery = 1;
    options.members = titles / 5;
    options.openLoanEvery = 17;
    options.returnedLoans = 2;
    options.ledgerRows = titles;
    options.bespeaks = titles / 25;
    return options;
}

// "--NAME VALUE" taken out of the arguments; `absent` when not there, an
// empty text when its value is missing.
QString takeOption(QStringList& args, const QString& name, const QString& absent)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return absent;
    if (at + 1 >= args.size())
        return {};
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

// The generated file library in `folder`, made when it has none. It is made
// beside it and takes its name only when whole, so that a run stopped while
// generating leaves no half library to be timed later.
void ensureFileLibrary(const QString& folder, const bench::CatalogueOptions& catalogue)
{
    if (QFile::exists(QDir(folder).filePath(QStringLiteral("data/Folivar.db"))))
        return;
    const QString partial = folder + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    createFileLibrary(partial, std::nullopt);
    bench::GenerateCatalogue(db::Database::openFile(QDir(partial).filePath(QStringLiteral("data/Folivar.db"))), catalogue);
    QDir(folder).removeRecursively();
    if (!QDir().rename(partial, folder))
        throw std::runtime_error("cannot rename " + partial.toStdString());
}

// The generated server library in `address`'s database, made when there is
// none; as for the file, under another name until it is whole.
void ensureServerLibrary(const db::ServerAddress& address, const QString& photosFolder,
                         const bench::CatalogueOptions& catalogue)
{
    if (bench::serverDatabaseExists(address))
        return;
    db::ServerAddress partial = address;
    partial.database += QStringLiteral("_partial");
    bench::dropServerDatabase(partial);
    bench::createServerDatabase(partial);
    createServerLibrary(bench::connectString(partial), photosFolder, std::nullopt);
    bench::GenerateCatalogue(db::Database::openServer(partial), catalogue);
    bench::renameServerDatabase(partial, address.database);
}

// The library files of `from` copied into `to`.
void copyFileLibrary(const QString& from, const QString& to)
{
    const QDir source(QDir(from).filePath(QStringLiteral("data")));
    const QDir target(QDir(to).filePath(QStringLiteral("data")));
    QDir().mkpath(target.path());
    for (const QString& name : source.entryList({QStringLiteral("*.db")}, QDir::Files))
        if (!QFile::copy(source.filePath(name), target.filePath(name)))
            throw std::runtime_error("cannot copy " + source.filePath(name).toStdString());
}

// Update BRNs over the library's last titles, as a librarian's bulk job.
void rebuildLastTitles(const char* mode, const db::Database& db)
{
    const qint64 last = db::scalar(db, QStringLiteral("SELECT max(BRN) FROM PUBS")).toLongLong();
    const QString first = PadNumber(QString::number(qMax<qint64>(1, last - kRebuiltTitles + 1)));
    bench::BenchResponder responder;
    tools::RebuildHooks hooks;
    hooks.showCurrent = [](const QString&) {};
    hooks.running = [] { return true; };
    QElapsedTimer timer;
    timer.start();
    tools::runRecordRebuild(db, first, PadNumber(QString::number(last)), hooks);
    std::printf("%-6s bulk job before the desk: Update BRNs %s to %08lld in %.1f s (%s)\n", mode, qPrintable(first), last,
                timer.elapsed() / 1000.0, qPrintable(responder.lastText));
    std::fflush(stdout);
}

// Prepares the desk's work on the copy, runs the bulk job and times the desk.
void timeCopy(const char* mode, const std::function<db::Database()>& open, const QString& commandLine,
              const QString& workingFolder, int operations)
{
    const bench::DeskWork desk = bench::PrepareDeskWork(open(), operations);
    const db::Database stackhold = open();
    rebuildLastTitles(mode, stackhold);
    bench::TimeDesk(mode, commandLine, workingFolder, desk);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform says at every window it raises that it cannot;
    // the figures stay readable without.
    static const QtMessageHandler shown = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("This plugin does not support")))
            shown(type, context, text);
    });
    QStringList args = QCoreApplication::arguments();
    const int operations = takeOption(args, QStringLiteral("--operations"), QStringLiteral("500")).toInt();
    QTemporaryDir work;
    const QString kept = takeOption(args, QStringLiteral("--file"), work.filePath(QStringLiteral("generated")));
    const auto arguments = bench::parseTitlesAndServer(args, 100000, 1000);
    if (!arguments || operations <= 0 || kept.isEmpty()) {
        std::fprintf(stderr, "usage: bench_desk [--titles N] [--operations N] [--file FOLDER] "
                             "[--server HOST PORT USER DATABASE]\n");
        return 2;
    }
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const bench::CatalogueOptions catalogue = deskCatalogue(arguments->titles);
    bench::printMachineConditions();
    std::printf("library: %d titles, %d members, one copy in %d on loan, %d returned loans a copy, %d postings, "
                "%d bespeaks; %d operations of each kind\n",
                catalogue.titles, catalogue.members, catalogue.openLoanEvery, catalogue.returnedLoans,
                catalogue.ledgerRows, catalogue.bespeaks, operations);
    std::fflush(stdout);
    try {
        ensureFileLibrary(kept, catalogue);
        const QString folder = work.filePath(QStringLiteral("file"));
        copyFileLibrary(kept, folder);
        const QString file = QDir(folder).filePath(QStringLiteral("data/Folivar.db"));
        timeCopy("file", [&] { return db::Database::openFile(file); }, QString(), folder, operations);

        if (arguments->server) {
            const db::ServerAddress generated = *arguments->server;
            ensureServerLibrary(generated, work.filePath(QStringLiteral("photos")), catalogue);
            db::ServerAddress copy = generated;
            copy.database += QStringLiteral("_desk");
            bench::copyServerDatabase(generated, copy.database);
            bench::printRunConditions(db::Database::openServer(copy));
            timeCopy("server", [&] { return db::Database::openServer(copy); }, bench::connectString(copy),
                     work.filePath(QStringLiteral("photos")), operations);
            bench::dropServerDatabase(copy);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_desk: %s\n", e.what());
        return 1;
    }
    return 0;
}

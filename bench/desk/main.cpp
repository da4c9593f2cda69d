// bench_desk: the circulation desk from scan to screen on a generated
// library, in file mode and, given a server, in server mode.
//
//   bench_desk [--titles N] [--operations N] [--server HOST PORT USER DATABASE]
//
// Builds a file library of N titles (100,000 unless given; 500,000 is the
// full size) with two copies a title, a member for every five titles, two
// returned loans a copy and one copy in 17 on loan, a posting for every title
// and a bespeak for every 25 titles, then drives the real desk offscreen
// (member entry, item scan, issue, return, renewal; 500 of each unless
// given). With a server, does the same in DATABASE, which is created and
// must not exist yet.
#include "common/catalogue_generator.h"
#include "common/run_conditions.h"
#include "common/server_database.h"
#include "desk_timings.h"

#include "newlibrary/new_library.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace folivar;

namespace {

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

// "--operations N" taken out of the arguments; 500 when absent, 0 when not a
// positive number.
int takeOperations(QStringList& args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--operations"));
    if (at < 0)
        return 500;
    if (at + 1 >= args.size())
        return 0;
    const int n = args[at + 1].toInt();
    args.remove(at, 2);
    return std::max(n, 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const int operations = takeOperations(args);
    const auto arguments = bench::parseTitlesAndServer(args, 100000, 1000);
    if (!arguments || operations == 0) {
        std::fprintf(stderr, "usage: bench_desk [--titles N] [--operations N] [--server HOST PORT USER DATABASE]\n");
        return 2;
    }
    QTemporaryDir work;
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
        const QString folder = work.filePath(QStringLiteral("file"));
        createFileLibrary(folder, std::nullopt);
        {
            const db::Database file = db::Database::openFile(QDir(folder).filePath(QStringLiteral("data/Folivar.db")));
            bench::GenerateCatalogue(file, catalogue);
            const bench::DeskWork desk = bench::PrepareDeskWork(file, operations);
            bench::TimeDesk("file", QString(), folder, desk);
        }
        if (arguments->server) {
            if (bench::serverDatabaseExists(*arguments->server))
                throw std::runtime_error("the server database exists already; drop it or name another");
            bench::createServerDatabase(*arguments->server);
            const QString connect = bench::connectString(*arguments->server);
            const QString photos = work.filePath(QStringLiteral("photos"));
            createServerLibrary(connect, photos, std::nullopt);
            const db::Database server = db::Database::openServer(*arguments->server);
            bench::printRunConditions(server);
            bench::GenerateCatalogue(server, catalogue);
            const bench::DeskWork desk = bench::PrepareDeskWork(server, operations);
            bench::TimeDesk("server", connect, photos, desk);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_desk: %s\n", e.what());
        return 1;
    }
    return 0;
}

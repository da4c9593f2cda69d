// bench_authorities: Relink, Merge and Delete of one authority linked from
// 10,000 records, and a renumbering run over every authority, among 100,000
// authorities of which 1,000 share their number with an authority of another
// type.
//
//   bench_authorities [--titles N] [--server HOST PORT USER DATABASE]
//
// Builds a file library of N titles (20,000 unless given; at least 10,000)
// in a temporary folder, brings it to 100,000 authorities, links one of them
// from the first 10,000 records and gives 1,000 of their numbers a second
// authority of another type; then times the Relink of that authority, its
// Merge into the next one (which takes its 10,000 links), the Delete of that
// one with the links, and the renumbering run over the whole number range.
// With a server, does the same in DATABASE (created; it must not exist yet).
#include "common/authority_load.h"
#include "common/bench_responder.h"
#include "common/catalogue_generator.h"
#include "common/server_database.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "shared/status_label.h"
#include "stackhold/authorities/authority_merge.h"
#include "stackhold/authorities/authority_renumbering.h"
#include "stackhold/authorities/authority_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace folivar;

namespace {

constexpr int Authorities = 100000;
constexpr int LinkedRecords = 10000;
constexpr int SharedNumbers = 1000;
constexpr qint64 RenumberingBudgetMs = 3 * 60 * 1000;

void measure(const char* mode, const db::Database& db, int titles)
{
    bench::CatalogueOptions catalogue;
    catalogue.titles = titles;
    bench::GenerateCatalogue(db, catalogue);
    bench::AddAuthorityLoad(db, Authorities, LinkedRecords);
    bench::AddSharedNumbers(db, SharedNumbers);
    const QString type = QStringLiteral("PERS");
    const QString master = QStringLiteral("%1").arg(bench::HeavyAuthority.toInt() + 1, 8, 10, QLatin1Char('0'));
    const auto linkedTo = [&](const QString& arn) {
        return db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE KeyValue = ?"), {arn}).toInt();
    };
    QElapsedTimer timer;
    timer.start();
    authorities::relinkAuthority(db, type, bench::HeavyAuthority);
    const qint64 relink = timer.restart();
    authorities::mergeAuthority(db, type, master, bench::HeavyAuthority);
    const qint64 merge = timer.restart();
    const int moved = linkedTo(master);
    authorities::deleteAuthority(db, type, master);
    const qint64 removal = timer.elapsed();
    std::printf("%-6s relink %8.3f s   merge %8.3f s (links moved: %d)   delete %8.3f s (linked rows left: %d)\n", mode,
                relink / 1000.0, merge / 1000.0, moved, removal / 1000.0, linkedTo(master));
    std::fflush(stdout);

    bench::BenchResponder responder;
    authorities::RenumberRun run(db);
    int walked = 0;
    run.showBoxes = [&] { ++walked; };
    // A run that would outlast the budget is stopped as "&Cancel" stops it;
    // its rate then stands for the whole range.
    run.betweenSteps = [&] {
        YieldToWindows();
        if (timer.elapsed() > RenumberingBudgetMs)
            run.running = false;
    };
    timer.restart();
    run.run();
    const qint64 renumbering = timer.elapsed();
    const int stillShared = db::scalar(db, QStringLiteral("SELECT count(*) FROM (SELECT ARN FROM AUTHORITIES GROUP BY ARN "
                                                          "HAVING count(*) > 1) shared")).toInt();
    std::printf("%-6s renumbering %8.3f s, %d authorities walked (%.0f a second), numbers still shared: %d (%s)\n", mode,
                renumbering / 1000.0, walked - 1, (walked - 1) * 1000.0 / qMax<qint64>(1, renumbering), stillShared,
                qPrintable(responder.lastText));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseTitlesAndServer(QCoreApplication::arguments(), 20000, LinkedRecords);
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_authorities [--titles N (>= 10000)] [--server HOST PORT USER DATABASE]\n");
        return 2;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    try {
        createFileLibrary(work.path(), std::nullopt);
        measure("file", db::Database::openFile(QDir(work.path()).filePath(QStringLiteral("data/Folivar.db"))), arguments->titles);
        if (arguments->server) {
            if (bench::serverDatabaseExists(*arguments->server))
                throw std::runtime_error("The server database exists already; drop it or name another.");
            bench::createServerDatabase(*arguments->server);
            createServerLibrary(bench::connectString(*arguments->server), work.filePath(QStringLiteral("photos")), std::nullopt);
            measure("server", db::Database::openServer(*arguments->server), arguments->titles);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

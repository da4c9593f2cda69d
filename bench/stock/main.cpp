// bench_stock: the budget calculation ("&Calc") on a generated catalogue.
//
//   bench_stock [--titles N] [--server HOST PORT USER DATABASE]
//
// Builds a file library of N titles (100,000 unless given) whose copies carry
// a price and a stock date, and times the calculation twice (the first run
// adds every budget row, the second finds them there); with a server, does
// the same in DATABASE, which is created and must not exist yet.
#include "common/catalogue_generator.h"
#include "common/server_database.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "stackhold/stock/budget_calculation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace folivar;

namespace {

void timeCalculation(const char* mode, const db::Database& db)
{
    const stock::BudgetPeriods periods{QDate(2015, 1, 1), QDate(2020, 1, 1)};
    const qint64 copies = db::scalar(db, QStringLiteral("SELECT count(*) FROM STOCK")).toLongLong();
    for (const char* run : {"first", "second"}) {
        QElapsedTimer timer;
        timer.start();
        stock::CalculateBudgets(db, periods);
        const qint64 rows = db::scalar(db, QStringLiteral("SELECT count(*) FROM BUDGETS")).toLongLong();
        std::printf("%-6s %-6s calc: %lld copies, %lld budget rows, %.3f s\n", mode, run,
                    static_cast<long long>(copies), static_cast<long long>(rows), timer.elapsed() / 1000.0);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto arguments = bench::parseTitlesAndServer(QCoreApplication::arguments(), 100000);
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_stock [--titles N] [--server HOST PORT USER DATABASE]\n");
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
    catalogue.stockDates = true;
    try {
        const QString folder = work.filePath(QStringLiteral("file"));
        createFileLibrary(folder, std::nullopt);
        const db::Database file = db::Database::openFile(QDir(folder).filePath(QStringLiteral("data/Folivar.db")));
        bench::GenerateCatalogue(file, catalogue);
        timeCalculation("file", file);
        if (arguments->server) {
            if (bench::serverDatabaseExists(*arguments->server))
                throw std::runtime_error("the server database exists already; drop it or name another");
            bench::createServerDatabase(*arguments->server);
            createServerLibrary(bench::connectString(*arguments->server), work.filePath(QStringLiteral("photos")),
                                std::nullopt);
            const db::Database server = db::Database::openServer(*arguments->server);
            bench::GenerateCatalogue(server, catalogue);
            timeCalculation("server", server);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stock: %s\n", e.what());
        return 1;
    }
    return 0;
}

// bench_search: builds a large library and measures the catalogue search.
//
//   bench_search generate --file FOLDER | --server HOST PORT USER DATABASE
//                [--titles N] [--prices] [--stock-dates] [--members N]
//                [--loan-every N] [--returned-loans N]
//   bench_search run [--file FOLDER] [--server HOST PORT USER DATABASE]
//                [--titles N] [--mmap BYTES]
//
// The file library is FOLDER/data/Folivar.db; the server database is
// created when it does not exist. N is 500,000 unless given; the other
// generator options are those of bench::CatalogueOptions. A run with both
// a folder and a server measures both on the same requests and prints the
// server's times over the file's per band, and the searches whose answers
// differ; each search runs on both, in turns, so that both meet the same
// load. --mmap maps that much of the file into memory (SQLite's
// mmap_size) before measuring.
#include "common/catalogue_generator.h"
#include "common/run_conditions.h"
#include "common/server_database.h"
#include "search_timings.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <optional>

using namespace folivar;

namespace {

struct Arguments {
    QString command;
    QString folder;
    std::optional<db::ServerAddress> server;
    bench::CatalogueOptions catalogue;
    qint64 mmap = 0;
};

std::optional<Arguments> parse(const QStringList& args)
{
    Arguments a;
    if (args.size() < 3)
        return std::nullopt;
    a.command = args[1];
    for (int i = 2; i < args.size();) {
        const QString& option = args[i];
        const bool hasValue = i + 1 < args.size();
        if (option == QLatin1String("--file") && hasValue) {
            a.folder = args[i + 1];
            i += 2;
        } else if (option == QLatin1String("--server") && bench::serverOption(args, i)) {
            a.server = bench::serverOption(args, i);
            i += 5;
        } else if (option == QLatin1String("--prices") || option == QLatin1String("--stock-dates")) {
            (option == QLatin1String("--prices") ? a.catalogue.prices : a.catalogue.stockDates) = true;
            ++i;
        } else if (hasValue && option == QLatin1String("--titles")) {
            a.catalogue.titles = args[i + 1].toInt();
            i += 2;
        } else if (hasValue && option == QLatin1String("--members")) {
            a.catalogue.members = args[i + 1].toInt();
            i += 2;
        } else if (hasValue && option == QLatin1String("--loan-every")) {
            a.catalogue.openLoanEvery = args[i + 1].toInt();
            i += 2;
        } else if (hasValue && option == QLatin1String("--returned-loans")) {
            a.catalogue.returnedLoans = args[i + 1].toInt();
            i += 2;
        } else if (hasValue && option == QLatin1String("--mmap")) {
            a.mmap = args[i + 1].toLongLong();
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    const bool oneLibrary = a.folder.isEmpty() != !a.server.has_value();
    if (a.command == QLatin1String("generate") && oneLibrary)
        return a;
    if (a.command == QLatin1String("run") && (!a.folder.isEmpty() || a.server))
        return a;
    return std::nullopt;
}

std::vector<bench::SearchFigures> measure(const std::vector<db::Database>& databases, const Arguments& a)
{
    ProgramScope scope;
    for (const db::Database& db : databases)
        if (a.mmap > 0 && db.engine() == db::Engine::SQLite)
            db::scalar(db, QStringLiteral("PRAGMA mmap_size = %1").arg(a.mmap));
    return bench::MeasureSearches(databases, a.catalogue.titles);
}

QString fileDatabase(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("data/Folivar.db"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto arguments = parse(QApplication::arguments());
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_search generate --file FOLDER | --server HOST PORT USER DATABASE [--titles N] "
                             "[--prices] [--stock-dates] [--members N] [--loan-every N] [--returned-loans N]\n"
                             "       bench_search run [--file FOLDER] [--server HOST PORT USER DATABASE] [--titles N] "
                             "[--mmap BYTES]\n");
        return 2;
    }
    try {
        if (arguments->command == QLatin1String("generate")) {
            if (arguments->server) {
                if (!bench::serverDatabaseExists(*arguments->server))
                    bench::createServerDatabase(*arguments->server);
                createServerLibrary(bench::connectString(*arguments->server), QDir::temp().filePath(QStringLiteral("bench_search")),
                                    std::nullopt);
                bench::GenerateCatalogue(db::Database::openServer(*arguments->server), arguments->catalogue);
            } else {
                createFileLibrary(arguments->folder, std::nullopt);
                bench::GenerateCatalogue(db::Database::openFile(fileDatabase(arguments->folder)), arguments->catalogue);
            }
            return 0;
        }
        std::vector<db::Database> databases;
        if (!arguments->folder.isEmpty())
            databases.push_back(db::Database::openFile(fileDatabase(arguments->folder)));
        if (arguments->server)
            databases.push_back(db::Database::openServer(*arguments->server));
        bench::printMachineConditions();
        for (const db::Database& db : databases) {
            const QString server = bench::serverConditions(db);
            if (!server.isEmpty())
                std::printf("server: %s\n", qPrintable(server));
        }
        const std::vector<bench::SearchFigures> figures = measure(databases, *arguments);
        if (figures.size() == 2)
            bench::PrintComparison(figures[0], figures[1]);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

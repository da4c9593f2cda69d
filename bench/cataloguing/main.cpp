// bench_cataloguing: builds a large library and measures the record editors
// and fast cataloguing.
//
//   bench_cataloguing generate --file FOLDER | --server HOST PORT USER DATABASE [--titles N]
//   bench_cataloguing run --file FOLDER | --server HOST PORT USER DATABASE [--titles N]
//
// Times the logic behind the windows, not the windows: the output says so.
// The library holds N titles (500,000 unless given), two copies each and two
// returned loans a copy besides the open ones. The file library is
// FOLDER/data/Folivar.db; the server database is created when it does not
// exist.
#include "cataloguing/editor_timings.h"
#include "cataloguing/fastcat_timings.h"
#include "common/catalogue_generator.h"
#include "common/run_conditions.h"
#include "common/server_database.h"

#include "newlibrary/new_library.h"
#include "platform/db/db_error.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <stdexcept>
#include <optional>

using namespace folivar;

namespace {

struct Arguments {
    QString command;
    QString folder;
    std::optional<db::ServerAddress> server;
    int titles = 500000;
};

std::optional<Arguments> parse(const QStringList& args)
{
    Arguments a;
    if (args.size() < 3)
        return std::nullopt;
    a.command = args[1];
    for (int i = 2; i < args.size();) {
        if (args[i] == QLatin1String("--file") && i + 1 < args.size()) {
            a.folder = args[i + 1];
            i += 2;
        } else if (args[i] == QLatin1String("--server") && bench::serverOption(args, i)) {
            a.server = bench::serverOption(args, i);
            i += 5;
        } else if (args[i] == QLatin1String("--titles") && i + 1 < args.size()) {
            a.titles = args[i + 1].toInt();
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    const bool oneLibrary = a.folder.isEmpty() != !a.server.has_value();
    const bool known = a.command == QLatin1String("generate") || a.command == QLatin1String("run");
    return oneLibrary && known && a.titles > 0 ? std::optional(a) : std::nullopt;
}

db::Database openLibrary(const Arguments& a)
{
    return a.server ? db::Database::openServer(*a.server)
                    : db::Database::openFile(QDir(a.folder).filePath(QStringLiteral("data/Folivar.db")));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto arguments = parse(QApplication::arguments());
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_cataloguing generate|run --file FOLDER | --server HOST PORT USER DATABASE "
                             "[--titles N]\n");
        return 2;
    }
    try {
        if (arguments->command == QLatin1String("generate")) {
            if (arguments->server) {
                if (!bench::serverDatabaseExists(*arguments->server))
                    bench::createServerDatabase(*arguments->server);
                createServerLibrary(bench::connectString(*arguments->server),
                                    QDir::temp().filePath(QStringLiteral("bench_cataloguing")), std::nullopt);
            } else {
                createFileLibrary(arguments->folder, std::nullopt);
            }
            bench::CatalogueOptions options;
            options.titles = arguments->titles;
            options.secondCopyEvery = 1;
            options.returnedLoans = 2;
            bench::GenerateCatalogue(openLibrary(*arguments), options);
            return 0;
        }
        ProgramScope scope;
        g().gDB = openLibrary(*arguments);
        g().gODBC = g().gDB.engine() == db::Engine::PostgreSQL;
        ReadGlobalRow();
        bench::printRunConditions(g().gDB);
        std::printf("timed: the logic behind the easy editor and Fast Cataloging (EditorCore, FastCatSession) with the "
                    "search windows and record dialogs left unshown; left out: the windows themselves (their drawing, "
                    "the copying of boxes to and from the screen, their events)\n");
        bench::MeasureEditors(g().gDB, arguments->titles);
        bench::MeasureFastCat(g().gDB, arguments->titles);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "FAILED: %s\n", e.what());
        return 1;
    }
    return 0;
}

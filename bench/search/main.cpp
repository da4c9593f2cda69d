// bench_search: builds a large library and measures the catalogue search.
//
//   bench_search generate --file FOLDER [--titles N]
//   bench_search generate --server HOST PORT USER DATABASE [--titles N]
//   bench_search run --file FOLDER [--titles N] [--mmap BYTES]
//   bench_search run --server HOST PORT USER DATABASE [--titles N]
//
// The file library is FOLDER/data/Folivar.db; the server database is
// created when it does not exist. N is 500,000 unless given. --mmap maps
// that much of the file into memory (SQLite's mmap_size) before measuring,
// to show what the file connection gains from it.
#include "catalogue_generator.h"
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
    db::ServerAddress server;
    bool onServer = false;
    int titles = 500000;
    qint64 mmap = 0;
};

std::optional<Arguments> parse(const QStringList& args)
{
    Arguments a;
    if (args.size() < 3)
        return std::nullopt;
    a.command = args[1];
    int i = 2;
    if (args[i] == QLatin1String("--file") && i + 1 < args.size()) {
        a.folder = args[i + 1];
        i += 2;
    } else if (args[i] == QLatin1String("--server") && i + 4 < args.size()) {
        a.onServer = true;
        a.server.host = args[i + 1];
        a.server.port = args[i + 2].toInt();
        a.server.user = args[i + 3];
        a.server.database = args[i + 4];
        i += 5;
    } else {
        return std::nullopt;
    }
    for (; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--titles"))
            a.titles = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--mmap"))
            a.mmap = args[i + 1].toLongLong();
        else
            return std::nullopt;
    }
    if (a.command != QLatin1String("generate") && a.command != QLatin1String("run"))
        return std::nullopt;
    return a;
}

QString connectString(const db::ServerAddress& s)
{
    return QStringLiteral("DSN=;UID=%1;PWD=;DATABASE=%2;SERVER=%3;PORT=%4").arg(s.user, s.database, s.host).arg(s.port);
}

void createServerDatabase(const db::ServerAddress& address)
{
    db::ServerAddress maintenance = address;
    maintenance.database = QStringLiteral("postgres");
    db::Database db = db::Database::openServer(maintenance);
    const bool exists = db::scalar(db, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {address.database}).toInt() > 0;
    if (!exists)
        db::execute(db, QStringLiteral("CREATE DATABASE \"%1\"").arg(QString(address.database).remove(u'"')));
    db.close();
}

db::Database open(const Arguments& a)
{
    if (a.onServer)
        return db::Database::openServer(a.server);
    return db::Database::openFile(QDir(a.folder).filePath(QStringLiteral("data/Folivar.db")));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto arguments = parse(QApplication::arguments());
    if (!arguments) {
        std::fprintf(stderr, "usage: bench_search generate|run --file FOLDER | --server HOST PORT USER DATABASE [--titles N] [--mmap BYTES]\n");
        return 2;
    }
    try {
        if (arguments->command == QLatin1String("generate")) {
            if (arguments->onServer) {
                createServerDatabase(arguments->server);
                createServerLibrary(connectString(arguments->server), QDir::temp().filePath(QStringLiteral("bench_search")), std::nullopt);
            } else {
                createFileLibrary(arguments->folder, std::nullopt);
            }
            bench::GenerateCatalogue(open(*arguments), arguments->titles);
            return 0;
        }
        ProgramScope scope;
        g().gDB = open(*arguments);
        g().gODBC = arguments->onServer;
        ReadGlobalRow();
        if (arguments->mmap > 0 && !arguments->onServer)
            db::scalar(g().gDB, QStringLiteral("PRAGMA mmap_size = %1").arg(arguments->mmap));
        bench::MeasureSearches(g().gDB, arguments->titles);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

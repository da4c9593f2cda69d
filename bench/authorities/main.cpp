// bench_authorities: Relink and Delete of one authority linked from 10,000
// records, among 100,000 authorities.
//
//   bench_authorities [--titles N] [--server HOST PORT USER DATABASE]
//
// Builds a file library of N titles (20,000 unless given; at least 10,000)
// in a temporary folder, brings it to 100,000 authorities and links one of
// them from the first 10,000 records; then times the Relink and the Delete
// of that authority. With a server, does the same in DATABASE (created; it
// must not exist yet).
#include "common/authority_load.h"
#include "common/catalogue_generator.h"
#include "common/server_database.h"

#include "newlibrary/new_library.h"
#include "platform/db/sql.h"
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

void measure(const char* mode, const db::Database& db, int titles)
{
    bench::CatalogueOptions catalogue;
    catalogue.titles = titles;
    bench::GenerateCatalogue(db, catalogue);
    bench::AddAuthorityLoad(db, Authorities, LinkedRecords);
    const QString type = QStringLiteral("PERS");
    QElapsedTimer timer;
    timer.start();
    authorities::relinkAuthority(db, type, bench::HeavyAuthority);
    const qint64 relink = timer.restart();
    authorities::deleteAuthority(db, type, bench::HeavyAuthority);
    const qint64 removal = timer.elapsed();
    const int left = db::scalar(db, QStringLiteral("SELECT count(*) FROM CAT WHERE KeyValue = ?"), {bench::HeavyAuthority}).toInt();
    std::printf("%-6s relink %8.3f s   delete %8.3f s   (linked rows left: %d)\n", mode, relink / 1000.0, removal / 1000.0, left);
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

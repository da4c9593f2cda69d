/*
 * Checks the writing of PostgreSQL service files, from which libpq reads named connection
 * settings. An entry replaces the section of the same name, leaves the text around it alone and
 * creates the file if there is none. The last test lets psql connect through the result, so it
 * needs a PostgreSQL server and psql on the path.
 */
#include "platform/db/service_file.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

using namespace folivar;
using namespace folivar::db;

namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, which then fails the comparison with the
    // expected content.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test carries on
// after a failure here.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Mixed line ends, an indented key and a blank line would all change if the file were parsed and
// written out anew.
const QByteArray OtherSection = "# kept as it is\r\n[library_test]\nhost=db.example.org\n  port = 6543\n\n";

} // namespace

TEST(ServiceFile, TheServiceReplacesItsOlderSectionAndKeepsEveryOtherLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pg_service.conf"));
    const QByteArray after = "[zebra]\ndbname=z";  // last line without a line end
    writeAll(path, OtherSection + "[Folivar_SQL]\nhost=old\npassword=secret\n" + after);
    ServiceEntry entry{QStringLiteral("Folivar_SQL"), QStringLiteral("127.0.0.1"), 5433, QStringLiteral("folivar"),
                       QStringLiteral("librarian")};
    writeServiceEntry(path, entry);
    EXPECT_EQ(readAll(path),
              OtherSection + "[Folivar_SQL]\nhost=127.0.0.1\nport=5433\ndbname=folivar\nuser=librarian\n" + after);

    // A new file, and a value that would add a line of its own.
    const QString fresh = dir.filePath(QStringLiteral("fresh.conf"));
    // Port 0 and an empty user mean not set, and their lines are left out.
    entry.port = 0;
    entry.user.clear();
    writeServiceEntry(fresh, entry);
    EXPECT_EQ(readAll(fresh), QByteArray("[Folivar_SQL]\nhost=127.0.0.1\ndbname=folivar\n"));
    entry.database = QStringLiteral("folivar\npassword=x");
    EXPECT_THROW(writeServiceEntry(fresh, entry), std::runtime_error);
    // The refused entry has not touched the file, which still holds the previous one.
    EXPECT_EQ(readAll(fresh), QByteArray("[Folivar_SQL]\nhost=127.0.0.1\ndbname=folivar\n"));
}

TEST(ServiceFile, AFileThatCannotBeWrittenIsAnError)
{
    QTemporaryDir dir;
    // The missing folder is not created on the way.
    const ServiceEntry entry{QStringLiteral("Folivar_SQL"), {}, 0, QStringLiteral("folivar"), {}};
    EXPECT_THROW(writeServiceEntry(dir.filePath(QStringLiteral("missing/pg_service.conf")), entry), std::runtime_error);
}

TEST(ServiceFilePostgres, PsqlReachesTheDatabaseThroughTheWrittenService)
{
    test::TestDatabase fixture(Engine::PostgreSQL);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pg_service.conf"));
    writeAll(path, OtherSection);
    writeServiceEntry(path, serviceEntryFor(fixture.db(), QStringLiteral("Folivar_SQL")));
    const QByteArray written = readAll(path);
    EXPECT_TRUE(written.startsWith(OtherSection));
    EXPECT_FALSE(written.contains("password"));

    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points libpq at the test's file instead of the user's own service file.
    env.insert(QStringLiteral("PGSERVICEFILE"), path);
    psql.setProcessEnvironment(env);
    // -X skips the user's psqlrc, and -A with -t strips alignment and headers, so the output is
    // the bare database name.
    psql.start(QStringLiteral("psql"), {QStringLiteral("service=Folivar_SQL"), QStringLiteral("-XAtc"),
                                         QStringLiteral("SELECT current_database()")});
    // Also false when psql could not be started.
    ASSERT_TRUE(psql.waitForFinished(20000));
    EXPECT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
    EXPECT_EQ(psql.readAllStandardOutput().trimmed(), fixture.location().toUtf8());
}

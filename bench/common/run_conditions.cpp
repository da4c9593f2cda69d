/*
 * Describes the conditions of a benchmark run in one line for the machine and, when the library is
 * on PostgreSQL, one for the server. Two functions build the texts and the print functions write
 * them to standard output, machine first. The machine's figures come from Qt and /proc, the
 * server's from queries over the connection the caller passes.
 */
#include "common/run_conditions.h"

#include "platform/db/sql.h"

#include <QFile>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace folivar::bench {
namespace {

// Folds runs of spaces to one and drops the newline. A file that cannot be opened gives an empty
// text, so the line still prints with a gap.
QString firstLine(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).simplified() : QString();
}

} // namespace

QString machineConditions()
{
    return QStringLiteral("%1 cores, %2, load average %3")
        .arg(QThread::idealThreadCount())
        .arg(firstLine(QStringLiteral("/proc/meminfo")), firstLine(QStringLiteral("/proc/loadavg")));
}

QString serverConditions(const db::Database& db)
{
    if (db.engine() != db::Engine::PostgreSQL)
        return {};
    QStringList settings;
    // The setting's name is bound as a value, which current_setting() accepts where SHOW would
    // need it spliced in.
    for (const char* name : {"fsync", "synchronous_commit", "full_page_writes", "shared_buffers", "jit"})
        settings << QStringLiteral("%1 %2").arg(QLatin1String(name),
                                                db::scalar(db, QStringLiteral("SELECT current_setting(?)"),
                                                           {QString::fromLatin1(name)}).toString());
    const QString version = db::scalar(db, QStringLiteral("SELECT current_setting('server_version')")).toString();
    return QStringLiteral("PostgreSQL %1: %2").arg(version, settings.join(QStringLiteral(", ")));
}

void printMachineConditions()
{
    std::printf("machine: %s\n", qPrintable(machineConditions()));
    std::fflush(stdout);
}

void printRunConditions(const db::Database& db)
{
    printMachineConditions();
    const QString server = serverConditions(db);
    if (!server.isEmpty())
        std::printf("server: %s\n", qPrintable(server));
    std::fflush(stdout);
}

} // namespace folivar::bench

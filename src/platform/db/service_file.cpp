/*
 * Describes the server behind an open PostgreSQL connection as a libpq service and stores that in
 * a connection service file. serviceEntryFor asks the server itself where it is and who is
 * connected; writeServiceEntry turns such an entry into a section and merges it into the old text,
 * which is read whole and replaced whole. Failed statements surface as DbError, file and value
 * problems as std::runtime_error.
 */
#include "service_file.h"

#include "sql.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QSqlRecord>

#include <stdexcept>

namespace folivar::db {

namespace {

// The check runs before trimming, so even a trailing line break is refused. Inside a value it
// would start a new line of the file, which libpq would read as another setting or section.
QByteArray settingLine(const char* key, const QString& value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw std::runtime_error(std::string("The ") + key + " of the data source may not hold a line break.");
    return QByteArray(key) + '=' + value.trimmed().toUtf8() + '\n';
}

QByteArray sectionOf(const ServiceEntry& entry)
{
    QByteArray section = '[' + entry.name.toUtf8() + "]\n";
    // A blank host, a port of 0 and a blank user are left out, so that libpq falls back on its own
    // defaults; dbname is written in every case.
    if (!entry.host.trimmed().isEmpty())
        section += settingLine("host", entry.host);
    if (entry.port > 0)
        section += settingLine("port", QString::number(entry.port));
    section += settingLine("dbname", entry.database);
    if (!entry.user.trimmed().isEmpty())
        section += settingLine("user", entry.user);
    return section;
}

bool isSectionHeader(const QByteArray& line)
{
    return line.trimmed().startsWith('[');
}

} // namespace

ServiceEntry serviceEntryFor(const Database& db, const QString& name)
{
    const std::vector<QSqlRecord> found = rows(
        db, QStringLiteral("SELECT host(inet_server_addr()), inet_server_port(), current_database(), current_user"));
    // A SELECT without FROM gives exactly one row, and a failed one has thrown by now, so front()
    // has a row to return.
    const QSqlRecord& r = found.front();
    ServiceEntry entry;
    entry.name = name;
    // A connection through a local socket names no address: the host it was
    // opened on (a socket folder, or a name) serves as well.
    entry.host = r.value(0).isNull() ? db.handle().hostName() : r.value(0).toString();
    entry.port = r.value(1).isNull() ? db.handle().port() : r.value(1).toInt();
    entry.database = r.value(2).toString();
    entry.user = r.value(3).toString();
    return entry;
}

QString serviceFilePath()
{
    const QString named = qEnvironmentVariable("PGSERVICEFILE");
    return named.isEmpty() ? QDir::home().filePath(QStringLiteral(".pg_service.conf")) : named;
}

void writeServiceEntry(const QString& path, const ServiceEntry& entry)
{
    const QByteArray header = '[' + entry.name.toUtf8() + ']';
    QByteArray old;
    if (QFile in(path); in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("The file " + path.toStdString() + " cannot be read.");
        old = in.readAll();
    }
    // The old file line by line, each with its own line end; the section of
    // the service is left out and its new text goes where it stood.
    QByteArray written;
    bool inService = false;
    bool placed = false;
    qsizetype start = 0;
    while (start < old.size()) {
        // The line keeps its '\n', and a last line without one runs to the end of the file: "a\nb"
        // gives "a\n" (0 to 2) and "b" (2 to 3).
        qsizetype end = old.indexOf('\n', start);
        end = end < 0 ? old.size() : end + 1;
        const QByteArray line = old.mid(start, end - start);
        start = end;
        // Only a header changes the state, so the lines before the first header are kept, and a
        // further section of the same name is dropped too.
        if (isSectionHeader(line))
            inService = line.trimmed().compare(header, Qt::CaseInsensitive) == 0;
        if (inService && !placed) {
            if (!written.isEmpty() && !written.endsWith('\n'))
                written += '\n';
            written += sectionOf(entry);
            placed = true;
        }
        if (!inService)
            written += line;
    }
    if (!placed) {
        // Without this the new header would join an unfinished last line and not be seen as a
        // header.
        if (!written.isEmpty() && !written.endsWith('\n'))
            written += '\n';
        written += sectionOf(entry);
    }
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves the old service file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(written) != written.size() || !out.commit())
        throw std::runtime_error("The file " + path.toStdString() + " cannot be written.");
}

} // namespace folivar::db

/*
 * Moves one SQLite connection between shared WAL use and sole use of its file, and rewrites the
 * database with VACUUM, into a copy or in place. The exclusive hold and the return to WAL form a
 * pair on the same connection: the first drops the lock wait to zero, the second restores it.
 */
#include "file_compaction.h"

#include "db_error.h"
#include "sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace folivar::db {

namespace {

// How long a connection waits for a lock in shared use (as opened).
constexpr int SharedBusyTimeoutMs = 15000;

QString pragmaValue(const Database& db, const QString& pragma)
{
    return scalar(db, pragma).toString().toLower();
}

void setBusyTimeout(const Database& db, int milliseconds)
{
    scalar(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

} // namespace

void holdFileExclusively(const Database& db)
{
    // No waiting: another program that has the file open keeps it.
    setBusyTimeout(db, 0);
    try {
        scalar(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        const QString mode = pragmaValue(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
        // SQLite may answer with the mode still in force instead of an error, so the returned word
        // decides.
        if (mode != QLatin1String("delete"))
            throw DbError(ErrorClass::LockConflict, QStringLiteral("database is locked"));
    } catch (const DbError&) {
        scalar(db, QStringLiteral("PRAGMA locking_mode = NORMAL"));
        setBusyTimeout(db, SharedBusyTimeoutMs);
        throw;
    }
}

void shareFileAgain(const Database& db)
{
    // Normal locking comes first: a connection that enters WAL under exclusive locking keeps other
    // connections out.
    scalar(db, QStringLiteral("PRAGMA locking_mode = NORMAL"));
    const QString mode = pragmaValue(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    // Restored before the check, so a failed return still leaves the connection waiting for locks.
    setBusyTimeout(db, SharedBusyTimeoutMs);
    if (mode != QLatin1String("wal"))
        throw DbError(ErrorClass::Other, QStringLiteral("The database file could not return to shared use."));
}

void compactInto(const Database& db, const QString& copyPath)
{
    QFileInfo older(copyPath);
    // VACUUM INTO refuses a file that already has content, so an older copy goes first; a
    // directory of that name is left alone and reported.
    if (older.exists() && !(older.isFile() && QFile::remove(copyPath)))
        throw DbError(ErrorClass::Other, QStringLiteral("The file %1 cannot be replaced.").arg(older.absoluteFilePath()));
    execute(db, QStringLiteral("VACUUM INTO ?"), {older.absoluteFilePath()});
}

void compactInPlace(const Database& db)
{
    execute(db, QStringLiteral("VACUUM"));
}

} // namespace folivar::db

/*
 * Runs passive checkpoints on a worker thread: the watched connection's commit hook sets a flag
 * under the mutex and wakes the worker, which checkpoints through its own connection. Commits
 * heard during one checkpoint merge into a single further run.
 */
#include "log_checkpointer.h"

#include "db_error.h"

#include <sqlite3.h>

namespace folivar::db {

LogCheckpointer::LogCheckpointer(sqlite3* watched, const QString& path, int busyTimeoutMs) : watched_(watched)
{
    // The journal mode is read, so that the connection knows the log.
    if (sqlite3_open_v2(path.toUtf8().constData(), &own_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(own_, busyTimeoutMs) != SQLITE_OK
        || sqlite3_exec(own_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(own_));
        // A failed open can still leave a handle to close; the message is copied out before that.
        sqlite3_close(own_);
        throw DbError(ErrorClass::Other, why);
    }
    thread_ = std::thread([this] { run(); });
    // Replaces the engine's own checkpoint after a commit.
    sqlite3_wal_hook(watched_, &LogCheckpointer::heard, this);
}

LogCheckpointer::~LogCheckpointer()
{
    // Setting the automatic checkpoint replaces the hook, so no later commit calls into this
    // object while it is being destroyed.
    sqlite3_wal_autocheckpoint(watched_, kPages);
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    sqlite3_interrupt(own_);
    thread_.join();
    // Closed only after the join, because the worker uses this connection until it returns.
    sqlite3_close(own_);
}

int LogCheckpointer::heard(void* self, sqlite3*, const char*, int pages)
{
    if (pages >= kPages) {
        auto* checkpointer = static_cast<LogCheckpointer*>(self);
        {
            const std::lock_guard lock(checkpointer->mutex_);
            checkpointer->due_ = true;
        }
        checkpointer->wake_.notify_one();
    }
    return SQLITE_OK;
}

void LogCheckpointer::run()
{
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return due_ || ending_; });
            if (ending_)
                return;
            // Cleared before the checkpoint starts, so a commit during it sets the flag again.
            due_ = false;
        }
        sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

} // namespace folivar::db

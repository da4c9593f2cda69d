#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace folivar::db {

// Copies a library file's write-ahead log back into the file (a checkpoint)
// on a thread and a connection of its own, so that the connection it watches
// never does that work inside a commit: a commit then only appends to the
// log, however long a bulk job left the log and however much of the file the
// system has still to write to disk. A checkpoint starts whenever a commit
// of the watched connection leaves the log at kPages pages or more, as the
// engine's own would; it waits for no reader or writer, and one that cannot
// finish is taken up again after the next such commit.
class LogCheckpointer {
public:
    static constexpr int kPages = 1000;

    // Takes the checkpoints off `watched` and opens its own connection on the
    // file at `path`, waiting as long as the watched one would for a file
    // another connection holds; throws DbError when it cannot be opened.
    LogCheckpointer(sqlite3* watched, const QString& path, int busyTimeoutMs);
    // Stops a checkpoint under way (what it copied stays copied) and gives the
    // watched connection its own checkpoints back.
    ~LogCheckpointer();
    LogCheckpointer(const LogCheckpointer&) = delete;
    LogCheckpointer& operator=(const LogCheckpointer&) = delete;

private:
    static int heard(void* self, sqlite3*, const char*, int pages);
    void run();

    sqlite3* watched_;
    sqlite3* own_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace folivar::db

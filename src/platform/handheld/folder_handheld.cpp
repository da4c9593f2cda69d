/*
 * Runs synchronisations by watching one table file in a folder. poll() signals the start once the
 * file's signature has settled; the caller's receiveTable and then sendTable or endWithoutSending
 * carry the run to endRun, which frees poll() for the next. Signals go through the event loop, so
 * they arrive after the call that caused them has returned.
 */
#include "folder_handheld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace folivar::handheld {

namespace {

const QString TableName = QStringLiteral("FLV_ST.DBF");

// Copies a file over another through a temporary file beside the target, so
// that a reader of the target sees the old file or the whole new one.
bool replaceFile(const QString& from, const QString& to)
{
    const QString temporary = to + QStringLiteral(".copying");
    // QFile::copy does not overwrite, so a leftover from a copy that was broken off would block
    // this one.
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        return false;
    QFile::remove(to);
    return QFile::rename(temporary, to);
}

} // namespace

FolderHandheld::FolderHandheld(const QString& folder, int settleMilliseconds, QObject* parent)
    : HandheldLink(parent), folder_(folder), settleMilliseconds_(std::max(settleMilliseconds, 0))
{
    // A quarter of the settle time, within limits: 400 gives 100, 2000 gives 250 and 0 gives 20.
    poll_.setInterval(std::clamp(settleMilliseconds_ / 4, 20, 250));
    connect(&poll_, &QTimer::timeout, this, &FolderHandheld::poll);
}

void FolderHandheld::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // lastSent_ is kept, so enabling again starts no run for the table just sent back.
    running_ = false;
    candidate_ = {};
    if (enabled) {
        poll_.start();
        QTimer::singleShot(0, this, &FolderHandheld::poll);
    } else {
        poll_.stop();
    }
}

QString FolderHandheld::statusText() const
{
    return QStringLiteral("Synchronising %1 from %2").arg(creatorId_, QDir::toNativeSeparators(folder_));
}

FolderHandheld::Signature FolderHandheld::currentTable() const
{
    const QStringList files = QDir(folder_).entryList(QDir::Files);
    const auto found = std::find_if(files.begin(), files.end(), [](const QString& name) {
        return name.compare(TableName, Qt::CaseInsensitive) == 0;
    });
    if (found == files.end())
        return {};
    const QFileInfo info(QDir(folder_).filePath(*found));
    return {info.filePath(), info.size(), info.lastModified()};
}

void FolderHandheld::poll()
{
    if (!enabled_ || running_)
        return;
    const Signature table = currentTable();
    if (table.path.isEmpty() || table == lastSent_) {
        candidate_ = {};
        return;
    }
    // A changed table restarts the clock. With a settle time of 0 the run starts in this same
    // poll.
    if (!(table == candidate_)) {
        candidate_ = table;
        unchangedFor_.start();
    }
    if (unchangedFor_.elapsed() < settleMilliseconds_)
        return;
    running_ = true;
    signalLater(SyncBegun, Succeeded);
}

void FolderHandheld::signalLater(int code, int result)
{
    QTimer::singleShot(0, this, [this, code, result] {
        if (enabled_)
            emit status(code, result);
    });
}

void FolderHandheld::endRun(int result)
{
    signalLater(SyncComplete, result);
    running_ = false;
    candidate_ = {};
}

void FolderHandheld::receiveTable(const QString& path)
{
    // The signature is taken before the copy, so a table that changes during it no longer matches
    // in sendTable.
    received_ = currentTable();
    const bool copied = !received_.path.isEmpty() && replaceFile(received_.path, path);
    lastOperation_ = ReceiveTable;
    signalLater(OperationEnded, copied ? Succeeded : 0);
}

void FolderHandheld::sendTable(const QString& path)
{
    const Signature now = currentTable();
    // Two empty signatures compare equal, hence the check on the path.
    const bool unchanged = !received_.path.isEmpty() && now == received_;
    const bool sent = unchanged && replaceFile(path, now.path);
    // Read back from the file just written; otherwise poll() would take the table sent for a new
    // one and start run after run.
    if (sent)
        lastSent_ = currentTable();
    lastOperation_ = SendTable;
    signalLater(OperationEnded, sent ? Succeeded : 0);
    endRun(sent ? Succeeded : 0);
}

} // namespace folivar::handheld

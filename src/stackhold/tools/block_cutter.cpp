/*
 * Cuts records out of a file read block by block: next() searches the buffer for an end mark and
 * calls readBlock() until one turns up or a short block ends the run.
 */
#include "block_cutter.h"

namespace folivar::tools {

void BlockCutter::readBlock()
{
    const QByteArray block = file_.read(BlockSize);
    if (block.size() < BlockSize && !file_.atEnd())
        failure_ = file_.errorString();
    whole_ = block.size() == BlockSize;
    // A whole first block adds 2048 bytes, a later one 2043 (offsets 5 to 2047).
    const qsizetype skip = started_ ? DroppedBytes : 0;
    if (block.size() > skip)
        buffer_.append(QByteArrayView(block).sliced(skip, qMin(block.size(), UsedBytes) - skip));
    started_ = true;
}

std::optional<QByteArray> BlockCutter::next()
{
    if (!started_)
        readBlock();
    while (whole_) {
        const qsizetype end = buffer_.indexOf("#*", searchFrom_);
        if (end < 0) {
            // A "#" at the end may be closed by the next block's "*".
            searchFrom_ = qMax<qsizetype>(0, buffer_.size() - 1);
            readBlock();
            continue;
        }
        QByteArray record = buffer_.left(end + 2);
        buffer_.remove(0, end + 2);
        searchFrom_ = 0;
        // Line ends go after the cut, so a "#" and a "*" parted by one do not end a record.
        record.replace('\n', QByteArray());
        record.replace('\r', QByteArray());
        return record;
    }
    return std::nullopt;
}

} // namespace folivar::tools

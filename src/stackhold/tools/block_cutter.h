#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace folivar::tools {

// Cuts a block file of the outside network into staged records. The file is
// read in blocks of 2049 bytes of which 2048 are used, and of every block
// after the first the first five bytes are dropped as well. A record runs to
// its first "#*"; records are cut only while every block read was whole, so
// what the last, short block completes stays in the rest.
class BlockCutter {
public:
    static constexpr qsizetype BlockSize = 2049;
    static constexpr qsizetype UsedBytes = 2048;
    static constexpr qsizetype DroppedBytes = 5;

    explicit BlockCutter(QIODevice& file) : file_(file) {}

    // The next record through its "#*", without line feeds or carriage
    // returns; nullopt once the short last block has been read.
    std::optional<QByteArray> next();
    // What follows the last record, line ends and all.
    const QByteArray& rest() const { return buffer_; }
    // Why the file could not be read to its end; empty when it was.
    const QString& failure() const { return failure_; }

private:
    void readBlock();

    QIODevice& file_;
    QByteArray buffer_;
    qsizetype searchFrom_ = 0;
    bool started_ = false;
    bool whole_ = true;
    QString failure_;
};

} // namespace folivar::tools

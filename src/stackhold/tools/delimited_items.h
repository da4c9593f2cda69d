#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <optional>

namespace folivar::tools {

// Reads the items of a delimited text file one at a time. An item ends at a
// comma or a line end (CR, LF, or CR LF); blanks around it are dropped. An
// item that begins with a double quote runs to the next double quote and may
// hold commas and line ends; what follows it up to the next comma or line
// end is passed over.
class DelimitedReader {
public:
    explicit DelimitedReader(QIODevice& device) : device_(device) {}

    // The next item; nullopt at the end of the file.
    std::optional<QByteArray> next();
    // Why the file could not be read to its end; empty when it was.
    const QString& failure() const { return failure_; }

private:
    int peek();
    int take();
    void skipToDelimiter();

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype filled_ = 0;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    QString failure_;
};

// One item as the delimited output writes it: between double quotes, with a
// line end after it.
QByteArray quotedItem(QByteArrayView item);

} // namespace folivar::tools

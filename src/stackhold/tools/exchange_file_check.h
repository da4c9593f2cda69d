#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace folivar::tools {

// An exchange file's records, each cut from the file's bytes and its frame
// and text checked as it is cut, in one pass: views into the bytes in file
// order. When a record cannot be read, `fault` says which and why ("Record "
// + its position (from 1) + " cannot be read: " + the reason) and there are
// no records.
struct ExchangeRecords {
    QList<QByteArrayView> records;
    QString fault;
};

ExchangeRecords checkExchangeRecords(QByteArrayView file);

} // namespace folivar::tools

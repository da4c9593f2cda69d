#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace folivar::iso2709 {

// The three control bytes of an ISO 2709 record.
constexpr char RecordTerminator = 0x1D;
constexpr char FieldTerminator = 0x1E;
constexpr char SubfieldDelimiter = 0x1F;

// The largest numbers the leader's record length and a directory entry's
// field length can hold.
constexpr qsizetype MaxRecordLength = 99999;
constexpr qsizetype MaxFieldLength = 9999;

// One exchange record as text, before it becomes bytes.
struct Subfield {
    QChar code;
    QString value;
};

struct Field {
    QString tag;         // three characters
    QString indicators;  // two characters
    QList<Subfield> subfields;
};

using Record = QList<Field>;

} // namespace folivar::iso2709

#pragma once

#include <QProcess>
#include <QStringList>

namespace folivar::test {

// The records of a dBASE table as dbview lists them, one line a record, its
// fields apart by "|" (dbview's own reading, not ours).
inline QStringList dbviewRecords(const QString& path)
{
    QProcess viewer;
    viewer.start(QStringLiteral("dbview"), {QStringLiteral("-b"), QStringLiteral("-d"), QStringLiteral("|"), path});
    viewer.waitForFinished(30000);
    QStringList records;
    for (const QString& line : QString::fromLatin1(viewer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        records.append(line.trimmed());
    return records;
}

} // namespace folivar::test

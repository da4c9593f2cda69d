/*
 * Finds, reads and writes the tests' exchange files, and builds code-table rows padded to their
 * column widths.
 */
#pragma once

#include "shared/marc_tables.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace folivar::test {

// A file of tests/fixtures/marc.
inline QString marcFixture(const QString& name)
{
    return qEnvironmentVariable("FOLIVAR_SOURCE_DIR") + QStringLiteral("/tests/fixtures/marc/") + name;
}

// A file that cannot be opened reads as empty, just like one without content.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held before.
inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// One code-table row as the loader fills it.
inline MarcCodeEntry codeRow(const QString& tag, const QString& item, const QString& usmarc, const QString& usitem)
{
    MarcCodeEntry entry;
    entry.Marc = tag;
    entry.Item = item;
    // A null column stays null and is not padded; "90" becomes "90 ".
    if (!usmarc.isNull())
        entry.USMARC = usmarc.leftJustified(3, QLatin1Char(' '));
    if (!usitem.isNull())
        entry.USItem = usitem.leftJustified(1, QLatin1Char(' '));
    return entry;
}

} // namespace folivar::test

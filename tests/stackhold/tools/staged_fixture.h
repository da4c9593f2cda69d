#pragma once

#include "exchange_fixture.h"

#include "stackhold/tools/staged_import.h"

#include <QByteArray>
#include <QList>

#include <utility>

namespace folivar::test {

// A staged record: the five-byte prefix, the leader (entry map `entryMap`),
// the directory, "#" after it and after every field, and "*" at the end.
// Contents are given without their closing "#".
inline QByteArray stagedRecord(const QList<std::pair<QByteArray, QByteArray>>& fields,
                               const QByteArray& entryMap = "45")
{
    QByteArray directory;
    QByteArray data;
    for (const auto& [tag, content] : fields) {
        const QByteArray field = content + '#';
        directory += tag + QByteArray::number(field.size()).rightJustified(4, '0')
            + QByteArray::number(data.size()).rightJustified(5, '0');
        data += field;
    }
    const int base = 24 + int(directory.size()) + 1;
    const int length = base + int(data.size()) + 1;
    return "SA001" + QByteArray::number(length).rightJustified(5, '0') + "nam  22"
        + QByteArray::number(base).rightJustified(5, '0') + "   " + entryMap + "00" + directory + '#' + data + '*';
}

// A block file holding `stream`: blocks of 2049 bytes, of which the first
// carries 2048 bytes of the stream and every later one five bytes of its own
// and then the next 2043; the 2049th byte of each is filler. The last block
// is short.
inline QByteArray blockFile(const QByteArray& stream)
{
    QByteArray file;
    qsizetype at = 0;
    for (bool first = true; first || at < stream.size(); first = false) {
        const qsizetype take = first ? 2048 : 2043;
        const QByteArray part = stream.mid(at, take);
        at += take;
        file += (first ? QByteArray() : QByteArray("BLK##")) + part;
        if (part.size() == take)
            file += '~';
    }
    return file;
}

// A database and folder for the staged import, with what its commands
// showed in Text1 and Text2.
class StagedTest : public ExchangeTest {
protected:
    QStringList text1;
    QStringList text2;
    tools::StagedHooks hooks{[this](const QString& t) { text1.append(t); },
                             [this](const QString& t) { text2.append(t); }};

    // The staging rows as "SeqNo:MARCString", by SeqNo.
    QStringList stagingRows()
    {
        QStringList rows;
        for (const QSqlRecord& r :
             db::rows(db, QStringLiteral("SELECT SeqNo, MARCString FROM BRNImportExport ORDER BY SeqNo")))
            rows.append(r.value(0).toString() + u':' + r.value(1).toString());
        return rows;
    }
    void stage(qint64 seqNo, const QByteArray& record)
    {
        db::execute(db, QStringLiteral("INSERT INTO BRNImportExport (SeqNo, MARCString) VALUES (?, ?)"),
                    {seqNo, QString::fromLatin1(record)});
    }
    QString brnAfter(qint64 taken) { return QStringLiteral("%1").arg(taken, 8, 10, QLatin1Char('0')); }
};

} // namespace folivar::test

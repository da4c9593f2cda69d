/*
 * Splits a stock-take file into items in two passes: the text is cut into lines, then each line is
 * walked from comma to comma and its items appended in file order. Because lines are cut first, a
 * quoted item cannot run over a line end.
 */
#include "stock_take_items.h"

#include <QRegularExpression>

namespace folivar::stock {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

void readLine(QStringView line, QStringList& items)
{
    qsizetype at = 0;
    // The body runs before the test, so a blank line still yields one empty item.
    do {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        QString item;
        if (at < line.size() && line[at] == u'"') {
            const qsizetype close = line.indexOf(u'"', at + 1);
            // Without a closing quote the item runs to the end of the line.
            const qsizetype end = close < 0 ? line.size() : close;
            item = line.mid(at + 1, end - at - 1).toString();
            at = close < 0 ? line.size() : close + 1;
            // Text between the closing quote and the next comma is dropped: "12"x,7 gives 12 and
            // 7.
            const qsizetype comma = line.indexOf(u',', at);
            at = comma < 0 ? line.size() : comma;
        } else {
            const qsizetype comma = line.indexOf(u',', at);
            const qsizetype end = comma < 0 ? line.size() : comma;
            item = line.mid(at, end - at).toString();
            while (!item.isEmpty() && isBlank(item.back()))
                item.chop(1);
            at = end;
        }
        items.append(item);
        if (at < line.size())
            ++at;  // the comma
    } while (at < line.size());
}

} // namespace

QStringList readStockTakeItems(const QByteArray& content)
{
    QString text = QString::fromUtf8(content);
    // A byte order mark left here would become part of the first item.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    QStringList items;
    for (const QString& line : lines)
        readLine(line, items);
    return items;
}

} // namespace folivar::stock

/*
 * Splits delimited text into items with one byte of look-ahead. next() works through peek() and
 * take(), and peek() refills the buffer when it is used up, so items may span chunks. Every item
 * returned has had its delimiter consumed, which leaves the next call at the start of an item.
 */
#include "delimited_items.h"

namespace folivar::tools {

namespace {

constexpr qsizetype kChunk = 8 * 1024;
constexpr int kEnd = -1;

bool isBlank(int c)
{
    return c == ' ' || c == '\t';
}

} // namespace

int DelimitedReader::peek()
{
    if (pos_ == filled_ && !atEnd_) {
        // One buffer for the whole file, filled again in place.
        buffer_.resize(kChunk);
        const qint64 got = device_.read(buffer_.data(), kChunk);
        filled_ = qMax<qint64>(got, 0);
        pos_ = 0;
        // Stays set after an empty or failed read, so the device is not read again.
        atEnd_ = filled_ == 0;
        if (got < 0)
            failure_ = device_.errorString();
    }
    // Without the unsigned cast a byte of 0xFF could come out as -1 and look like the end.
    return pos_ < filled_ ? static_cast<unsigned char>(buffer_[pos_]) : kEnd;
}

int DelimitedReader::take()
{
    const int c = peek();
    if (c != kEnd)
        ++pos_;
    return c;
}

// Passes over the rest of an item and its comma or line end.
void DelimitedReader::skipToDelimiter()
{
    for (int c = take(); c != kEnd; c = take()) {
        if (c == ',' || c == '\n')
            return;
        if (c == '\r') {
            if (peek() == '\n')
                take();
            return;
        }
    }
}

std::optional<QByteArray> DelimitedReader::next()
{
    while (isBlank(peek()))
        take();
    // "a,,b" gives an empty item in the middle, but "a," gives just "a".
    if (peek() == kEnd)
        return std::nullopt;

    QByteArray item;
    if (peek() == '"') {
        take();
        for (int c = take(); c != kEnd && c != '"'; c = take())
            item.append(char(c));
        skipToDelimiter();
        return item;
    }
    for (int c = peek(); c != kEnd && c != ',' && c != '\r' && c != '\n'; c = peek())
        item.append(char(take()));
    skipToDelimiter();
    // Quoted items have returned above, so blanks inside quotes are kept.
    while (!item.isEmpty() && isBlank(item.back()))
        item.chop(1);
    return item;
}

QByteArray quotedItem(QByteArrayView item)
{
    QByteArray out;
    out.reserve(item.size() + 4);
    out.append('"').append(item).append('"').append("\r\n");
    return out;
}

} // namespace folivar::tools

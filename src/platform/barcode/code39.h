#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace folivar::barcode {

// The bars of one Code 39 symbol, in modules (the narrowest bar is 1 wide),
// start and stop characters included, without quiet zones.
struct Code39 {
    struct Bar {
        double left;
        double width;
    };
    std::vector<Bar> bars;
    double modules = 0;  // the symbol's whole width
};

// Encodes text as Code 39 (digits, capital letters, blank and - . $ / + %;
// small letters are read as capitals). nullopt when the text is empty or holds
// a character Code 39 cannot carry; *error then says why.
std::optional<Code39> encodeCode39(const QString& text, QString* error = nullptr);

// The start/stop character twice ("**", the symbol of an empty text), which
// zint will not encode: its bars taken from a symbol that zint did encode.
Code39 code39StartStopTwice();

// Draws the bars of the symbol black across the whole height of `area`,
// centred, with the module width chosen so that a quiet zone of ten modules
// stays clear on either side. Returns false (and draws nothing) when the text
// cannot be encoded.
bool drawCode39(QPainter& painter, const QRectF& area, const QString& text);

} // namespace folivar::barcode

/*
 * Turns text into Code 39 bars with zint and paints them. encodeCode39 measures bars in modules,
 * and drawCode39 scales those to the area only when drawing. code39StartStopTwice builds its
 * symbol from bars that encodeCode39 returned.
 */
#include "code39.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace folivar::barcode {

namespace {

constexpr double QuietModules = 10;

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

std::optional<Code39> encodeCode39(const QString& text, QString* error)
{
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no text to encode.");
        return std::nullopt;
    }
    // The deleter frees the symbol on every return, so errtxt is copied into a QString before that
    // happens.
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    const QByteArray data = text.toUpper().toUtf8();
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                       int(data.size()));
    // Codes below ZINT_ERROR are warnings, and their symbol is still usable.
    if (status < ZINT_ERROR)
        ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (status >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QString::fromUtf8(symbol->errtxt);
        return std::nullopt;
    }
    Code39 code;
    // zint scales its vector output by 2 per module at the default scale.
    const double perModule = double(symbol->vector->width) / double(symbol->width);
    // Dividing brings zint's units back to modules: with a vector 50 wide for 25 modules, a bar at
    // 8 of width 2 becomes left 4, width 1.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        code.bars.push_back({r->x / perModule, r->width / perModule});
    code.modules = symbol->width;
    return code;
}

Code39 code39StartStopTwice()
{
    // Any one character: five bars of the start, five of the character and
    // five of the stop; the stop is moved back over the character.
    const std::optional<Code39> one = encodeCode39(QStringLiteral("0"));
    // Bar 5 opens the character and bar 10 the stop, so their distance is one character with its
    // gap.
    const double shift = one->bars[10].left - one->bars[5].left;
    Code39 twice;
    for (std::size_t i = 0; i < 5; ++i)
        twice.bars.push_back(one->bars[i]);
    for (std::size_t i = 10; i < 15; ++i)
        twice.bars.push_back({one->bars[i].left - shift, one->bars[i].width});
    twice.modules = one->modules - shift;
    return twice;
}

bool drawCode39(QPainter& painter, const QRectF& area, const QString& text)
{
    const std::optional<Code39> code = encodeCode39(text);
    if (!code)
        return false;
    // For 80 modules in an area 200 wide, a module is 200 / 100 = 2 and the bars start 20 in,
    // which is ten modules.
    const double module = area.width() / (code->modules + 2 * QuietModules);
    const double left = area.left() + (area.width() - code->modules * module) / 2;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const Code39::Bar& bar : code->bars)
        painter.drawRect(QRectF(left + bar.left * module, area.top(), bar.width * module, area.height()));
    painter.restore();
    return true;
}

} // namespace folivar::barcode

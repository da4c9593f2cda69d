/*
 * Draws laid-out pages on a painter, the same way for the screen, a printer and a PDF. Item
 * rectangles and font sizes are in document units, so whoever calls paintPage scales the painter
 * first; paintAll does this for paged devices. Measuring and drawing share the font from
 * reportFont, so an aligned text lands where its measured width says. Fonts, metrics and character
 * widths fill static caches without a lock, so two threads must not use them at once.
 */
#include "report_document.h"

#include "report_error.h"

#include "platform/barcode/code39.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <optional>

namespace folivar::report {

namespace {

// Heights in document units, not screen pixels; the painter's scale turns them into the device's
// own.
int pixelSize(TextSize size)
{
    switch (size) {
    case TextSize::Small: return 75;
    case TextSize::Normal: return 90;
    case TextSize::Large: return 110;
    case TextSize::Title: return 160;
    }
    return 90;
}

// Each of the sixteen font specs by a number of its own.
constexpr int FontSpecs = 16;

// Size, bold and italic each get their own place in the number: a size of value 2 in bold italic
// gives 2 * 4 + 2 + 1 = 11. The caches hold sixteen entries, so size values must stay within 0 to
// 3.
int fontIndex(FontSpec spec)
{
    return int(spec.size) * 4 + (spec.bold ? 2 : 0) + (spec.italic ? 1 : 0);
}

const QFontMetricsF& metrics(FontSpec spec)
{
    static std::array<std::optional<QFontMetricsF>, FontSpecs> cache;
    std::optional<QFontMetricsF>& m = cache[fontIndex(spec)];
    if (!m)
        m.emplace(reportFont(spec));
    return *m;
}

QHash<char16_t, double>& widths(FontSpec spec)
{
    static std::array<QHash<char16_t, double>, FontSpecs> cache;
    return cache[fontIndex(spec)];
}

// Where a one-line text starts, aligned in its box: drawing from a point is
// far quicker than laying the text out in a rectangle, which counts in a PDF
// of ten thousand rows.
QPointF origin(const PageItem& item)
{
    // The point is the start of the baseline, not the top of the text. In a box from 100 to 220,
    // with ascent 80 and descent 20, the baseline is 180 at the top, 190 centred and 200 at the
    // bottom.
    const QFontMetricsF& m = metrics(item.font);
    double x = item.rect.left();
    // Text aligned left needs no width, which saves measuring it.
    if (item.flags & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double width = textWidth(item.font, item.text);
        x = item.flags & Qt::AlignRight ? item.rect.right() - width : item.rect.center().x() - width / 2;
    }
    double y = item.rect.top() + m.ascent();
    if (item.flags & Qt::AlignBottom)
        y = item.rect.bottom() - m.descent();
    else if (item.flags & Qt::AlignVCenter)
        y = item.rect.center().y() - m.height() / 2 + m.ascent();
    return {x, y};
}

} // namespace

const QFont& reportFont(FontSpec spec)
{
    static std::array<std::optional<QFont>, FontSpecs> fonts;
    std::optional<QFont>& f = fonts[fontIndex(spec)];
    if (!f) {
        f.emplace(QStringLiteral("Arial"));
        f->setPixelSize(pixelSize(spec.size));
        f->setBold(spec.bold);
        f->setItalic(spec.italic);
        f->setHintingPreference(QFont::PreferNoHinting);
        // Without kerning a character's advance does not depend on its neighbours, and textWidth
        // relies on that when it adds them up.
        f->setKerning(false);
    }
    return *f;
}

// Adds up character widths, each measured once per font and then remembered. One character that
// cannot be added alone drops the sum and has the whole text measured: "Total" is summed, while
// "Shelf" is measured whole because of its f.
double textWidth(FontSpec spec, const QString& text)
{
    QHash<char16_t, double>& known = widths(spec);
    double width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Ligatures, marks and surrogates change the sum; let the font measure those.
        if (u < 0x20 || (u >= 0x300 && u < 0x370) || c.isSurrogate() || u == u'f')
            return metrics(spec).horizontalAdvance(text);
        auto it = known.constFind(u);
        if (it == known.constEnd())
            it = known.insert(u, metrics(spec).horizontalAdvance(c));
        width += *it;
    }
    return width;
}

void paintPage(QPainter& painter, const ReportDocument& document, int page)
{
    if (page < 0 || page >= int(document.pages.size()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // No font has the index -1, so the first text always sets its font.
    int currentFont = -1;
    QColor currentColour;
    // Rules, frames and barcodes clear this, because currentColour only remembers the last text's
    // colour. Without it, black text after a red rule would seem to have its pen already and come
    // out red. A box is filled without the pen and leaves it alone.
    bool penIsText = false;
    for (const PageItem& item : document.pages[page].items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            // Changing the font or the pen costs a PDF writer more than a text.
            const int font = fontIndex(item.font);
            const QColor colour = item.colour.isValid() ? item.colour : QColor(Qt::black);
            if (font != currentFont) {
                painter.setFont(reportFont(item.font));
                currentFont = font;
            }
            if (colour != currentColour || !penIsText) {
                painter.setPen(colour);
                currentColour = colour;
                penIsText = true;
            }
            // Only wrapped text needs laying out in its rectangle; the rest is drawn from its
            // baseline point.
            if (item.flags & Qt::TextWordWrap)
                painter.drawText(item.rect, item.flags, item.text);
            else
                painter.drawText(origin(item), item.text);
            break;
        }
        case PageItem::Kind::Rule:
            penIsText = false;
            // The rectangle's height is the thickness of the line, or 4 units when it has none.
            painter.setPen(QPen(item.colour.isValid() ? item.colour : QColor(Qt::black), item.rect.height() > 0 ? item.rect.height() : 4));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            break;
        case PageItem::Kind::Box:
            painter.fillRect(item.rect, item.colour);
            break;
        case PageItem::Kind::Frame:
            penIsText = false;
            painter.setPen(QPen(item.colour, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case PageItem::Kind::Barcode:
            penIsText = false;
            barcode::drawCode39(painter, item.rect, item.text);
            break;
        }
    }
    painter.restore();
}

namespace {

bool paintAll(const ReportDocument& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double sx = device.logicalDpiX() / UnitsPerInch;
    const double sy = device.logicalDpiY() / UnitsPerInch;
    for (int i = 0; i < int(document.pages.size()); ++i) {
        // The device starts with its first page ready, so three pages need only two calls; one
        // before the first page would leave a blank sheet.
        if (i > 0)
            device.newPage();
        painter.save();
        painter.scale(sx, sy);
        paintPage(painter, document, i);
        painter.restore();
    }
    return painter.end();
}

} // namespace

// The page size, orientation and margins stay as the caller set them on the device.
void printDocument(const ReportDocument& document, QPagedPaintDevice& device)
{
    paintAll(document, device);
}

void writePdf(const ReportDocument& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Folivar"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Without margins the painter's origin is the corner of the sheet, where pageRect puts it on
    // the screen too.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // One dot to a document unit, so paintAll's scale comes to 1 when UnitsPerInch is a whole
    // number.
    writer.setResolution(int(UnitsPerInch));
    if (!paintAll(document, writer))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The file %1 cannot be written.").arg(path));
}

} // namespace folivar::report

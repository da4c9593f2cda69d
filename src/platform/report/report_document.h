#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace folivar::report {

// Reports are laid out in units of 1/720 inch (a tenth of a point), whatever
// device they are drawn on.
inline constexpr double UnitsPerInch = 720;
inline constexpr double mm(double millimetres) { return millimetres * UnitsPerInch / 25.4; }

// The type sizes of a report.
enum class TextSize : unsigned char { Small, Normal, Large, Title };

struct FontSpec {
    TextSize size = TextSize::Normal;
    bool bold = false;
    bool italic = false;
};

// The font of a spec, sized in report units (Arial; Liberation Sans where
// Arial is not installed).
const QFont& reportFont(FontSpec spec);

// The width of a one-line text in a report font. Plain text is summed from
// remembered character widths (the fonts do not kern), which keeps a report
// of ten thousand rows quick; other text is measured by the font.
double textWidth(FontSpec spec, const QString& text);

// One thing drawn on a page.
struct PageItem {
    enum class Kind : unsigned char { Text, Rule, Box, Frame, Barcode };
    Kind kind = Kind::Text;
    FontSpec font;
    int flags = 0;       // Qt alignment and word-wrap flags of a text
    QRectF rect;         // a rule runs along the top edge, its height the pen's width
    QString text;        // the text, or the value a bar code encodes
    QColor colour;       // of a text, a rule, a box or a frame
};

struct ReportPage {
    std::vector<PageItem> items;
};

// A value of a detail row too wide for its column, drawn cut with "…".
struct CutValue {
    int column = -1;     // the template's column
    QString text;        // the value in full
};

// A report laid out on pages, ready to be drawn on a screen, a printer or a PDF.
struct ReportDocument {
    QString title;
    QSizeF pageSize;     // in report units
    bool landscape = false;
    std::vector<ReportPage> pages;
    std::vector<CutValue> cutValues;  // in the order laid out
};

// Draws one page; the painter's coordinates must be report units.
void paintPage(QPainter& painter, const ReportDocument& document, int page);

// Draws every page on a printer or PDF writer, one sheet each.
void printDocument(const ReportDocument& document, QPagedPaintDevice& device);

// Writes the report as a PDF file; throws ReportError (kind Output) when the
// file cannot be written.
void writePdf(const ReportDocument& document, const QString& path);

} // namespace folivar::report

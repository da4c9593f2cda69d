#include "report_document.h"

#include "report_error.h"

#include "platform/barcode/code39.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <array>

namespace folivar::report {

namespace {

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

} // namespace

const QFont& reportFont(FontSpec spec)
{
    static std::array<QFont, 16> fonts;
    static std::array<bool, 16> made{};
    const int index = int(spec.size) * 4 + (spec.bold ? 2 : 0) + (spec.italic ? 1 : 0);
    if (!made[index]) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(pixelSize(spec.size));
        f.setBold(spec.bold);
        f.setItalic(spec.italic);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        fonts[index] = f;
        made[index] = true;
    }
    return fonts[index];
}

void paintPage(QPainter& painter, const ReportDocument& document, int page)
{
    if (page < 0 || page >= int(document.pages.size()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : document.pages[page].items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            painter.setFont(reportFont(item.font));
            painter.setPen(item.colour.isValid() ? item.colour : QColor(Qt::black));
            painter.drawText(item.rect, item.flags, item.text);
            break;
        case PageItem::Kind::Rule:
            painter.setPen(QPen(item.colour.isValid() ? item.colour : QColor(Qt::black), item.rect.height() > 0 ? item.rect.height() : 4));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            break;
        case PageItem::Kind::Box:
            painter.fillRect(item.rect, item.colour);
            break;
        case PageItem::Kind::Frame:
            painter.setPen(QPen(item.colour, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case PageItem::Kind::Barcode:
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
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!paintAll(document, writer))
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The file %1 cannot be written.").arg(path));
}

} // namespace folivar::report

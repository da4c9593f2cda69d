/*
 * Draws in millimetres on a painter's device: points and boxes go through dots(), which scales
 * each axis by its own resolution and then adds the page corner, while textWidth and lineHeight
 * divide by the same factors, so measurements come back in millimetres. The constructor reads the
 * resolution from the painter's device, so the painter must be active by then, and it must outlive
 * the canvas, which holds a reference to it.
 */
#include "painter_card_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace folivar::members {

namespace {

constexpr double MmPerInch = 25.4;

} // namespace

// At 300 dots per inch the factor is 300 / 25.4, about 11.81, so 10 mm become about 118 dots.
PainterCardCanvas::PainterCardCanvas(QPainter& painter, const QPointF& pageCorner)
    : painter_(painter),
      corner_(pageCorner),
      dotsPerMmX_(painter.device()->logicalDpiX() / MmPerInch),
      dotsPerMmY_(painter.device()->logicalDpiY() / MmPerInch)
{
}

QPointF PainterCardCanvas::dots(const QPointF& mm) const
{
    return corner_ + QPointF(mm.x() * dotsPerMmX_, mm.y() * dotsPerMmY_);
}

QRectF PainterCardCanvas::dots(const QRectF& mm) const
{
    return QRectF(dots(mm.topLeft()), dots(mm.bottomRight()));
}

QFont PainterCardCanvas::qfont(const CardFont& font) const
{
    QFont f(font.family);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    return f;
}

void PainterCardCanvas::line(const QPointF& from, const QPointF& to)
{
    // Width 0 is Qt's cosmetic pen: one dot wide whatever the painter's scaling.
    painter_.setPen(QPen(Qt::black, 0));
    painter_.drawLine(dots(from), dots(to));
}

void PainterCardCanvas::fillRect(const QRectF& rect)
{
    painter_.fillRect(dots(rect), Qt::black);
}

void PainterCardCanvas::picture(const QRectF& box, const QImage& image)
{
    painter_.drawImage(dots(box), image);
}

void PainterCardCanvas::text(const QPointF& at, const QString& text, const CardFont& font)
{
    const QFont f = qfont(font);
    painter_.setFont(f);
    painter_.setPen(Qt::black);
    // drawText puts the baseline at its point, so the ascent is added to make `at` the top of the
    // text.
    painter_.drawText(dots(at) + QPointF(0, QFontMetricsF(f, painter_.device()).ascent()), text);
}

double PainterCardCanvas::textWidth(const QString& text, const CardFont& font) const
{
    return QFontMetricsF(qfont(font), painter_.device()).horizontalAdvance(text) / dotsPerMmX_;
}

double PainterCardCanvas::lineHeight(const CardFont& font) const
{
    return QFontMetricsF(qfont(font), painter_.device()).height() / dotsPerMmY_;
}

} // namespace folivar::members

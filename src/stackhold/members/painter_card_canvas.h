#pragma once

#include "stackhold/members/card_canvas.h"

#include <QPointF>

class QPainter;
class QPaintDevice;
class QFont;

namespace folivar::members {

// A card canvas over a painter that is active on a device: millimetres turned
// into the device's dots, the page's corner at 0,0 (a printer's or PDF's paint
// rectangle may start inside the page), font sizes in points.
class PainterCardCanvas final : public CardCanvas {
public:
    // pageCorner: where the page's corner lies in the painter's coordinates.
    explicit PainterCardCanvas(QPainter& painter, const QPointF& pageCorner = {});

    void line(const QPointF& from, const QPointF& to) override;
    void fillRect(const QRectF& rect) override;
    void picture(const QRectF& box, const QImage& image) override;
    void text(const QPointF& at, const QString& text, const CardFont& font) override;
    double textWidth(const QString& text, const CardFont& font) const override;
    double lineHeight(const CardFont& font) const override;

private:
    QPointF dots(const QPointF& mm) const;
    QRectF dots(const QRectF& mm) const;
    QFont qfont(const CardFont& font) const;

    QPainter& painter_;
    QPointF corner_;
    double dotsPerMmX_;
    double dotsPerMmY_;
};

} // namespace folivar::members

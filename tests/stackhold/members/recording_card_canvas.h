#pragma once

#include "stackhold/members/card_canvas.h"

#include <QLineF>

#include <vector>

namespace folivar::test {

// A card canvas that keeps what is drawn, with metrics simple enough to work
// out by hand: a character is `charWidth` mm wide per point, a line 0.4 mm
// high per point.
class RecordingCardCanvas final : public members::CardCanvas {
public:
    struct Text {
        QPointF at;
        QString text;
        members::CardFont font;
    };
    struct Picture {
        QRectF box;
        QImage image;
    };

    double charWidth = 0.1;
    std::vector<QLineF> lines;
    std::vector<QRectF> rects;
    std::vector<Picture> pictures;
    std::vector<Text> texts;

    void line(const QPointF& from, const QPointF& to) override { lines.emplace_back(from, to); }
    void fillRect(const QRectF& rect) override { rects.push_back(rect); }
    void picture(const QRectF& box, const QImage& image) override { pictures.push_back({box, image}); }
    void text(const QPointF& at, const QString& text, const members::CardFont& font) override
    {
        texts.push_back({at, text, font});
    }
    double textWidth(const QString& text, const members::CardFont& font) const override
    {
        return text.size() * font.points * charWidth;
    }
    double lineHeight(const members::CardFont& font) const override { return font.points * 0.4; }
};

} // namespace folivar::test

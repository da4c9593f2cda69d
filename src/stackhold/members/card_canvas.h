#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace folivar::members {

struct CardFont {
    QString family;
    int points = 12;
    bool bold = false;

    bool operator==(const CardFont&) const = default;
};

// What an ID card is drawn on, in millimetres from the page's top-left corner.
class CardCanvas {
public:
    virtual ~CardCanvas() = default;
    // A thin black line.
    virtual void line(const QPointF& from, const QPointF& to) = 0;
    // A black rectangle (a bar of a bar code).
    virtual void fillRect(const QRectF& rect) = 0;
    // The picture stretched into the box.
    virtual void picture(const QRectF& box, const QImage& image) = 0;
    // One line of text whose top-left corner is `at`.
    virtual void text(const QPointF& at, const QString& text, const CardFont& font) = 0;
    virtual double textWidth(const QString& text, const CardFont& font) const = 0;
    virtual double lineHeight(const CardFont& font) const = 0;
};

} // namespace folivar::members

#pragma once

#include "stackhold/members/card_canvas.h"

#include <QImage>
#include <QVariant>

namespace folivar::members {

// What one card shows of the member (columns of MEMBERS; values may be Null).
struct CardMember {
    QVariant firstNames;
    QVariant surname;
    QVariant memberNo;
    QVariant category;
    QVariant barCode;
    QVariant typeDescription;  // of the member's type; Null without a type row
    QImage photo;              // null without a photograph
};

// What every card shows of the library (columns of GLOBAL) and the footer line.
struct CardLibrary {
    QVariant companyName;
    QVariant address1;
    QVariant address2;
    QVariant address3;
    QVariant address4;
    QVariant tel;
    QString footer;
};

// Card geometry in millimetres: four folded cards 170 x 55 to a page.
inline constexpr double CardWidth = 170;
inline constexpr double CardHeight = 55;
inline constexpr double CardFold = 85;
inline constexpr double CardMargin = 3;
inline constexpr int CardsPerPage = 4;
// The smallest size PrintString lowers a font to.
inline constexpr int SmallestPoints = 4;

// Draws ID cards on a canvas, keeping a printer's state between lines: the
// position and the font (a size lowered to fit stays until a caller sets one).
class CardPrinter {
public:
    explicit CardPrinter(CardCanvas& canvas);

    // Prints text at (x, y) in the current font, lowered a point at a time
    // (down to SmallestPoints) until it fits w; then moves down a line and a
    // quarter of a line. A Null text prints nothing and moves nothing.
    void PrintString(int x, int y, const QVariant& text, int w);
    // Draws one whole card in slot n (0 to 3) of the page.
    void printCard(int n, const CardMember& member, const CardLibrary& library);

    const CardFont& font() const { return font_; }
    void setFont(const CardFont& font) { font_ = font; }
    double y() const { return y_; }

private:
    // The vertical position to the nearest whole millimetre, halves to even.
    int next() const;
    void printBarCode(int x, int w, const QVariant& barCode);

    CardCanvas& canvas_;
    CardFont font_;
    double y_ = 0;
};

} // namespace folivar::members

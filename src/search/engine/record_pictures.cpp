/*
 * Paints the small numbered pictures with QPainter instead of loading image files.
 * RecordTypePicture checks the number, prepares a transparent image and lets drawingOf choose a
 * drawing function and, for the everyday objects, a colouring. The drawing functions share one
 * signature so that they fit in a table, and they work in fixed coordinates on a 32-unit grid.
 * Each sets the pens and brushes it needs, and later shapes cover earlier ones, so the order of
 * the calls within a drawing matters.
 */
#include "record_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace folivar::search {

namespace {

// The drawings use literal coordinates for this size: another value would crop them or leave an
// empty margin, not scale them.
constexpr int kSide = 32;

// The two colours in which an everyday object varies; other parts use ink, paper or a colour fixed
// in the drawing.
struct Colours {
    QColor main;
    QColor accent;
};

using Drawing = void (*)(QPainter&, const Colours&);

const QColor ink(30, 30, 30);
const QColor paper(250, 250, 245);

// A cover with a block of pages on it, used for upright and lying books alike. `r` has to be
// higher than 4, since the pages leave 2 units free above and below.
void book(QPainter& p, const QRectF& r, const QColor& cover)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(cover);
    p.drawRect(r);
    p.setBrush(paper);
    // The pages start at 20% of the width and end at 90%, leaving a broad spine on the left and a
    // narrow edge on the right. A book at x 8 with width 16 has pages from 11.2 to 22.4.
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + 2, r.width() * 0.7, r.height() - 4));
}

// The pictures the tree gives its own nodes.
void cardBox(QPainter& p, const Colours&)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    // Three cards, each 3 units further right and 2 lower than the one before: (7,5), (10,7),
    // (13,9).
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(7 + i * 3, 5 + i * 2, 16, 12));
    p.setBrush(QColor(170, 110, 50));
    // Drawn after the cards, so that the front of the box hides their lower parts and they seem to
    // stand in it.
    p.drawRect(QRectF(4, 15, 24, 13));
}

void stackOfBooks(QPainter& p, const Colours&)
{
    // The books lie at y 22, 15 and 8, each 6 high, which leaves 1 unit between them; the
    // differing left edges make the stack look uneven.
    book(p, QRectF(4, 22, 24, 6), QColor(180, 40, 40));
    book(p, QRectF(6, 15, 22, 6), QColor(40, 110, 180));
    book(p, QRectF(3, 8, 23, 6), QColor(40, 140, 60));
}

void singleBook(QPainter& p, const Colours&)
{
    book(p, QRectF(8, 4, 16, 24), QColor(40, 80, 170));
}

void notepadAndPencil(QPainter& p, const Colours&)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    p.drawRect(QRectF(5, 4, 17, 24));
    p.setPen(QPen(QColor(120, 150, 200), 1));
    // Ruled lines at y 10, 14, 18 and 22, inside the sheet that ends at 28.
    for (int y = 10; y < 26; y += 4)
        p.drawLine(QPointF(7, y), QPointF(20, y));
    // The pencil is a single thick stroke that runs out over the sheet's right edge at 22.
    p.setPen(QPen(QColor(220, 170, 20), 3.5));
    p.drawLine(QPointF(14, 26), QPointF(27, 8));
}

void stopSign(QPainter& p, const Colours&)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at half a step, 22.5 degrees, puts flat sides at the top, bottom, left and
        // right instead of corners. The first corner lies at about (28, 21).
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
    }
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(200, 20, 20));
    p.drawPolygon(octagon);
    p.setBrush(Qt::white);
    // Without a pen the white bar gets no outline; it is centred on (16, 16) like the octagon.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(8, 14, 16, 4));
}

void arrow(QPainter& p, const Colours&)
{
    // The outline mirrors itself about y 16, where the tip lies; the shaft is 8 units high and the
    // head 22.
    const QPolygonF shape{{4, 12}, {17, 12}, {17, 5}, {28, 16}, {17, 27}, {17, 20}, {4, 20}};
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(40, 160, 60));
    p.drawPolygon(shape);
}

void folderWithSheet(QPainter& p, const Colours&)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(230, 190, 60));
    p.drawRect(QRectF(3, 10, 26, 17));
    p.setBrush(paper);
    p.drawRect(QRectF(8, 4, 15, 18));
    // The front flap comes last and covers the sheet from y 15 down, so that the sheet seems to
    // stick out of the folder.
    p.setBrush(QColor(245, 210, 90));
    p.drawPolygon(QPolygonF{{3, 27}, {7, 15}, {31, 15}, {27, 27}});
}

void barCode(QPainter& p, const Colours&)
{
    p.fillRect(QRectF(3, 6, 26, 20), Qt::white);
    // Bars and gaps in turn, beginning and ending with a bar. The widths add up to 18 and the ten
    // steps of 0.5 between them to 5, so the last bar ends at 28, inside the white field that ends
    // at 29.
    const std::array<double, 11> widths{2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3};
    double x = 5;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Even entries are painted, odd ones only move x on. The first bar covers 5 to 7; the gap
        // of width 1 with 0.5 on either side puts the next bar at 9.
        if (i % 2 == 0)
            p.fillRect(QRectF(x, 8, widths[i], 16), ink);
        x += widths[i] + 0.5;
    }
}

// Shared by plainGlobe and globeWithLens; all lines follow from `r`, so it can be drawn at any
// size.
void globe(QPainter& p, const QRectF& r, const QColor& sea)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(sea);
    p.drawEllipse(r);
    // Partly transparent white, so that the sea's colour shows through the grid lines.
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.setBrush(Qt::NoBrush);
    // Taking 30% off each side leaves an ellipse of 40% of the width, which reads as a pair of
    // meridians.
    p.drawEllipse(r.adjusted(r.width() * 0.3, 0, -r.width() * 0.3, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void globeWithLens(QPainter& p, const Colours&)
{
    globe(p, QRectF(3, 3, 20, 20), QColor(40, 120, 200));
    p.setPen(QPen(ink, 2));
    // The glass is only lightly tinted, so the globe beneath it stays visible.
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(15, 15, 10, 10));
    p.setPen(QPen(QColor(120, 70, 20), 3));
    // The handle starts just outside the rim: the lens has its centre at (20, 20) and radius 5, so
    // its rim lies near (23.5, 23.5) on the diagonal.
    p.drawLine(QPointF(24, 24), QPointF(29, 29));
}

void paperBag(QPainter& p, const Colours&)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(200, 160, 110));
    p.drawPolygon(QPolygonF{{7, 9}, {25, 9}, {27, 29}, {5, 29}});
    // The folded top shares the edge from (7,9) to (25,9) with the body, whose outline there
    // becomes the crease.
    p.drawPolygon(QPolygonF{{7, 9}, {10, 4}, {22, 4}, {25, 9}});
}

void notebookAndQuill(QPainter& p, const Colours&)
{
    book(p, QRectF(4, 8, 18, 21), QColor(120, 40, 120));
    QPainterPath feather;
    // Two curves, from the tip at (14, 28) up to (30, 2) and back, enclose a leaf shape that the
    // brush can fill.
    feather.moveTo(14, 28);
    feather.cubicTo(18, 16, 24, 8, 30, 2);
    feather.cubicTo(26, 12, 22, 20, 14, 28);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    p.drawPath(feather);
}

// Further everyday objects, each drawn in a colouring.
void camera(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRoundedRect(QRectF(3, 9, 26, 17), 3, 3);
    // The finder ends at y 9, flush with the top of the body.
    p.drawRect(QRectF(11, 5, 10, 4));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(10, 11, 12, 12));
}

void compactDisc(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    // Three circles about (16, 16), painted from the largest to the smallest, as each would hide a
    // smaller one drawn before it. The hole is white paint, not transparent.
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(c.main);
    p.drawEllipse(QRectF(11, 11, 10, 10));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(14, 14, 4, 4));
}

void plainGlobe(QPainter& p, const Colours& c)
{
    // Only the main colour is used, so the colourings differ in the sea alone.
    globe(p, QRectF(4, 4, 24, 24), c.main);
}

void musicalNotes(QPainter& p, const Colours& c)
{
    p.setPen(QPen(c.main, 2.5));
    p.drawLine(QPointF(12, 23), QPointF(12, 6));
    p.drawLine(QPointF(25, 20), QPointF(25, 4));
    p.drawLine(QPointF(12, 6), QPointF(25, 4));
    // The heads are drawn over the lower ends of the stems, at (12, 23) and (25, 20), and so hide
    // them.
    p.setPen(QPen(ink, 1));
    p.setBrush(c.main);
    p.drawEllipse(QRectF(5, 20, 8, 6));
    p.drawEllipse(QRectF(18, 17, 8, 6));
}

void openBook(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    // The cover goes first and stays visible below and beside the pages; the pages mirror each
    // other about the spine at x 16.
    p.setBrush(c.main);
    p.drawPolygon(QPolygonF{{2, 9}, {16, 12}, {30, 9}, {30, 27}, {16, 29}, {2, 27}});
    p.setBrush(paper);
    p.drawPolygon(QPolygonF{{4, 7}, {16, 10}, {16, 26}, {4, 24}});
    p.drawPolygon(QPolygonF{{28, 7}, {16, 10}, {16, 26}, {28, 24}});
}

void booksOnShelf(QPainter& p, const Colours& c)
{
    p.fillRect(QRectF(2, 26, 28, 3), QColor(120, 80, 40));
    // Heights are measured up from the board's top at y 26: the third book, 20 high, starts at y
    // 6. With a step of 5 and a width of 4, the last book ends at x 28, still on the board.
    const std::array<double, 5> heights{18, 14, 20, 16, 19};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        p.setPen(QPen(ink, 1));
        p.setBrush(i % 2 ? c.accent : c.main);
        p.drawRect(QRectF(4 + double(i) * 5, 26 - heights[i], 4, heights[i]));
    }
}

void barChart(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(4, 4), QPointF(4, 28));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    const std::array<double, 4> heights{10, 18, 7, 22};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        p.setBrush(i % 2 ? c.accent : c.main);
        // Bars stand on the axis at y 28 and grow upwards, so the top is 28 minus the height: 22
        // gives y 6. The fourth bar runs from x 23.5 to 27.5, within the axis.
        p.drawRect(QRectF(7 + double(i) * 5.5, 28 - heights[i], 4, heights[i]));
    }
}

void newspaper(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    p.drawRect(QRectF(4, 4, 24, 24));
    p.fillRect(QRectF(7, 7, 18, 4), c.main);
    p.fillRect(QRectF(7, 14, 8, 8), c.accent);
    p.setPen(QPen(ink, 1));
    // Text lines at y 14, 17, 20 and 23, starting at x 17 to stay clear of the picture block that
    // ends at 15.
    for (int y = 14; y <= 24; y += 3)
        p.drawLine(QPointF(17, y), QPointF(25, y));
}

void foldedMap(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.accent);
    // The upper and lower edges zigzag together, 21 units apart at every corner, which suggests
    // the folds without drawing them.
    p.drawPolygon(QPolygonF{{3, 7}, {11, 4}, {21, 7}, {29, 4}, {29, 25}, {21, 28}, {11, 25}, {3, 28}});
    p.setPen(QPen(c.main, 2, Qt::DashLine));
    p.drawLine(QPointF(6, 22), QPointF(25, 10));
}

void filmStrip(QPainter& p, const Colours& c)
{
    p.fillRect(QRectF(3, 6, 26, 20), ink);
    // Five pairs of holes, at x 5, 10, 15, 20 and 25, in the strips above and below the two
    // frames.
    for (int x = 5; x < 28; x += 5) {
        p.fillRect(QRectF(x, 7, 2, 2), Qt::white);
        p.fillRect(QRectF(x, 23, 2, 2), Qt::white);
    }
    p.fillRect(QRectF(5, 11, 10, 10), c.main);
    p.fillRect(QRectF(17, 11, 10, 10), c.accent);
}

void headphones(QPainter& p, const Colours& c)
{
    p.setPen(QPen(c.main, 3));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: 0 and 180 * 16
    // give the upper half. The band ends at y 15, where the ear pads begin.
    p.drawArc(QRectF(5, 4, 22, 22), 0, 180 * 16);
    p.setPen(QPen(ink, 1));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(3, 15, 6, 11), 2, 2);
    p.drawRoundedRect(QRectF(23, 15, 6, 11), 2, 2);
}

void cassette(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
    p.setBrush(c.accent);
    p.drawRect(QRectF(7, 10, 18, 8));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9, 12, 4, 4));
    p.drawEllipse(QRectF(19, 12, 4, 4));
}

void floppyDisk(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRect(QRectF(4, 4, 24, 24));
    // The shutter stays grey in every colouring.
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(9, 4, 13, 8));
    p.setBrush(c.accent);
    p.drawRect(QRectF(8, 16, 16, 12));
}

void calendar(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(paper);
    p.drawRect(QRectF(4, 6, 24, 22));
    p.fillRect(QRectF(4, 6, 24, 6), c.main);
    // Twelve days in three rows of four; the one in the third column of the second row, at (18,
    // 19), is marked with the accent.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.fillRect(QRectF(7 + col * 5.5, 15 + row * 4, 3, 2), col == 2 && row == 1 ? c.accent : QColor(120, 120, 120));
}

void pictureFrame(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRect(QRectF(3, 5, 26, 22));
    // The sky keeps its colour in every colouring. The hills reach both sides and the bottom of
    // the canvas, at x 7, x 25 and y 23, so no sky shows below them.
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(QRectF(7, 9, 18, 14));
    p.setBrush(c.accent);
    p.drawPolygon(QPolygonF{{7, 23}, {13, 14}, {18, 20}, {21, 17}, {25, 23}});
}

void clockFace(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.5));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    // Both hands start at the centre of the face; the upright one is 8 units long, the other about
    // 6.3.
    p.setPen(QPen(c.main, 2));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 18));
}

void lightBulb(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(8, 3, 16, 16));
    // The socket starts 1 unit above the bottom of the glass and covers it, so that the two parts
    // join.
    p.setBrush(c.main);
    p.drawRect(QRectF(12, 18, 8, 8));
    p.drawLine(QPointF(12, 22), QPointF(20, 22));
}

void telephone(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRoundedRect(QRectF(5, 14, 22, 13), 3, 3);
    p.drawRoundedRect(QRectF(3, 6, 26, 6), 3, 3);
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(12, 16, 8, 8));
}

void envelope(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.accent);
    p.drawRect(QRectF(3, 8, 26, 17));
    // Two strokes from the upper corners meet at (16, 18) and form the flap; the envelope itself
    // stays one rectangle.
    p.setPen(QPen(c.main, 1.5));
    p.drawLine(QPointF(3, 8), QPointF(16, 18));
    p.drawLine(QPointF(29, 8), QPointF(16, 18));
}

void star(QPainter& p, const Colours& c)
{
    QPolygonF shape;
    for (int i = 0; i < 10; ++i) {
        // y grows downwards, so -90 degrees puts the first point straight up, at (16, 3). Steps of
        // 36 degrees alternate between the outer radius 14 and the inner radius 6.
        const double a = (-90 + 36.0 * i) * M_PI / 180.0;
        const double r = i % 2 ? 6 : 14;
        // The centre is at y 17, not 16, because a five-pointed star reaches further up than down:
        // it spans about 3 to 28.3 and so sits near the middle.
        shape << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
    }
    p.setPen(QPen(c.main, 1.5));
    p.setBrush(c.accent);
    p.drawPolygon(shape);
}

void flag(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(7, 3), QPointF(7, 29));
    p.setPen(QPen(ink, 1));
    p.setBrush(c.main);
    p.drawRect(QRectF(8, 4, 19, 7));
    p.setBrush(c.accent);
    p.drawRect(QRectF(8, 11, 19, 7));
}

void key(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawEllipse(QRectF(3, 10, 12, 12));
    p.drawRect(QRectF(14, 14, 15, 4));
    p.drawRect(QRectF(23, 18, 3, 5));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(6, 13, 5, 5));
}

void magnifier(QPainter& p, const Colours& c)
{
    // One thick pen serves for both the rim and the handle.
    p.setPen(QPen(c.main, 3));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(4, 4, 16, 16));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
}

void pen(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1));
    p.setBrush(c.main);
    p.drawPolygon(QPolygonF{{22, 3}, {29, 10}, {11, 28}, {4, 28}, {4, 21}});
    // The tip repeats three corners of the body and is painted over it.
    p.setBrush(c.accent);
    p.drawPolygon(QPolygonF{{4, 21}, {11, 28}, {4, 28}});
}

void puzzlePiece(QPainter& p, const Colours& c)
{
    QPainterPath piece;
    piece.addRect(QRectF(6, 10, 18, 18));
    piece.addEllipse(QRectF(11, 4, 8, 8));
    piece.addEllipse(QRectF(21, 15, 8, 8));
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    // simplified() merges the square and the two knobs into one outline. Unmerged, their borders
    // would cross inside the piece, and the path's default odd-even rule would leave the overlaps
    // unfilled.
    p.drawPath(piece.simplified());
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(12, 16, 6, 6));
}

void videoTape(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRect(QRectF(2, 8, 28, 16));
    p.setBrush(c.accent);
    p.drawRect(QRectF(6, 11, 20, 6));
    p.setBrush(ink);
    p.drawRect(QRectF(10, 19, 12, 3));
}

void microphone(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRoundedRect(QRectF(11, 3, 10, 16), 5, 5);
    p.setPen(QPen(c.accent, 2));
    p.setBrush(Qt::NoBrush);
    // Beginning at nine o'clock and going anticlockwise by 180 degrees gives the lower half; its
    // lowest point, (16, 24), is where the stand begins.
    p.drawArc(QRectF(8, 8, 16, 16), 180 * 16, 180 * 16);
    p.drawLine(QPointF(16, 24), QPointF(16, 29));
    p.drawLine(QPointF(11, 29), QPointF(21, 29));
}

void monitor(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.main);
    p.drawRect(QRectF(3, 4, 26, 18));
    p.setBrush(c.accent);
    p.drawRect(QRectF(6, 7, 20, 12));
    p.setBrush(c.main);
    p.drawRect(QRectF(12, 22, 8, 3));
    p.drawRect(QRectF(8, 25, 16, 3));
}

void hourglass(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.accent);
    // The outline passes through (16, 16) twice, which makes two triangles that touch at the neck.
    p.drawPolygon(QPolygonF{{8, 5}, {24, 5}, {16, 16}, {24, 27}, {8, 27}, {16, 16}});
    p.fillRect(QRectF(6, 3, 20, 3), c.main);
    p.fillRect(QRectF(6, 26, 20, 3), c.main);
}

void trophy(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.accent);
    // The ellipse starts above the image, but only its lower half is drawn: a bowl with its flat
    // rim at y 8 and its foot at y 20, where the stem begins.
    p.drawChord(QRectF(8, -4, 16, 24), 180 * 16, 180 * 16);
    p.drawRect(QRectF(14, 20, 4, 5));
    p.setBrush(c.main);
    p.drawRect(QRectF(9, 25, 14, 4));
}

void scroll(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(c.accent);
    p.drawRect(QRectF(6, 6, 20, 20));
    // The rolls are centred on the sheet's side edges, x 6 and x 26, and cover them.
    p.setBrush(c.main);
    p.drawEllipse(QRectF(3, 3, 6, 26));
    p.drawEllipse(QRectF(23, 3, 6, 26));
}

void palette(QPainter& p, const Colours& c)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(220, 190, 140));
    p.drawEllipse(QRectF(3, 5, 26, 22));
    p.setBrush(c.main);
    p.drawEllipse(QRectF(8, 9, 5, 5));
    p.setBrush(c.accent);
    p.drawEllipse(QRectF(16, 8, 5, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(18, 18, 6, 6));
}

// The position in this table decides which number shows an object: drawingOf maps 11 to the first
// entry. Moving or inserting an entry changes the picture behind numbers in use, and a new length
// also shifts the colourings.
const std::array<Drawing, 32> objects{
    camera, compactDisc, plainGlobe, musicalNotes, openBook, booksOnShelf, barChart, newspaper,
    foldedMap, filmStrip, headphones, cassette, floppyDisk, calendar, pictureFrame, clockFace,
    lightBulb, telephone, envelope, star, flag, key, magnifier, pen,
    puzzlePiece, videoTape, microphone, monitor, hourglass, trophy, scroll, palette};

const std::array<Colours, 3> colourings{
    Colours{QColor(30, 60, 140), QColor(240, 200, 60)},
    Colours{QColor(30, 120, 60), QColor(200, 230, 200)},
    Colours{QColor(140, 30, 50), QColor(250, 170, 120)}};

// `number` must lie in 1 to kRecordTypePictures, which the caller checks. `colours` is set only
// for the everyday objects; the tree's own pictures ignore it and leave it as it was.
Drawing drawingOf(int number, Colours& colours)
{
    switch (number) {
    case 1: return cardBox;
    case 2: return stackOfBooks;
    case 3: return singleBook;
    case 4: return notepadAndPencil;
    case 5: return stopSign;
    case 6: return arrow;
    case 7: return folderWithSheet;
    case 8: return barCode;
    case 9: return globeWithLens;
    case 10: return paperBag;
    case 26: return notebookAndQuill;
    default: break;
    }
    // 11 to 25 and 27 to 92: 81 further pictures, every object in each colouring.
    const int further = number <= 25 ? number - 11 : number - 12;
    // The quotient picks the colouring, the remainder the object. 25 gives 14 and 27 gives 15, as
    // 26 is taken. 43 gives 31, palette in the first colouring; 44 gives 32, camera in the second;
    // 92 gives 80, lightBulb in the third. Numbers above 107 would need a fourth colouring.
    colours = colourings[std::size_t(further) / objects.size()];
    return objects[std::size_t(further) % objects.size()];
}

} // namespace

QImage RecordTypePicture(int number)
{
    if (number < 1 || number > kRecordTypePictures)
        return {};
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
    image.fill(Qt::transparent);
    // Defined values for the drawings to which drawingOf assigns no colouring.
    Colours colours{ink, paper};
    const Drawing draw = drawingOf(number, colours);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, colours);
    painter.end();
    // Set only after painting: with the ratio in place, the painter would work in 16 x 16 units
    // and the drawings would run off the image.
    image.setDevicePixelRatio(2.0);
    return image;
}

} // namespace folivar::search

/*
 * Paints the menu pictures at run time, so no image files are loaded. menuIcon prepares a
 * transparent canvas of 32 by 32 pixels and hands its painter to draw, which chooses the picture
 * by number; book is the shape that several of those pictures share. All coordinates are pixels of
 * that canvas, and nothing is kept between calls, so each call paints its picture anew.
 */
#include "menu_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace folivar::shell {

namespace {

// The cover is filled first and a white strip 3 pixels wide is laid over its right side as the
// page edges. With x 6 and w 20 the strip starts at 22. The painter keeps the white brush and the
// dark pen afterwards, so a caller must set its own before drawing on.
void book(QPainter& p, QColor colour, int x, int y, int w, int h)
{
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawRect(x, y, w, h);
    p.setBrush(Qt::white);
    p.drawRect(x + w - 4, y + 2, 3, h - 4);
}

// A number outside 1 to 11 paints nothing and leaves the icon fully transparent. Later shapes
// cover earlier ones, so the order of the calls within a case matters.
void draw(QPainter& p, int number)
{
    const QColor darkBlue(0, 0, 128);
    switch (number) {
    case 1:  // a closed purple book
        book(p, QColor(128, 0, 128), 6, 4, 20, 24);
        p.setPen(QPen(QColor(230, 200, 255), 2));
        p.drawLine(10, 10, 20, 10);
        break;
    case 2:  // an open yellow folder
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(240, 200, 40));
        p.drawRect(3, 9, 26, 18);
        p.drawRect(3, 6, 10, 4);
        p.setBrush(QColor(255, 230, 110));
        p.drawPolygon(QPolygon({QPoint(6, 14), QPoint(31, 14), QPoint(27, 27), QPoint(3, 27)}));
        break;
    case 3: {  // a spanner
        p.setPen(QPen(QColor(90, 90, 100), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(9, 23, 21, 11);
        p.setPen(QPen(QColor(90, 90, 100), 2));
        p.setBrush(QColor(160, 160, 170));
        p.drawEllipse(QPoint(23, 9), 6, 6);
        p.setBrush(Qt::white);
        p.drawRect(23, 4, 5, 5);
        break;
    }
    case 4:  // printed pages with a turned-down corner
        // Each sheet lies 2 pixels further right and down than the one before, so the last one is
        // in front and takes the text lines.
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(Qt::darkGray, 1));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygon({QPoint(6 + i * 2, 3 + i * 2), QPoint(20 + i * 2, 3 + i * 2), QPoint(26 + i * 2, 9 + i * 2),
                                    QPoint(26 + i * 2, 27 + i * 2), QPoint(6 + i * 2, 27 + i * 2)}));
        }
        p.setPen(QPen(darkBlue, 1));
        for (int y = 14; y < 30; y += 3)
            p.drawLine(13, y, 27, y);
        break;
    case 5:  // a bar code
        p.fillRect(3, 6, 26, 20, Qt::white);
        // The step uses i before it is raised: bars start at x 5, 6, 8, 11 and 12 with widths 1,
        // 2, 1, 2 and 1. Bars that touch merge into a wider one.
        for (int x = 5, i = 0; x < 27; x += (i % 3) + 1, ++i)
            p.fillRect(x, 8, (i % 2) + 1, 16, Qt::black);
        break;
    case 6:  // a man and a woman
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 70, 160));
        p.drawEllipse(QPoint(10, 8), 4, 4);
        p.drawRect(6, 13, 8, 15);
        p.setBrush(QColor(200, 30, 90));
        p.drawEllipse(QPoint(22, 8), 4, 4);
        p.drawPolygon(QPolygon({QPoint(22, 13), QPoint(28, 28), QPoint(16, 28)}));
        break;
    case 7:  // a red book stamped STOP
        book(p, QColor(200, 0, 0), 5, 4, 22, 24);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("Arial"), 6, QFont::Bold));
        p.drawText(QRect(5, 10, 20, 12), Qt::AlignCenter, QStringLiteral("STOP"));
        break;
    case 8: {  // books standing on a shelf
        const QColor colours[] = {QColor(0, 90, 170), QColor(170, 30, 30), QColor(30, 130, 60), QColor(200, 140, 0)};
        // Odd books start 3 pixels lower and are 3 shorter, so they all end at y 26, where the
        // shelf begins: 6 + 20 and 9 + 17.
        for (int i = 0; i < 4; ++i)
            book(p, colours[i], 4 + i * 6, 6 + (i % 2) * 3, 5, 20 - (i % 2) * 3);
        p.fillRect(2, 26, 28, 3, QColor(120, 80, 30));
        break;
    }
    case 9:  // a camera
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(3, 10, 26, 16);
        p.drawRect(10, 6, 8, 4);
        p.setBrush(QColor(120, 170, 220));
        p.drawEllipse(QPoint(16, 18), 6, 6);
        break;
    case 10:  // a hand writing with a pen in a spiral-bound book
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(4, 6, 20, 22);
        for (int y = 8; y < 28; y += 4)
            p.drawEllipse(QPoint(4, y), 1, 1);
        p.setPen(QPen(darkBlue, 1));
        for (int y = 12; y < 26; y += 4)
            p.drawLine(8, y, 20, y);
        p.setPen(QPen(QColor(230, 180, 140), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(26, 26, 30, 30);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(18, 22, 28, 8);
        break;
    case 11:  // an envelope
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(QColor(250, 245, 220));
        p.drawRect(3, 8, 26, 17);
        p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(16, 18), QPoint(29, 8)}));
        break;
    default:
        break;
    }
}

} // namespace

QIcon menuIcon(int number)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it must be filled before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, number);
    return QIcon(pixmap);
}

} // namespace folivar::shell

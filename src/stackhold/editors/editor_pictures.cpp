/*
 * Paints the editor's small pictures in code on transparent pixmaps. The link picture scales with
 * the size asked for, while the tree icons are always 16 by 16 and chosen by number.
 */
#include "editor_pictures.h"

#include <QPainter>
#include <QPen>

namespace folivar::editors {

QPixmap linkPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tenth of the size, but at least 1: size 16 gives 1.6, size 5 gives 1.
    painter.setPen(QPen(QColor(0, 0, 160), std::max(1.0, size / 10.0)));
    // At size 100 the two links run from 8 to 63 and from 37 to 92, so they overlap in the middle
    // like a chain.
    const qreal link = size * 0.55;
    painter.drawRoundedRect(QRectF(size * 0.08, size * 0.3, link, size * 0.32), size * 0.15, size * 0.15);
    painter.drawRoundedRect(QRectF(size * 0.37, size * 0.38, link, size * 0.32), size * 0.15, size * 0.15);
    return picture;
}

QIcon treeImage(int image)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    switch (image) {
    case 1: // a record: a closed book
    case 2: // open
        painter.setBrush(image == 1 ? QColor(70, 110, 180) : QColor(240, 200, 80));
        painter.drawRect(3, 2, 10, 12);
        painter.drawLine(5, 2, 5, 14);
        break;
    case 3: // the loaded records: a stack
        painter.setBrush(QColor(70, 110, 180));
        // Three slabs at y 10, 6 and 2, each four pixels high with its outline, so they touch
        // without overlapping.
        for (int y = 10; y >= 2; y -= 4)
            painter.drawRect(2, y, 12, 3);
        break;
    default: // areas and tags: a folder, open when selected
        // Every number other than 1 to 3 ends here; only 5 gets the brighter colour.
        painter.setBrush(image == 5 ? QColor(240, 200, 80) : QColor(200, 170, 90));
        painter.drawRect(1, 4, 14, 10);
        painter.drawRect(1, 2, 6, 2);
        break;
    }
    return QIcon(picture);
}

} // namespace folivar::editors

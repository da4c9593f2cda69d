/*
 * The source's shownChanged signal only schedules a repaint; paintEvent then fetches the current
 * picture itself, so no copy is kept here, and the QPointer turns null if the source is destroyed
 * first.
 */
#include "portrait_preview.h"

#include "platform/camera/frame_source.h"

#include <QPainter>

namespace folivar::camera {

PortraitPreview::PortraitPreview(FrameSource* source, QWidget* parent) : QWidget(parent), source_(source)
{
    if (source)
        connect(source, &FrameSource::shownChanged, this, qOverload<>(&QWidget::update));
}

void PortraitPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage picture = source_ ? source_->shownPicture() : QImage();
    if (picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture);
}

} // namespace folivar::camera

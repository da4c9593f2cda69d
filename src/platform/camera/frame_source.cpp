/*
 * Scales the picture a source shows to StillSize, or returns a null image without one.
 */
#include "frame_source.h"

namespace folivar::camera {

QImage still(const FrameSource& source)
{
    const QImage shown = source.shownPicture();
    if (shown.isNull())
        return {};
    return shown.scaled(StillSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace folivar::camera

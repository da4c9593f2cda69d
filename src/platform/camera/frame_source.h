#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

namespace folivar::camera {

// The size of a member's photograph, in pixels: two wide to three high.
inline constexpr QSize StillSize(388, 576);

// What a video device shows: the portrait part of its live or frozen frame.
class FrameSource : public QObject {
    Q_OBJECT
public:
    // The picture shown now; a null image before the first frame.
    virtual QImage shownPicture() const = 0;

signals:
    // The shown picture changed (a new live frame, a freeze or a release).
    void shownChanged();
};

// The still of a capture: the shown picture at StillSize; a null image
// without one.
QImage still(const FrameSource& source);

} // namespace folivar::camera

#pragma once

#include "platform/camera/frame_device.h"

#include <QTimer>

namespace folivar::camera {

// A camera without a lens: once open, it shows numbered test-card frames of
// 640 x 480 (colour bars, a circle and the frame's number), one at each tick
// of its timer, or at each showNextFrame() when the interval is 0.
class TestCardDevice final : public FrameDevice {
    Q_OBJECT
public:
    explicit TestCardDevice(int intervalMs = 0);

    // Shows the next frame (the first at open).
    void showNextFrame();
    // The frame numbered `number`, as the device shows it.
    static QImage testCard(int number);

protected:
    QString openFrames() override;
    void closeFrames() override;

private:
    QTimer timer_;
    int number_ = 0;
};

} // namespace folivar::camera

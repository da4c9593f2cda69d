#pragma once

#include "platform/camera/frame_device.h"

#include <QVideoSink>

#include <memory>

class QCamera;
class QMediaCaptureSession;

namespace folivar::camera {

// The system's default camera through Qt Multimedia: "open" starts it into a
// capture session whose frames arrive in the device's own video sink.
class QtCameraDevice final : public FrameDevice {
    Q_OBJECT
public:
    QtCameraDevice();
    ~QtCameraDevice() override;

    // The sink the camera's frames arrive in (tests feed it frames of their own).
    QVideoSink& sink() { return sink_; }

protected:
    QString openFrames() override;
    void closeFrames() override;

private:
    QVideoSink sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
};

} // namespace folivar::camera

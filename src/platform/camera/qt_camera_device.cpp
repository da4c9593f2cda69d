/*
 * Passes camera frames on through one video sink that lives as long as the device, while the
 * camera and the capture session are made anew at each open and dropped at each close.
 */
#include "qt_camera_device.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>

namespace folivar::camera {

QtCameraDevice::QtCameraDevice()
{
    connect(&sink_, &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { showFrame(frame.toImage()); });
}

// The base destructor can no longer reach this class's override, so the camera is stopped here.
QtCameraDevice::~QtCameraDevice()
{
    closeFrames();
}

QString QtCameraDevice::openFrames()
{
    const QCameraDevice input = QMediaDevices::defaultVideoInput();
    if (input.isNull())
        return QStringLiteral("No video device is available.");
    auto camera = std::make_unique<QCamera>(input);
    auto session = std::make_unique<QMediaCaptureSession>();
    session->setCamera(camera.get());
    session->setVideoSink(&sink_);
    camera->start();
    if (camera->error() != QCamera::NoError)
        return camera->errorString();
    // Kept only after a start without error; an early return destroys the local objects and leaves
    // the members untouched.
    camera_ = std::move(camera);
    session_ = std::move(session);
    return {};
}

void QtCameraDevice::closeFrames()
{
    if (camera_)
        camera_->stop();
    session_.reset();
    camera_.reset();
}

} // namespace folivar::camera

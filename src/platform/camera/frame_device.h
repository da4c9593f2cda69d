#pragma once

#include "platform/camera/frame_source.h"
#include "platform/camera/mci_device.h"

#include <QRect>

namespace folivar::camera {

// A video device that takes the photo station's command strings over a
// stream of frames: "open … alias vb …", "window vb …" (nothing to do: the
// preview is a widget of its window), "put vb source|destination at x y w h"
// (the portrait frame), "freeze vb", "unfreeze vb" and "close vb". The shown
// picture is the frame's centred part in the source rectangle's proportions,
// stretched to the destination's size. Subclasses start and stop the frames.
class FrameDevice : public FrameSource, public MciDevice {
    Q_OBJECT
public:
    enum Error { CameraError = 1, UnknownCommand, BadParameter };

    int send(const QString& command, QString* reply) override;
    QString errorText(int code) const override;
    FrameSource* frames() override { return this; }
    QImage shownPicture() const override;

    bool isOpen() const { return open_; }
    bool isFrozen() const { return frozen_; }

protected:
    // Starts the frames; an empty text on success, else the reason.
    virtual QString openFrames() = 0;
    virtual void closeFrames() = 0;
    // Hands over a new frame.
    void showFrame(const QImage& frame);

private:
    int fail(Error code, const QString& text);

    bool open_ = false;
    bool frozen_ = false;
    QImage live_;
    QImage held_;
    QSize source_ = StillSize;
    QSize destination_ = StillSize;
    QString cameraError_;
};

} // namespace folivar::camera

/*
 * Carries out text commands over a stream of frames and works out the picture to show. showFrame
 * stores each new frame, "freeze" holds the current one, and shownPicture crops and scales
 * whichever applies when asked. The sizes set by "put" persist across "close", and a failed "open"
 * leaves its reason for errorText.
 */
#include "frame_device.h"

namespace folivar::camera {

namespace {

// The frame's centred part in the proportions of `shape`.
QRect centredPart(const QSize& frame, const QSize& shape)
{
    // A 640 x 480 frame with shape 388 x 576 gives a part of 323 x 480, starting at x = 158.
    QSize part = shape.scaled(frame, Qt::KeepAspectRatio);
    return QRect(QPoint((frame.width() - part.width()) / 2, (frame.height() - part.height()) / 2), part);
}

} // namespace

int FrameDevice::send(const QString& command, QString* reply)
{
    if (reply)
        reply->clear();
    // Splitting an empty command still yields one empty word, so first() is valid and the command
    // ends as UnknownCommand.
    const QStringList words = command.simplified().toLower().split(QLatin1Char(' '));
    const QString& verb = words.first();
    if (verb == QLatin1String("open")) {
        // A repeated "open" succeeds without starting the frames again.
        if (!open_) {
            const QString failure = openFrames();
            if (!failure.isEmpty())
                return fail(CameraError, failure);
            open_ = true;
        }
        if (reply)
            *reply = QStringLiteral("1");
        return 0;
    }
    if (verb == QLatin1String("window"))
        return 0;
    if (verb == QLatin1String("put")) {
        // put vb source|destination at x y w h
        if (words.size() != 8 || words[3] != QLatin1String("at"))
            return BadParameter;
        bool wide = false;
        bool high = false;
        // Only w and h are read; x and y have no effect because the crop is centred.
        const QSize size(words[6].toInt(&wide), words[7].toInt(&high));
        if (!wide || !high || size.isEmpty())
            return BadParameter;
        if (words[2] == QLatin1String("source"))
            source_ = size;
        else if (words[2] == QLatin1String("destination"))
            destination_ = size;
        else
            return BadParameter;
        emit shownChanged();
        return 0;
    }
    if (verb == QLatin1String("freeze")) {
        // Later frames replace live_ and leave held_ alone. Before the first frame this holds a
        // null image, and shownPicture then returns null.
        held_ = live_;
        frozen_ = true;
        return 0;
    }
    if (verb == QLatin1String("unfreeze")) {
        frozen_ = false;
        held_ = QImage();
        emit shownChanged();
        return 0;
    }
    if (verb == QLatin1String("close")) {
        if (open_)
            closeFrames();
        open_ = false;
        frozen_ = false;
        return 0;
    }
    return UnknownCommand;
}

QString FrameDevice::errorText(int code) const
{
    switch (code) {
    case CameraError:
        return cameraError_;
    case BadParameter:
        return QStringLiteral("A parameter of the command is missing or not valid.");
    default:
        return QStringLiteral("The command is not recognised by the video device.");
    }
}

int FrameDevice::fail(Error code, const QString& text)
{
    // Kept because errorText is asked later, with the code alone.
    cameraError_ = text;
    return code;
}

QImage FrameDevice::shownPicture() const
{
    const QImage& frame = frozen_ ? held_ : live_;
    if (frame.isNull())
        return {};
    return frame.copy(centredPart(frame.size(), source_))
        .scaled(destination_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void FrameDevice::showFrame(const QImage& frame)
{
    // Stored even while frozen, so "unfreeze" shows the latest frame at once.
    live_ = frame;
    if (!frozen_)
        emit shownChanged();
}

} // namespace folivar::camera

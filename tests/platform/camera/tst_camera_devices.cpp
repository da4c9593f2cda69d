/*
 * Drives the camera layer through its text commands and checks the pictures that come out. A
 * device is registered with setMciDevice, MCICommand sends it commands, and a refused command
 * answers "ERR" and shows the device's text in a message box. The fixture pushes made-up frames
 * into the sink of a QtCameraDevice, so its picture tests need no camera; the other tests use the
 * test card device. The registration is a plain pointer to an object owned by the test, so it is
 * taken back before that object goes.
 */
#include "platform/camera/portrait_preview.h"
#include "platform/camera/qt_camera_device.h"
#include "platform/camera/test_card_device.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/small_services.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

using namespace folivar;
using camera::QtCameraDevice;

namespace {

// A frame as a camera delivers it, in a 32-bit format of the sink.
QVideoFrame videoFrame(const QImage& image)
{
    // On a little-endian machine RGB32 lies in memory as blue, green, red and a filler byte, which
    // is the order of BGRX8888, so rows can be copied without touching single pixels.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_BGRX8888));
    // The frame's memory may be written between map and unmap only; bits() has no address to give
    // before that.
    frame.map(QVideoFrame::WriteOnly);
    // Rows are copied one at a time because a video frame may pad its lines beyond four bytes a
    // pixel.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgb.constScanLine(y), size_t(rgb.width()) * 4);
    frame.unmap();
    return frame;
}

// A frame of three bands, red, green and blue, across its longer side; the
// green one is a little wider than the frame's centred 2:3 part.
QImage threeBands(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const bool landscape = size.width() > size.height();
    const int length = landscape ? size.width() : size.height();
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y) {
            const int along = landscape ? x : y;
            // For 660 x 300 the green band runs from 220 to 439, and a centred 2:3 part is 200
            // wide, from 230 to 429. For 300 x 1400 green runs from 466 to 932, and the part is
            // 450 high, from 475 to 924. A cut that is off centre by more than some ten pixels
            // therefore shows red or blue.
            image.setPixel(x, y, along < length / 3       ? qRgb(255, 0, 0)
                                 : along < 2 * length / 3 ? qRgb(0, 255, 0)
                                                          : qRgb(0, 0, 255));
        }
    return image;
}

QImage filled(QColor colour, QSize size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Whether the picture is of one colour, edges and middle alike.
::testing::AssertionResult allOf(const QImage& picture, QColor colour)
{
    if (picture.isNull())
        return ::testing::AssertionFailure() << "no picture";
    const int w = picture.width() - 1;
    const int h = picture.height() - 1;
    // The corners catch a neighbouring band that slips in at an edge, which the middle alone would
    // miss.
    for (const QPoint p : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(w / 2, h / 2)}) {
        const QColor seen = picture.pixelColor(p);
        // Up to 8 steps of difference are let through in each channel, as scaling and colour
        // conversion may shift the values slightly.
        if (std::abs(seen.red() - colour.red()) > 8 || std::abs(seen.green() - colour.green()) > 8 ||
            std::abs(seen.blue() - colour.blue()) > 8)
            return ::testing::AssertionFailure() << "pixel " << p.x() << "," << p.y() << " is " << seen.name().toStdString();
    }
    return ::testing::AssertionSuccess();
}

class QtCamera : public ::testing::Test {
protected:
    QtCameraDevice device;
    dialogs::ScriptedResponder boxes;

    void SetUp() override { camera::setMciDevice(&device); }
    // Runs before the fixture's members are destroyed, so the registered pointer never outlives
    // the device.
    void TearDown() override { camera::setMciDevice(nullptr); }
    void feed(const QImage& image) { device.sink().setVideoFrame(videoFrame(image)); }
};

TEST_F(QtCamera, ThePreviewAndTheStillShowTheFramesCentredPortraitPart)
{
    // The doubled blank after "source" must be accepted; the check for no message boxes at the end
    // covers these commands too.
    MCICommand(QStringLiteral("put vb source  at 0 0 388 576"));
    MCICommand(QStringLiteral("put vb destination at 0 0 388 576"));
    feed(threeBands(QSize(660, 300)));

    camera::PortraitPreview preview(device.frames());
    preview.resize(171, 257);
    EXPECT_TRUE(allOf(preview.grab().toImage(), Qt::green));
    const QImage still = camera::still(device);
    EXPECT_EQ(still.size(), QSize(388, 576));
    EXPECT_TRUE(allOf(still, Qt::green));

    // A frame taller than the portrait is cut at top and bottom instead.
    feed(threeBands(QSize(300, 1400)));
    EXPECT_EQ(camera::still(device).size(), QSize(388, 576));
    EXPECT_TRUE(allOf(camera::still(device), Qt::green));
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(QtCamera, FreezeHoldsTheShownFrameAndUnfreezeFollowsTheCameraAgain)
{
    feed(filled(Qt::red));
    int changes = 0;
    // Connected after the red frame was fed, so the count starts with the freeze.
    QObject::connect(&device, &camera::FrameSource::shownChanged, [&] { ++changes; });

    EXPECT_EQ(MCICommand(QStringLiteral("Freeze vb")), QString());
    feed(filled(Qt::blue));
    // Two frames arrive while frozen, which tells apart keeping the newest one from keeping the
    // first: after the unfreeze yellow is expected, not blue.
    feed(filled(Qt::yellow));
    EXPECT_TRUE(allOf(camera::still(device), Qt::red));
    EXPECT_EQ(changes, 0);

    MCICommand(QStringLiteral("unfreeze vb"));
    EXPECT_TRUE(allOf(camera::still(device), Qt::yellow));
    feed(filled(Qt::cyan));
    EXPECT_TRUE(allOf(camera::still(device), Qt::cyan));
    // One change comes from the unfreeze, which brings up yellow, and one from the cyan frame. The
    // frames fed during the freeze announce nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(QtCamera, WithoutACameraOpeningFailsWithTheDevicesText)
{
    // The expected text appears just where no video input exists, so a machine with a camera skips
    // the test.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(MCICommand(QStringLiteral("open overlay alias vb style popup parent  42")), QStringLiteral("ERR"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.lastMessage().title, QStringLiteral("MCI Error"));
    EXPECT_EQ(boxes.lastMessage().text,
              QStringLiteral("open overlay alias vb style popup parent  42\nNo video device is available."));
    EXPECT_FALSE(device.isOpen());
}

TEST(CameraCommands, CommandsTheDeviceCannotCarryOutAreRefusedWithItsText)
{
    struct Case {
        const char* command;
        const char* error;
    };
    // The "put" commands fail on a width that is no number, a width of zero, an unknown target and
    // a missing "at". An unknown verb gets a different text.
    const Case cases[] = {
        {"put vb source at 0 0 wide 576", "A parameter of the command is missing or not valid."},
        {"put vb source at 0 0 0 576", "A parameter of the command is missing or not valid."},
        {"put vb frame at 0 0 388 576", "A parameter of the command is missing or not valid."},
        {"put vb source 0 0 388 576", "A parameter of the command is missing or not valid."},
        {"record vb", "The command is not recognised by the video device."},
    };
    camera::TestCardDevice device;
    camera::setMciDevice(&device);
    dialogs::ScriptedResponder boxes;
    for (const Case& c : cases) {
        EXPECT_EQ(MCICommand(QString::fromLatin1(c.command)), QStringLiteral("ERR")) << c.command;
        // Read straight after its own command, so the last message belongs to this case; it holds
        // the command, a line break and the error.
        EXPECT_EQ(boxes.lastMessage().text, QString::fromLatin1(c.command) + u'\n' + QString::fromLatin1(c.error));
    }
    camera::setMciDevice(nullptr);
}

TEST(CameraCommands, TheTestCardShowsNumberedFramesFromOpenToClose)
{
    camera::TestCardDevice device;
    EXPECT_TRUE(device.shownPicture().isNull());
    QString reply;
    // Sent to the device directly and not through MCICommand, so the answer is the device's error
    // number, where 0 means success.
    ASSERT_EQ(device.send(QStringLiteral("open overlay alias vb style popup parent  7"), &reply), 0);
    EXPECT_TRUE(device.isOpen());
    const QImage first = camera::still(device);
    EXPECT_EQ(first.size(), QSize(388, 576));
    device.showNextFrame();
    // The still taken before is an image of its own and keeps the first frame, so a changed number
    // on the card makes the two differ.
    EXPECT_NE(camera::still(device), first);
    EXPECT_EQ(device.send(QStringLiteral("close vb "), &reply), 0);
    EXPECT_FALSE(device.isOpen());
}

} // namespace

/*
 * Picks the frame device from the environment at each call; any value but the exact,
 * case-sensitive "test-card" gives the real camera.
 */
#include "program_camera.h"

#include "platform/camera/qt_camera_device.h"
#include "platform/camera/test_card_device.h"

namespace folivar::camera {

std::unique_ptr<FrameDevice> makeProgramCamera()
{
    if (qEnvironmentVariable("FOLIVAR_CAMERA") == QLatin1String("test-card"))
        return std::make_unique<TestCardDevice>(100);
    return std::make_unique<QtCameraDevice>();
}

} // namespace folivar::camera

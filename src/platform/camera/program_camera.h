#pragma once

#include "platform/camera/frame_device.h"

#include <memory>

namespace folivar::camera {

// The program's video device: the default camera on Qt Multimedia, or, when
// the environment variable FOLIVAR_CAMERA is "test-card", the test card at
// ten frames a second (for a demonstration on a machine without a camera).
std::unique_ptr<FrameDevice> makeProgramCamera();

} // namespace folivar::camera

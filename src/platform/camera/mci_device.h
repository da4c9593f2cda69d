#pragma once

#include <QString>

namespace folivar::camera {

class FrameSource;

// The video device the member photograph window drives with command strings
// ("open", "window", "capture" …), one command at a time.
class MciDevice {
public:
    virtual ~MciDevice() = default;
    // Carries out one command; 0 on success with the device's answer in
    // *reply, otherwise the device's error code.
    virtual int send(const QString& command, QString* reply) = 0;
    // The device's text for an error code that send() returned.
    virtual QString errorText(int code) const = 0;
    // The pictures of a device that has them; nullptr for one without.
    virtual FrameSource* frames() { return nullptr; }
};

// The program's video device. Without an installed one, every command fails
// with "No video device is available."
MciDevice& mciDevice();
// Installs the device (the program's camera, a test's fake); nullptr puts the
// missing device back. The caller keeps ownership.
void setMciDevice(MciDevice* device);

} // namespace folivar::camera

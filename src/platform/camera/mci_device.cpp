/*
 * Holds the program's one video device and falls back to a device that refuses every command.
 */
#include "platform/camera/mci_device.h"

namespace folivar::camera {

namespace {

// Stands in while the program has no camera.
class MissingDevice final : public MciDevice {
public:
    static constexpr int NoDevice = 1;

    int send(const QString&, QString* reply) override
    {
        if (reply)
            reply->clear();
        return NoDevice;
    }
    QString errorText(int) const override { return QStringLiteral("No video device is available."); }
};

// Not owned, so it must be reset before the device is destroyed.
MciDevice* installed = nullptr;

} // namespace

MciDevice& mciDevice()
{
    // Static, so the returned reference outlives the call.
    static MissingDevice missing;
    return installed ? *installed : missing;
}

void setMciDevice(MciDevice* device)
{
    installed = device;
}

} // namespace folivar::camera

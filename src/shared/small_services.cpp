#include "shared/small_services.h"

#include "platform/camera/mci_device.h"
#include "platform/clock/clock.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>

namespace folivar {

void WaitSeconds(qint16 seconds)
{
    if (seconds <= 0)
        return;
    // Whole seconds since the epoch: both readings are cut to the second, and
    // a change of daylight saving time does not stretch the pause.
    const qint64 start = clock().now().toSecsSinceEpoch();
    for (;;) {
        const qint64 now = clock().now().toMSecsSinceEpoch();
        if (now / 1000 - start >= seconds)
            return;
        // Sleep up to the next whole second, so that a reading lands right on it.
        const int toNextSecond = int(1000 - now % 1000);
        clock().sleep(std::clamp(toNextSecond, 1, 1000));
    }
}

QString MCICommand(const QString& command)
{
    camera::MciDevice& device = camera::mciDevice();
    QString reply;
    const int code = device.send(command, &reply);
    if (code == 0)
        return reply;
    dialogs::msgBox(command + QLatin1Char('\n') + device.errorText(code), dialogs::Buttons::Ok, dialogs::Icon::None,
                    QStringLiteral("MCI Error"));
    return QStringLiteral("ERR");
}

} // namespace folivar

#pragma once

#include <QString>

namespace folivar {

// Pauses for `seconds` whole seconds of the program's clock: returns once the
// clock, read to the whole second, has moved on by that many seconds since
// the first reading, so the pause lasts between seconds - 1 and seconds.
// Zero or fewer returns at once. Windows are not served meanwhile.
void WaitSeconds(qint16 seconds);

// Sends one command string to the video device. Returns the device's reply,
// or "ERR" after a failure, which it reports in a box titled "MCI Error" with
// the command, a line feed and the device's error text.
QString MCICommand(const QString& command);

} // namespace folivar

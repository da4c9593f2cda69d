#pragma once

#include <QString>
#include <QStringList>

namespace folivar {

// The command line as the system reads it: everything after the program's
// name, the arguments joined by blanks.
QString commandLineOf(const QStringList& arguments);

// The exit status of a program whose start-up refused its database (no
// library, another version, no connection), so that a script or a service
// manager sees the failure.
inline constexpr int kRefusedStart = 1;

} // namespace folivar

#pragma once

#include <QString>
#include <QStringList>

namespace folivar {

// The command line as the system reads it: everything after the program's
// name, the arguments joined by blanks.
QString commandLineOf(const QStringList& arguments);

} // namespace folivar

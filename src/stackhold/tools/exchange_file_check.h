#pragma once

#include <QIODevice>
#include <QString>

namespace folivar::tools {

// Checks every record's frame and text in one pass over the file; an empty
// text when all can be read, else "Record " + its position (from 1) +
// " cannot be read: " + the reason, for the first that cannot.
QString checkExchangeFile(QIODevice& file);

} // namespace folivar::tools

#pragma once

#include "platform/db/database.h"

#include <QString>

namespace folivar::tools {

// A text column compared by its bytes in either engine (the schema's columns
// otherwise compare without regard to letter case). `column` is a fixed
// column name, never outside input.
QString byteOrder(const db::Database& db, const QString& column);

} // namespace folivar::tools

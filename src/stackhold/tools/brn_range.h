#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace folivar::tools {

// The records whose BRN lies from `first` to `last`, both included, compared
// by bytes in either engine, in ascending order (a stopped run resumes at the
// next one through the start box).
QStringList recordsInRange(const db::Database& db, const QString& first, const QString& last);

} // namespace folivar::tools

#pragma once

#include <QString>

namespace folivar::db {

// A file name as the system gives it ("data\photos.mdb", "reports\I&RByMember.rpt"),
// found below root without regard to letter case or to "\" versus "/".
// Components that do not exist keep the spelling given.
QString resolveSystemPath(const QString& root, const QString& systemName);

// A database the system names like an Access file ("data\Folivar" or
// "data\photos.mdb"): the SQLite file of the same base name with ".db".
QString resolveDatabaseFile(const QString& root, const QString& systemName);

} // namespace folivar::db

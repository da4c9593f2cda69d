/*
 * Reads the schema version kept in the GLOBAL row and decides whether the database matches the
 * program, can be upgraded to it, or neither; a missing or blank part counts as no version.
 */
#include "version_check.h"

#include "shared/program_values.h"
#include "shared/program_version.h"

namespace folivar::startup {

bool DatabaseVersion::isEmpty() const
{
    return major.isNull() || minor.isNull() || major.toString().trimmed().isEmpty() || minor.toString().trimmed().isEmpty();
}

QString DatabaseVersion::text() const
{
    const auto part = [](const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); };
    return part(major) + u'.' + part(minor);
}

DatabaseVersion readDatabaseVersion()
{
    return {GlobalValue(QStringLiteral("dbmajor")), GlobalValue(QStringLiteral("dbminor"))};
}

bool isCurrentVersion(const DatabaseVersion& version)
{
    return !version.isEmpty() && version.majorNumber() == ProgramMajor && version.minorNumber() == ProgramMinor;
}

bool isUpgradeable(const DatabaseVersion& version, bool serverMode)
{
    if (version.isEmpty())
        return false;
    // Text that is not a number reads as 0 here.
    const int major = version.majorNumber();
    const int minor = version.minorNumber();
    if (major == ProgramMajor)
        return minor < ProgramMinor && minor >= 0;
    if (major != 1)
        return false;
    // 1.3 passes in file mode but not in server mode, which starts at 1.4; 1.7 passes in neither.
    return minor >= (serverMode ? 4 : 2) && minor <= 6;
}

} // namespace folivar::startup

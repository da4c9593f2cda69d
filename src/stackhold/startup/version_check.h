#pragma once

#include <QString>
#include <QVariant>

namespace folivar::startup {

// The schema version a database's GLOBAL row holds, as read.
struct DatabaseVersion {
    QVariant major;
    QVariant minor;

    bool isEmpty() const;
    int majorNumber() const { return major.toInt(); }
    int minorNumber() const { return minor.toInt(); }
    // "2.1"; an empty part stays empty ("2.").
    QString text() const;
};

DatabaseVersion readDatabaseVersion();  // from gGlobalRS

// The version is the program's own.
bool isCurrentVersion(const DatabaseVersion& version);

// The upgrade chain can bring it to the program's version: from 1.2 on in
// file mode, from 1.4 on in server mode, never from a newer or another major
// version, never without a version.
bool isUpgradeable(const DatabaseVersion& version, bool serverMode);

} // namespace folivar::startup

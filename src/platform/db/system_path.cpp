/*
 * Finds files under a root from names written the Windows way, on file systems that may tell
 * letter case apart. resolveDatabaseFile only changes the extension and leaves the search to
 * resolveSystemPath.
 */
#include "system_path.h"

#include <QDir>
#include <QFileInfo>

namespace folivar::db {

QString resolveSystemPath(const QString& root, const QString& systemName)
{
    QString name = systemName;
    name.replace(u'\\', u'/');
    QDir dir(root);
    QString path = dir.absolutePath();
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString found = part;
        // The exact spelling wins; the folder is listed only when that is missing.
        if (!QFileInfo::exists(path + u'/' + part)) {
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        path += u'/' + found;
    }
    return QDir::cleanPath(path);
}

QString resolveDatabaseFile(const QString& root, const QString& systemName)
{
    QString name = systemName;
    name.replace(u'\\', u'/');
    const QString base = name.section(u'/', -1);
    // "data\photos.mdb" loses its four last characters and ends as "data/photos.db";
    // "data\Folivar" just gains ".db".
    if (base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        name.chop(4);
    return resolveSystemPath(root, name + QStringLiteral(".db"));
}

} // namespace folivar::db

/*
 * Finds the reports folder, resolves a template name to a real file inside it and reads that
 * file's text. A folder set by setReportsFolder() takes precedence over the search upwards from
 * the program. Each refusal becomes a ReportError of kind Template.
 */
#include "template_locator.h"

#include "report_error.h"

#include "platform/db/system_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace folivar::report {

namespace {

QString& chosenFolder()
{
    static QString folder;
    return folder;
}

[[noreturn]] void refuse(const QString& why)
{
    throw ReportError(ReportError::Kind::Template, why);
}

// Templates are small; anything larger is not one of ours.
constexpr qint64 MaxTemplateSize = 1024 * 1024;

} // namespace

QString reportsFolder()
{
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    QDir dir(QCoreApplication::applicationDirPath());
    // The search ends at the root of the file system, where cdUp() fails.
    for (;;) {
        const QFileInfo candidate(dir.filePath(QStringLiteral("reports")));
        if (candidate.isDir())
            return candidate.absoluteFilePath();
        if (!dir.cdUp())
            return {};
    }
}

void setReportsFolder(const QString& folder)
{
    chosenFolder() = folder;
}

QString locateTemplate(const QString& reportsRoot, const QString& systemPath)
{
    const QString root = QFileInfo(reportsRoot).canonicalFilePath();
    if (root.isEmpty())
        refuse(QStringLiteral("There is no reports folder beside the program."));
    QString name = systemPath.trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty())
        refuse(QStringLiteral("No template was named."));
    if (QDir::isAbsolutePath(name) || name.contains(u':'))
        refuse(QStringLiteral("Templates are opened only from the reports folder."));
    // Names begin with the reports folder itself, so they are resolved from its parent.
    const QString programFolder = QFileInfo(reportsRoot).absolutePath();
    const QFileInfo found(db::resolveSystemPath(programFolder, name));
    if (!found.exists())
        refuse(QStringLiteral("There is no such template in the reports folder."));
    const QString canonical = found.canonicalFilePath();
    // Both paths are canonical, so links and ".." are already resolved. The added slash matters:
    // without it "/x/reports-old/a.rpt" would pass for a file in "/x/reports".
    if (!canonical.startsWith(root + u'/'))
        refuse(QStringLiteral("Templates are opened only from the reports folder."));
    if (!QFileInfo(canonical).isFile())
        refuse(QStringLiteral("The name is not that of a template file."));
    return canonical;
}

QString readTemplateText(const QString& file)
{
    QFile f(file);
    // The size is tested before opening, so an oversized file is never loaded into memory.
    if (f.size() > MaxTemplateSize)
        refuse(QStringLiteral("The file is not a Folivar report template."));
    if (!f.open(QIODevice::ReadOnly))
        refuse(f.errorString());
    return QString::fromUtf8(f.readAll());
}

} // namespace folivar::report

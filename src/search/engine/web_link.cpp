#include "web_link.h"

#include "platform/dialogs/dialogs.h"

#include <QDesktopServices>
#include <QProcess>

namespace folivar::search {

namespace {

// The browser the setting named when it was never changed.
bool isOldDefault(const QString& explorer)
{
    QString path = explorer.trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2).trimmed();
    path.replace(u'/', u'\\');
    return path.compare(QStringLiteral("c:\\program files\\internet explorer\\iexplore.exe"), Qt::CaseInsensitive) == 0;
}

bool openOnDesktop(const QString& link, LinkOpener& opener)
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")))
        return false;
    return opener.openUrl(url);
}

bool startProgram(const QString& explorer, const QString& link, LinkOpener& opener)
{
    QStringList words = QProcess::splitCommand(explorer);
    if (words.isEmpty())
        return false;
    const QString program = words.takeFirst();
    words.append(link);
    return opener.startProgram(program, words);
}

} // namespace

bool DesktopLinkOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopLinkOpener::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool OpenWebLink(const QString& explorer, const QString& link, LinkOpener& opener)
{
    const bool desktop = explorer.trimmed().isEmpty() || isOldDefault(explorer);
    const bool started = desktop ? openOnDesktop(link, opener) : startProgram(explorer, link, opener);
    if (!started)
        dialogs::msgBox(QStringLiteral("Cannot load ") + explorer, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    return started;
}

} // namespace folivar::search

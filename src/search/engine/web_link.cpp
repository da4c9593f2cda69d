#include "web_link.h"

#include "platform/dialogs/dialogs.h"

#include <QDesktopServices>
#include <QProcess>

#include <optional>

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

// The web address a link names: http, https or ftp (one without a scheme
// is taken as http). A link that starts like an option names none.
std::optional<QUrl> webAddress(const QString& link)
{
    const QString typed = link.trimmed();
    if (typed.startsWith(u'-'))
        return std::nullopt;
    const QUrl url = QUrl::fromUserInput(typed);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")))
        return std::nullopt;
    return url;
}

bool openOnDesktop(const QString& link, LinkOpener& opener)
{
    const std::optional<QUrl> url = webAddress(link);
    return url && opener.openUrl(*url);
}

// A link with no scheme of its own that no web address can be made of
// ("www.example.org; more words") goes to the program as typed, one
// argument among its own: the program decides what it makes of it.
bool schemelessText(const QString& typed)
{
    return !typed.isEmpty() && !typed.startsWith(u'-') && QUrl(typed, QUrl::TolerantMode).scheme().isEmpty();
}

// The program gets the link as typed when it starts with its scheme, else
// the whole web address ("http://www.example.org"): never anything it could
// read as an option, nor an address of another scheme.
bool startProgram(const QString& explorer, const QString& link, LinkOpener& opener)
{
    QStringList words = QProcess::splitCommand(explorer);
    const std::optional<QUrl> url = webAddress(link);
    const QString typed = link.trimmed();
    if (words.isEmpty() || (!url && !schemelessText(typed)))
        return false;
    const QString program = words.takeFirst();
    if (!url)
        words.append(typed);
    else
        words.append(typed.startsWith(url->scheme() + u':', Qt::CaseInsensitive) ? typed : url->toString(QUrl::FullyEncoded));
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

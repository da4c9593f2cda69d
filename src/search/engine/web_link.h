#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace folivar::search {

// Starts what opens a web link: the desktop's handler for web addresses, or
// a program with its arguments. Each reports whether it started.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

// The desktop's URL handler and QProcess::startDetached.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};

// Opens a record's web link. With the "Explorer" setting empty, or still the
// browser path it once had by default, the desktop's URL handler opens the
// link, which must then be a web address (http, https or ftp; one without a
// scheme is taken as http). Otherwise the setting is split into a program and
// its arguments, and the web address is passed as one more argument; no
// shell ever reads it. A link that is no web address (one starting with "-"
// among them) is never passed on. A failure shows "Cannot load " and the
// setting; false then.
bool OpenWebLink(const QString& explorer, const QString& link, LinkOpener& opener);

} // namespace folivar::search

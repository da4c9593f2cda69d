#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace folivar {
class cSearchEngine;
}

namespace folivar::opac {

class OPAC;

// The public catalogue's start-up: connects (the file read-only, or the
// server with its direct connection), readies the search engine, shows the
// splash window, refuses a database of another major or a newer minor
// version, reads and writes back the settings and shows the window OPAC.
class OpacStartup {
public:
    explicit OpacStartup(cSearchEngine& engine);
    ~OpacStartup();

    // Shows the splash window modally; tests replace it.
    std::function<void(QDialog& splash)> showSplash;

    // True when the program goes on with the window; false when start-up ended it.
    bool run(const QString& commandLine, const QString& workingFolder);
    OPAC* window() const { return window_.get(); }

private:
    cSearchEngine& engine_;
    std::unique_ptr<OPAC> window_;
};

} // namespace folivar::opac

#pragma once

#include <QProcess>

namespace folivar::test {

// Lets the display and its window manager answer for a while: X sends its
// notices some time after the requests.
void settle(int milliseconds = 500);

// The openbox window manager on the test's X display, for as long as it
// lives; once made, the manager has announced itself (or did not start).
class OpenboxSession {
public:
    OpenboxSession();
    ~OpenboxSession();
    OpenboxSession(const OpenboxSession&) = delete;
    OpenboxSession& operator=(const OpenboxSession&) = delete;
    bool running() const { return manager_.state() == QProcess::Running; }

private:
    QProcess manager_;
};

} // namespace folivar::test

#pragma once

#include "shared/program_start.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace folivar::shell {
class MDIParent;
}

namespace folivar::startup {

// Stackhold's start-up: connects in file or server mode, opens the photos
// database, reads GLOBAL and the settings, shows the splash window, checks
// the schema version (asking to upgrade an older one), records the
// workstation, builds the main window and its menu pages and shows the main
// menu at least three seconds after start-up began.
class StackholdStartup {
public:
    StackholdStartup();
    ~StackholdStartup();

    // Shows the splash window modally; tests replace it.
    std::function<void(QDialog& splash)> showSplash;

    // True when the program goes on to run on window events; false when
    // start-up ended the program.
    bool run(const QString& commandLine, const QString& workingFolder);
    // After run gave false: the program's exit status, 0 when it ended as
    // the user chose (the upgrade done or cancelled), kRefusedStart when it
    // refused the database or could not reach it.
    int exitStatus() const { return refused_ ? kRefusedStart : 0; }

    shell::MDIParent* mainWindow() const { return main_.get(); }
    // Hands the main window to whoever keeps it for the rest of the run.
    std::unique_ptr<shell::MDIParent> takeMainWindow();

private:
    bool connect(const QString& commandLine, const QString& workingFolder);
    bool checkVersion();
    void buildFrame();
    void waitSinceStart(int seconds);

    std::unique_ptr<shell::MDIParent> main_;
    QDateTime startTime_;
    bool refused_ = false;
};

} // namespace folivar::startup

#pragma once

#include "desk/desk_tables.h"

#include <QString>

#include <functional>
#include <memory>

namespace folivar::loanhall {

class IssuesandReturns;
class MDIParent;

// Loanhall's start-up, in its order: the database of the command line (and
// the photos database in file mode), the GLOBAL row, the version test, the
// stock statuses and the calendar, the two calendar warnings, the main
// window, the settings, and the circulation window with the focus in its
// member box. Every message comes before the main window.
class LoanhallStartup {
public:
    LoanhallStartup();
    ~LoanhallStartup();

    // True when the program goes on with its windows; false when the
    // start-up ended it (after a message).
    bool run(const QString& commandLine, const QString& workingFolder);

    MDIParent* mainWindow() const { return main_.get(); }
    IssuesandReturns* desk() const { return desk_; }
    const DeskTables& tables() const { return tables_; }

    // How the program ends when the circulation window closes.
    std::function<void()> endProgram;

private:
    DeskTables tables_;
    std::unique_ptr<MDIParent> main_;
    IssuesandReturns* desk_ = nullptr;
};

} // namespace folivar::loanhall

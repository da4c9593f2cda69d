#pragma once

#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "shared/program_values.h"
#include "stackhold/shell/child_window.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/startup/stackhold_startup.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace folivar::test {

// A working window that only notes what happened to it.
class FakeWindow : public shell::ChildWindow {
public:
    FakeWindow(const QString& name, QStringList* log) : name_(name), log_(log)
    {
        log_->append(QStringLiteral("open ") + name + QStringLiteral(" brn=") + g().gCurrentBRN);
    }
    ~FakeWindow() override = default;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        log_->append(QStringLiteral("close ") + name_);
        shell::ChildWindow::closeEvent(event);
    }

private:
    QString name_;
    QStringList* log_;
};

// Stackhold started on a test database with a fixed clock, scripted boxes,
// a settings file of its own and fake working windows.
class StartedStackhold {
public:
    explicit StartedStackhold(db::Engine engine);
    ~StartedStackhold();

    // Runs the start-up; false when it ended the program.
    bool start(const QString& commandLine = {}, const QString& workingFolder = {});
    void registerFakeWindows();
    // Chooses the entry at `position` of menu page `page` as a user would;
    // the window the entry names when it is open afterwards.
    QWidget* runMenuEntry(int page, int position);

    TestDatabase fixture;
    QTemporaryDir dir;
    ProgramScope scope;
    FixedClock clock{QDateTime(QDate(2026, 12, 17), QTime(8, 59, 58))};
    dialogs::ScriptedResponder responder;
    startup::StackholdStartup startup;
    QStringList log;
    QStringList splashTexts;
    bool ended = false;
    QString settingsFile() const { return dir.filePath(QStringLiteral("Folivar.ini")); }
    shell::MDIParent* main() const { return startup.mainWindow(); }
};

// Whether a window sits in the middle of where it lives, give or take a pixel
// of rounding: a working window's frame in the main window's working area, a
// top-level window on the free area of its screen.
::testing::AssertionResult isCentred(const QWidget* window);

// Whether a small window ends below its last shown control with no more
// room than its layout's margin: no empty band along its bottom edge.
::testing::AssertionResult endsAtItsLastControl(const QWidget* window);

} // namespace folivar::test

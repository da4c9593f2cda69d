#pragma once

#include "fastcat_controls.h"

#include "stackhold/fastcat/fastcat_session.h"
#include "stackhold/shell/child_window.h"

#include <deque>
#include <functional>
#include <memory>

namespace folivar::fastcat {

// The window "Fast Cataloging": one record's header, its fixed fields and
// its first copy on one screen. Each command copies the controls into the
// session's screen, runs the session's command and copies the screen back;
// the window itself decides nothing about data. Commands never overlap: a
// command or a close that arrives while one runs (a save repaints the
// windows) waits until it has ended.
class FastCat : public shell::ChildWindow {
    Q_OBJECT
public:
    FastCat(cSearchEngine& engine, std::unique_ptr<RecordDialogs> dialogs, QWidget* parent = nullptr);
    ~FastCat() override;

    FastCatSession& session() { return session_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Caret { Kept, Moved };
    enum class Pointer { Normal, Hourglass };
    void run(void (FastCatSession::*command)(), Caret caret, Pointer pointer = Pointer::Normal);
    void exit();
    // Runs the action now, or after the command that is running.
    void whenFree(std::function<void()> action);
    void pull();
    void push(Caret caret);
    void openStock();

    std::unique_ptr<RecordDialogs> dialogs_;
    FastCatSession session_;
    FastCatControls c_;
    int shownFills_ = 0;
    bool busy_ = false;
    std::deque<std::function<void()>> waiting_;
};

} // namespace folivar::fastcat

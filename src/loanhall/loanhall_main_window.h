#pragma once

#include <QMainWindow>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace folivar::loanhall {

// Loanhall's main window: the frame of the circulation window and the
// bespeaks window, with one toolbar button, Exit, which closes the child
// window in front. Closing the circulation window ends the program.
class MDIParent : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIParent(QWidget* parent = nullptr);

    // Adds a child window; `closable` false takes away its close box. The
    // frame closes with the window.
    QMdiSubWindow* addChild(QWidget* child, bool closable = true);
    QWidget* activeChild() const;
    // The visible child window on top of the others, active or not.
    QMdiSubWindow* frontChild() const;
    QMdiArea* area() const { return area_; }

    // The toolbar's Exit: closes the child window in front. A failure shows
    // "Toolbar action failed" and the engine's text.
    void exitActiveChild();

    // How the program ends (the application's exit by default; tests replace it).
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* area_;
    QToolBar* toolbar_;
};

} // namespace folivar::loanhall

#pragma once

#include "shared/status_label.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace folivar::shell {

class MenuMain;

// Stackhold's main window: the frame of the menu pages and every working
// window, with the toolbar that serves the active child window and the
// program's busy label.
class MDIParent : public QMainWindow, public StatusDisplay {
    Q_OBJECT
public:
    // Toolbar buttons by their index; 1, 3, 6, 9 and 11 are separators.
    enum Button { Exit = 2, Preview = 4, Print = 5, Filter = 7, Find = 8, OPAC = 10, About = 12 };

    explicit MDIParent(QWidget* parent = nullptr);
    ~MDIParent() override;

    // The program's one main window, once created.
    static MDIParent* instance();

    void setButtonVisible(int index, bool visible);
    bool isButtonVisible(int index) const;
    void clickButton(int index);

    // StatusDisplay: the busy label.
    void showStatus(const QString& text, int colour) override;
    QString statusText() const override;
    int statusColour() const override;

    // Opens a working window by its system name: a window that is open comes
    // to the front as it is; a new one is created and shown. Nullptr (after a
    // notice) when the program has no such window.
    QWidget* openWindow(const QString& systemName);
    QWidget* openedWindow(const QString& systemName) const;

    // Adds a child window to the main window's area (menu pages included).
    QMdiSubWindow* addChild(QWidget* child);
    QMdiSubWindow* subWindowOf(const QWidget* child) const;
    QMdiArea* area() const { return area_; }
    QWidget* activeChild() const;
    // The visible child window on top of the others, active or not.
    QMdiSubWindow* frontChild() const;

    // Ends the program the way closing the main menu does: the record editors
    // save, every other open window closes as its own close does, the
    // database is closed. The last step calls endProgram. False, and the
    // program goes on, when a window would not close (it keeps a change it
    // could not store).
    bool shutDown();
    // Closes every open working window but one, in shutDown's order, each as
    // its own close does; false when a window would not close.
    bool closeWorkingWindowsExcept(const QWidget* kept);
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    void buildStatusArea();
    void onButton(int index);
    void onChildActivated(QMdiSubWindow* window);
    void openPopupOfActiveChild();
    void rememberOpener(const QString& systemName, QMdiSubWindow* window);

    QMdiArea* area_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QHash<int, QAction*> buttons_;
    QLabel* statusLabel_ = nullptr;
    QWidget* statusBar1_ = nullptr;
    int statusColour_ = 0;
    QHash<QString, QPointer<QWidget>> windows_;
    // The child window (a menu page, as a rule) each working window was last
    // opened from; it comes back to the front when the working window closes.
    QHash<QString, QPointer<QMdiSubWindow>> openers_;
    QPointer<QWidget> about_;
    QPointer<QMdiSubWindow> lastActive_;  // whose activation handler ran last
    bool shuttingDown_ = false;
};

} // namespace folivar::shell

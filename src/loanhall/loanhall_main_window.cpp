/*
 * Provides the program's main window: an area that holds the child windows, and a toolbar whose
 * Exit closes the front child rather than the program. Children enter through addChild, which
 * wraps each in a frame and ties the two lifetimes together. frontChild supplies the frame that
 * Exit acts on and is the fallback for activeChild.
 */
#include "loanhall_main_window.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/grid/front_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace folivar::loanhall {

MDIParent::MDIParent(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIParent"));
    setWindowTitle(QStringLiteral("Folivar - Loanhall System"));
    endProgram = [] { QApplication::exit(0); };
    // Fills the screen also where no window manager maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    area_ = new QMdiArea(this);
    area_->setBackground(palette().brush(QPalette::Button));
    setCentralWidget(area_);

    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    QAction* exit = toolbar_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setToolTip(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &MDIParent::exitActiveChild);
}

// The area takes ownership of the frame, and the frame of the child. closable decides only whether
// the frame offers a system menu and a close button.
QMdiSubWindow* MDIParent::addChild(QWidget* child, bool closable)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;
    if (closable)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* sub = area_->addSubWindow(child, flags);
    sub->setObjectName(child->objectName() + QStringLiteral("Frame"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself (its own Exit) is deleted; its frame goes
    // with it rather than staying behind empty. Queued, so a frame that is
    // itself being deleted (and deletes the window) is not closed again.
    connect(child, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    return sub;
}

// Qt may report no active subwindow although some are open, so the front one stands in. The result
// is the child itself, not its frame, and null when neither is found.
QWidget* MDIParent::activeChild() const
{
    QMdiSubWindow* sub = area_->activeSubWindow();
    if (!sub)
        sub = frontChild();
    return sub ? sub->widget() : nullptr;
}

QMdiSubWindow* MDIParent::frontChild() const
{
    return frontSubWindow(*area_);
}

// With no child open, Exit does nothing.
void MDIParent::exitActiveChild()
{
    try {
        if (QMdiSubWindow* sub = frontChild())
            sub->close();
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("Toolbar action failed") + e.text(), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
    }
}

// Children get their own close events first. The main window then closes whatever they answered,
// even if one of them ignored its event.
void MDIParent::closeEvent(QCloseEvent* event)
{
    area_->closeAllSubWindows();
    event->accept();
}

} // namespace folivar::loanhall

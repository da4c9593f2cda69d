/*
 * Runs the frame that holds the program's windows. The constructor builds the area, toolbar and
 * status strip, and toolbar clicks end up in onButton, which acts on the front or active child or
 * calls a shell hook. openWindow creates working windows by name or brings open ones forward, and
 * records them in windows_ as guarded pointers, which turn null once a window is deleted. openers_
 * notes where each was opened from, so that window can come forward again afterwards. shutDown
 * closes the working windows before the database and calls endProgram last.
 */
#include "mdi_parent.h"

#include "child_window.h"
#include "menu_icons.h"
#include "shell_hooks.h"
#include "window_registry.h"

#include "platform/dialogs/dialogs.h"
#include "shared/grid/front_window.h"
#include "search/splash/startup_window.h"
#include "shared/program_values.h"
#include "shared/program_version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace folivar::shell {

namespace {

MDIParent* theMainWindow = nullptr;

// Takes the three bytes from the lowest up: 33023 is 0x0080FF, so red is 255, green 128 and blue
// 0, which gives "#ff8000" for the style sheet.
QString colourName(int colour)
{
    // The system's colour values are BGR: 255 is red, 65280 green.
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff).name();
}

// A menu named mnuPopup among the window's children, the name compared
// without regard to letter case.
QMenu* popupMenuOf(QWidget* window)
{
    if (!window)
        return nullptr;
    // findChildren searches the whole tree below the window, so a menu nested in an inner widget
    // is found too; the first match wins.
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->objectName().compare(QLatin1String("mnuPopup"), Qt::CaseInsensitive) == 0)
            return menu;
    return nullptr;
}

} // namespace

MDIParent::MDIParent(QWidget* parent) : QMainWindow(parent)
{
    // Set before anything else is built, so code that runs during construction can already reach
    // the window through instance().
    theMainWindow = this;
    setObjectName(QStringLiteral("MDIParent"));
    setWindowIcon(menuIcon(1));
    setWindowTitle(QStringLiteral("Folivar - Stackhold "));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIArea"));
    area_->setBackground(palette().button());
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window keeps its own state when another becomes active: a menu page
    // brought forward over a maximised window stays at its own size.
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &MDIParent::onChildActivated);
    buildToolbar();
    buildStatusArea();
    // Maximised; the geometry also holds where no window manager maximises.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // A replaceable last step: shutDown calls whatever is stored here, and unless it is replaced
    // that ends the event loop with code 0.
    endProgram = [] { QApplication::exit(0); };
}

MDIParent::~MDIParent()
{
    // The area closes its windows as the base class deletes it; this part of
    // the object is gone by then.
    disconnect(area_, nullptr, this, nullptr);
    // Cleared only if it still points here, so a main window created later stays registered.
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

MDIParent* MDIParent::instance()
{
    return theMainWindow;
}

void MDIParent::buildToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    // Must stay in ascending index order, because the loop below fills the gaps between indexes as
    // it goes.
    const struct {
        int index;
        const char* key;
        QStyle::StandardPixmap icon;
        const char* tip;
    } keys[] = {
        {Exit, "Exit", QStyle::SP_DialogCloseButton, "Close the active window"},
        {Preview, "Preview", QStyle::SP_FileDialogContentsView, "Preview the report of the active window"},
        {Print, "Print", QStyle::SP_DialogSaveButton, "Print the report of the active window"},
        {Filter, "Filter", QStyle::SP_FileDialogDetailedView, "Filter the active window"},
        {Find, "Find", QStyle::SP_FileDialogListView, "Find in the active window"},
        {OPAC, "OPAC", QStyle::SP_DirIcon, "Search the catalogue"},
        {About, "About", QStyle::SP_MessageBoxInformation, "About Folivar"},
    };
    int next = 0;
    for (const auto& k : keys) {
        // Each index skipped since the last button becomes a separator. Exit is 2, so 1 is a
        // separator; Preview is 4, so 3 is one; Print is 5 and follows Preview directly.
        // Separators go into buttons_ as well, so setButtonVisible works on them too.
        while (++next < k.index) {
            QAction* separator = toolbar_->addSeparator();
            separator->setObjectName(QStringLiteral("Separator%1").arg(next));
            buttons_.insert(next, separator);
        }
        QAction* action = toolbar_->addAction(style()->standardIcon(k.icon), QString::fromLatin1(k.key));
        action->setObjectName(QString::fromLatin1(k.key));
        action->setToolTip(QString::fromLatin1(k.tip));
        buttons_.insert(k.index, action);
        // Copied out of the loop variable so that the lambda holds the number itself and not a
        // reference that ends with the loop.
        const int index = k.index;
        connect(action, &QAction::triggered, this, [this, index] { onButton(index); });
    }
    // This closing separator is not entered in buttons_, so no index reaches it.
    QAction* last = toolbar_->addSeparator();
    last->setVisible(false);
    // These five serve a child window and start hidden until setButtonVisible shows them; OPAC and
    // About need no child and stay visible.
    for (int hidden : {Exit, Preview, Print, Filter, Find})
        setButtonVisible(hidden, false);
}

void MDIParent::buildStatusArea()
{
    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFixedHeight(21);
    auto* layout = new QHBoxLayout(picture1);
    layout->setContentsMargins(0, 0, 0, 0);
    statusLabel_ = new QLabel(QStringLiteral("Ready"), picture1);
    statusLabel_->setObjectName(QStringLiteral("StatusBar"));
    statusLabel_->setFixedWidth(265);
    statusLabel_->setFrameShape(QFrame::Panel);
    statusLabel_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(statusLabel_);
    layout->addStretch();

    statusBar1_ = new QWidget(picture1);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    auto* panels = new QHBoxLayout(statusBar1_);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    // The order matters: panels are named from 1, and the two empty texts become Panel4 and
    // Panel5, which the clock below looks up by name to fill with date and time.
    const QStringList texts{QStringLiteral("Caps"), QStringLiteral("NUM"), QStringLiteral("INS"), QString(), QString(),
                            QStringLiteral("Version ") + ProgramVersionText()};
    for (int i = 0; i < texts.size(); ++i) {
        auto* panel = new QLabel(texts[i], statusBar1_);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMargin(2);
        panels->addWidget(panel);
    }
    const auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        statusBar1_->findChild<QLabel*>(QStringLiteral("Panel4"))->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
        statusBar1_->findChild<QLabel*>(QStringLiteral("Panel5"))->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    };
    // Run once by hand, since the timer first fires after 20 seconds and the two panels would stay
    // empty until then. After that the time shown can lag by up to the same 20 seconds.
    tick();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(20000);
    layout->addWidget(statusBar1_);
    // The window has no QStatusBar; a fixed toolbar in the bottom area holds the strip instead.
    setStatusBar(nullptr);
    auto* bottom = new QToolBar(this);
    bottom->setObjectName(QStringLiteral("StatusArea"));
    bottom->setMovable(false);
    bottom->addWidget(picture1);
    picture1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addToolBar(Qt::BottomToolBarArea, bottom);
    // The label already reads "Ready", but this call also sets its colour and statusColour_, which
    // starts at 0.
    showStatus(QStringLiteral("Ready"), StatusGreen);
}

void MDIParent::setButtonVisible(int index, bool visible)
{
    // An index without an action gives a null pointer and is ignored.
    if (QAction* action = buttons_.value(index))
        action->setVisible(visible);
}

bool MDIParent::isButtonVisible(int index) const
{
    const QAction* action = buttons_.value(index);
    return action && action->isVisible();
}

void MDIParent::clickButton(int index)
{
    // Goes straight to the handler and not through the QAction, so it also works for a button that
    // is hidden.
    onButton(index);
}

void MDIParent::showStatus(const QString& text, int colour)
{
    // The number is kept because the style sheet holds just the converted name, while
    // statusColour() must return the value as it was passed.
    statusColour_ = colour;
    statusLabel_->setText(text);
    statusLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(colourName(colour)));
}

QString MDIParent::statusText() const
{
    return statusLabel_->text();
}

int MDIParent::statusColour() const
{
    return statusColour_;
}

QWidget* MDIParent::activeChild() const
{
    QMdiSubWindow* sub = area_->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

QMdiSubWindow* MDIParent::frontChild() const
{
    return frontSubWindow(*area_);
}

QMdiSubWindow* MDIParent::addChild(QWidget* child)
{
    // The area wraps the child in a frame, and the frame becomes its parent, so deleting the frame
    // deletes the child.
    QMdiSubWindow* sub = area_->addSubWindow(child);
    sub->setObjectName(child->objectName() + QStringLiteral("Frame"));
    if (child->windowIcon().cacheKey() == QApplication::windowIcon().cacheKey())
        sub->setWindowIcon(windowIcon());
    // Copies the child's setting, so the attribute must be set before this call, as openWindow
    // does.
    sub->setAttribute(Qt::WA_DeleteOnClose, child->testAttribute(Qt::WA_DeleteOnClose));
    // A window that closes itself (its own Exit) is deleted; its frame goes
    // with it rather than staying behind empty. Queued, so a frame that is
    // itself being deleted (and deletes the window) is not closed again.
    connect(child, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    return sub;
}

QMdiSubWindow* MDIParent::subWindowOf(const QWidget* child) const
{
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() == child)
            return sub;
    // Reached for a widget that stands outside the area as a window of its own; openWindow uses
    // this to tell the two kinds apart.
    return nullptr;
}

QWidget* MDIParent::openedWindow(const QString& systemName) const
{
    // The entry of a closed window stays in the hash, but its guarded pointer is null, so it reads
    // the same as a name never opened.
    return windows_.value(systemName);
}

void MDIParent::rememberOpener(const QString& systemName, QMdiSubWindow* window)
{
    // Must run before the new window is shown or activated, while the active window is still the
    // one the user came from.
    QMdiSubWindow* opener = area_->activeSubWindow();
    // Opening a window that is already active keeps the earlier opener; otherwise the window would
    // be its own opener and nothing could come forward after it closes.
    if (opener != window)
        openers_.insert(systemName, opener);
}

QWidget* MDIParent::openWindow(const QString& systemName)
{
    if (QWidget* open = windows_.value(systemName)) {
        if (QMdiSubWindow* sub = subWindowOf(open)) {
            rememberOpener(systemName, sub);
            sub->show();
            area_->setActiveSubWindow(sub);
        } else {
            open->show();
            open->raise();
            open->activateWindow();
        }
        return open;
    }
    QWidget* window = createWindow(systemName);
    if (!window) {
        dialogs::msgBox(QStringLiteral("The window %1 is not available in this version of Stackhold.").arg(systemName),
                        dialogs::Buttons::Ok, dialogs::Icon::Information);
        return nullptr;
    }
    // Deletion on close is what empties the windows_ entry; without it the next openWindow would
    // bring back the old, closed object instead of creating a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    windows_.insert(systemName, window);
    if (windowKind(systemName) == WindowKind::Child) {
        // Read before addChild puts the window into a frame, because from then on it is the frame
        // that has to be maximised.
        const bool maximised = window->windowState() & Qt::WindowMaximized;
        QMdiSubWindow* sub = addChild(window);
        rememberOpener(systemName, sub);
        // The area has made another window active by the time the frame is
        // gone; the one it was opened from takes its place.
        connect(sub, &QObject::destroyed, this, [this, systemName] {
            // take removes the entry, so a later opening starts afresh. The opener comes forward
            // only if it still exists, is visible, and the same name has not been opened again
            // before this queued call ran.
            QMdiSubWindow* opener = openers_.take(systemName);
            if (opener && opener->isVisible() && !windows_.value(systemName))
                area_->setActiveSubWindow(opener);
        }, Qt::QueuedConnection);
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
        area_->setActiveSubWindow(sub);
    } else {
        window->show();
    }
    return window;
}

void MDIParent::onButton(int index)
{
    switch (index) {
    case Preview:
    case Print: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The two globals name the report to show; RunMenuEntry clears them before it runs a menu
        // entry. The last argument is true for Print and false for Preview.
        ShowReportHook(g().gCurrentReportFile, g().gCurrentReportSelection, index == Print);
        QApplication::restoreOverrideCursor();
        break;
    }
    case Filter:
    case Find:
        openPopupOfActiveChild();
        break;
    case OPAC:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CatalogueSearchHook();
        QApplication::restoreOverrideCursor();
        break;
    case About:
        // about_ turns null when the box is closed and deleted, so a second click raises the open
        // box and a click after closing builds a new one.
        if (!about_) {
            auto* splash = new StartUp(this);
            splash->setAttribute(Qt::WA_DeleteOnClose);
            splash->setModal(false);
            about_ = splash;
        }
        about_->show();
        about_->raise();
        break;
    case Exit:
        // Uses the topmost visible child and not the active one, so it works even while no child
        // is active.
        if (QMdiSubWindow* sub = frontChild())
            sub->close();
        break;
    default:
        break;
    }
}

void MDIParent::openPopupOfActiveChild()
{
    // popup returns at once and the menu stays open at the mouse pointer; without an active child
    // or a matching menu nothing happens.
    if (QMenu* menu = popupMenuOf(activeChild()))
        menu->popup(QCursor::pos());
}

void MDIParent::onChildActivated(QMdiSubWindow* window)
{
    // The area names its active child again each time the program gets the
    // focus back, as when a box over the window closes; the handler runs only
    // when another working window becomes the active one.
    if (!window) {
        // A null window may just mean lost focus, so a window still visible is remembered. A
        // hidden one is forgotten, so its handler runs when it is shown and activated again.
        if (lastActive_ && !lastActive_->isVisible())
            lastActive_ = nullptr;
        return;
    }
    if (window == lastActive_)
        return;
    lastActive_ = window;
    if (auto* child = qobject_cast<ChildWindow*>(window->widget()))
        child->activated();
}

bool MDIParent::shutDown()
{
    if (shuttingDown_)
        return true;
    // Set before any window closes, so a second call, for example through closeEvent, returns true
    // at once instead of starting over. It is reset only when a window refuses.
    shuttingDown_ = true;
    if (!closeWorkingWindowsExcept(nullptr)) {
        // The window keeps what it could not store: the program goes on.
        shuttingDown_ = false;
        return false;
    }
    for (QMdiSubWindow* sub : area_->subWindowList())
        sub->hide();
    // Comes after the windows have closed, because the editors save their records while closing
    // and need the open database for it.
    g().gDB.close();
    endProgram();
    return true;
}

bool MDIParent::closeWorkingWindowsExcept(const QWidget* kept)
{
    // The record editors first, each saving the record it shows, then every
    // other working window as its own close does.
    QStringList order{QStringLiteral("VuruViv"), QStringLiteral("FastCat")};
    // The hash has no fixed order, so only the two names listed first have a guaranteed place.
    // Collecting the names beforehand also keeps the closing loop independent of changes to
    // windows_.
    for (auto it = windows_.cbegin(); it != windows_.cend(); ++it)
        if (!order.contains(it.key()))
            order.append(it.key());
    for (const QString& name : order) {
        QWidget* window = windows_.value(name);
        // The first refusal ends the loop; windows closed before it stay closed.
        if (window && window != kept && !window->close())
            return false;
    }
    return true;
}

void MDIParent::closeEvent(QCloseEvent* event)
{
    if (shutDown())
        event->accept();
    else
        event->ignore();
}

void MDIParent::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !shuttingDown_) {
        // Adds the maximised flag to the state and keeps the other flags, so the frame fills the
        // screen again on each activation, except during shutdown.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

} // namespace folivar::shell

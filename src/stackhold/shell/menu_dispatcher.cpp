/*
 * Creates the menu pages on demand, places them on the screen and carries out the entry a user
 * runs. RunMenuEntry looks up the action for the selected position and hands it to runAction,
 * which opens another page, opens a working window through the main window, or calls the report
 * hook. Pages live in one static array of guarded pointers, so a page that was destroyed is built
 * again when next asked for.
 */
#include "menu_dispatcher.h"

#include "mdi_parent.h"
#include "menu_catalogue.h"
#include "menu_main.h"
#include "shell_hooks.h"

#include "shared/program_values.h"
#include "shared/status_label.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

namespace folivar::shell {

namespace {

// The page number must lie between 0 and MenuPageCount - 1; it is not checked here.
QPointer<MenuMain>& slot(int page)
{
    static QPointer<MenuMain> pages[MenuPageCount];
    return pages[page];
}

// Null while the page has no frame, which is the case when it was created without a main window.
QMdiSubWindow* frameOf(MenuMain* page)
{
    return qobject_cast<QMdiSubWindow*>(page->parentWidget());
}

// Every page takes 5/8 of the screen's width and height.
QSize pageSize()
{
    const QSize screen = menuScreenSize();
    return {5 * screen.width() / 8, 5 * screen.height() / 8};
}

// A page's size and centred place as it gives them itself when it loads.
void placeAsLoaded(MenuMain* page)
{
    const QSize screen = menuScreenSize();
    QMdiSubWindow* frame = frameOf(page);
    frame->resize(pageSize());
    frame->move((screen.width() - frame->width()) / 2, (screen.height() - frame->height()) / 2);
}

void runAction(MenuMain& page, const MenuAction& action)
{
    switch (action.kind) {
    case MenuAction::Kind::OpenPage:
        OpenMenuPage(action.targetPage, action.basePage, action.kx, action.ky, action.rearrange);
        break;
    case MenuAction::Kind::OpenWindow: {
        // Cleared before the window is created, so that it does not start with the BRN used last.
        if (action.clearCurrentBRN)
            g().gCurrentBRN.clear();
        MDIParent* main = MDIParent::instance();
        if (!main)
            break;
        QWidget* window = main->openWindow(action.window);
        if (window && action.maximise) {
            // A window outside the area has no frame and is left at its own size.
            if (QMdiSubWindow* frame = main->subWindowOf(window))
                frame->showMaximized();
        }
        break;
    }
    case MenuAction::Kind::Report:
        MenuReportHook(page.pageNumber(), page.selectedPosition());
        break;
    case MenuAction::Kind::Nothing:
        break;
    }
}

} // namespace

QSize menuScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1280, 800);
}

MenuMain* gMenuPages(int page)
{
    QPointer<MenuMain>& p = slot(page);
    if (!p) {
        MDIParent* main = MDIParent::instance();
        p = new MenuMain(page);
        if (main) {
            QMdiSubWindow* frame = main->addChild(p);
            frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            frame->setWindowIcon(p->windowIcon());
            placeAsLoaded(p);
            // Pages stay hidden after being built, until OpenMenuPage shows them.
            frame->hide();
        }
    }
    return p;
}

void BuildMenuPages(bool photosAvailable)
{
    for (int page = 0; page < MenuPageCount; ++page)
        gMenuPages(page)->fill(photosAvailable);
}

void OpenMenuPage(int target, int base, int kx, int ky, bool rearrange)
{
    const QSize screen = menuScreenSize();
    MenuMain* targetPage = gMenuPages(target);
    QMdiSubWindow* targetFrame = frameOf(targetPage);
    const QMdiSubWindow* baseFrame = frameOf(gMenuPages(base));
    targetFrame->resize(pageSize());
    // With a 1280 by 800 screen and the base page centred at 240, 150, kx 1 and ky 1 give 304,
    // 190.
    targetFrame->move(baseFrame->x() + kx * screen.width() / 20, baseFrame->y() + ky * screen.height() / 20);
    targetFrame->show();
    targetFrame->raise();
    if (MDIParent* main = MDIParent::instance())
        main->area()->setActiveSubWindow(targetFrame);
    if (rearrange) {
        targetPage->setArrange(MenuMain::ArrangeLeft);
        targetPage->setArrange(MenuMain::ArrangeTop);
    }
}

void RunMenuEntry(MenuMain& page)
{
    ShowBusy(QStringLiteral("Loading Menu.."));
    // Emptied so that Preview and Print do not pick up the report of an earlier entry.
    g().gCurrentReportFile.clear();
    g().gCurrentReportSelection.clear();
    YieldToWindows();
    const int position = page.selectedPosition();
    // Without a selection, or on a dimmed entry, nothing runs, but the busy label still returns to
    // ready below.
    if (position > 0 && !page.isGhosted(position)) {
        page.setCursor(Qt::WaitCursor);
        runAction(page, menuAction(page.pageNumber(), position));
        page.selectEntry(position);
        page.unsetCursor();
    }
    ShowReady();
    YieldToWindows();
}

} // namespace folivar::shell

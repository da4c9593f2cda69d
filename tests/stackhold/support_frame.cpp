/*
 * Starts the program on a test database and lets tests run its menu entries and measure its
 * windows. The constructor puts the clock, the settings file and the splash hook in place, and
 * start() then runs the start-up with them. registerFakeWindows() has to come before
 * runMenuEntry() if the entry is to open a fake window, and those windows write what happens to
 * them to one shared log. The two checks at the end report the measured sizes when they fail.
 */
#include "support_frame.h"

#include "stackhold/shell/menu_catalogue.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"
#include "stackhold/shell/window_registry.h"

#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace folivar::test {

StartedStackhold::StartedStackhold(db::Engine engine) : fixture(engine)
{
    setClock(&clock);
    g().settings = std::make_shared<SettingsStore>(settingsFile());
    startup.showSplash = [this](QDialog& splash) {
        for (const char* name : {"Label7", "Label6"})
            if (auto* label = splash.findChild<QLabel*>(QString::fromLatin1(name)))
                splashTexts.append(label->text());
    };
}

StartedStackhold::~StartedStackhold()
{
    // The registered factories hold `this` and the log, and the clock is a member, so neither may
    // stay reachable once this object is gone.
    shell::clearRegistry();
    setClock(nullptr);
}

bool StartedStackhold::start(const QString& commandLine, const QString& workingFolder)
{
    // Only a null command line is replaced; an empty one that is not null is passed on, so a test
    // can start the program without arguments on PostgreSQL too.
    const QString line = commandLine.isNull() && fixture.engine() == db::Engine::PostgreSQL ? fixture.connectString() : commandLine;
    const QString folder = workingFolder.isNull() ? (fixture.engine() == db::Engine::SQLite ? fixture.workingFolder() : dir.path())
                                                  : workingFolder;
    const bool running = startup.run(line, folder);
    // A start-up that ended early may have no main window. The hook is set after the run, so
    // `ended` records only what happens later.
    if (main())
        main()->endProgram = [this] { ended = true; };
    return running;
}

QWidget* StartedStackhold::runMenuEntry(int page, int position)
{
    shell::MenuMain* menu = shell::gMenuPages(page);
    // RunMenuEntry() is given no position, so the entry has to be selected first.
    menu->selectEntry(position);
    shell::RunMenuEntry(*menu);
    return main()->openedWindow(shell::menuAction(page, position).window);
}

void StartedStackhold::registerFakeWindows()
{
    for (int page = 0; page < shell::MenuPageCount; ++page) {
        // Pages count from 0, but positions on a page count from 1.
        for (int position = 1; position <= shell::menuPageSpecs()[page].entries.size(); ++position) {
            const shell::MenuAction action = shell::menuAction(page, position);
            if (action.kind != shell::MenuAction::Kind::OpenWindow)
                continue;
            const QString name = action.window;
            const bool separate = name == QLatin1String("StockTake") || name.startsWith(QLatin1String("ToolUpdate"))
                || name == QLatin1String("UpdateBarCodes") || name == QLatin1String("ToolExportBRNs")
                || name == QLatin1String("ToolImportBRNs");
            shell::registerWindow(name, separate ? shell::WindowKind::Separate : shell::WindowKind::Child,
                                  [this, name] { return new FakeWindow(name, &log); });
        }
    }
}

::testing::AssertionResult isCentred(const QWidget* window)
{
    auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    // A working window is measured by the frame around it, since its own geometry is relative to
    // that frame.
    const QRect placed = frame ? frame->geometry() : window->frameGeometry();
    const QRect room = frame ? frame->mdiArea()->viewport()->rect() : window->screen()->availableGeometry();
    const QPoint off = placed.center() - room.center();
    if (qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->objectName().toStdString() << " at (" << placed.x() << ", " << placed.y()
                                         << ") size " << placed.width() << "x" << placed.height() << " in " << room.width()
                                         << "x" << room.height();
}

::testing::AssertionResult endsAtItsLastControl(const QWidget* window)
{
    int lowest = 0;
    for (const QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(window))
            lowest = std::max(lowest, child->geometry().bottom());
    const int margin = window->layout() ? window->layout()->contentsMargins().bottom() : 0;
    // bottom() is the last pixel row inside a control, hence the 1 taken off the height. A window
    // 100 high whose lowest control ends at 89 has 10 below it, which passes with a margin of 9 or
    // more.
    const int below = window->height() - 1 - lowest;
    if (below <= margin + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->objectName().toStdString() << " has " << below
                                         << " px below its last control, its margin is " << margin;
}

} // namespace folivar::test

/*
 * Brings the program from process start to its main menu, or ends it with an exit status. run
 * connects first, because ReadGlobalRow and the version check need the database; then it makes the
 * main window, shows the splash window and lets checkVersion decide whether to go on. A finished
 * upgrade ends the run as well, so buildFrame only meets a current schema. refused_ tells a
 * refusal or failure from an end the user chose, and main_ is owned here until takeMainWindow.
 */
#include "stackhold_startup.h"

#include "upgrade_chain.h"
#include "upgrade_status.h"

#include "platform/clock/clock.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "search/splash/startup_window.h"
#include "shared/connection.h"
#include "shared/marc_tables.h"
#include "shared/program_values.h"
#include "shared/search_engine.h"
#include "shared/settings.h"
#include "shared/status_label.h"
#include "shared/text_helpers.h"
#include "shared/workstation.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/menu_dispatcher.h"
#include "stackhold/shell/menu_main.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace folivar::startup {

namespace {

void failure(const QString& text)
{
    dialogs::msgBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

} // namespace

StackholdStartup::StackholdStartup()
    : showSplash([](QDialog& splash) { splash.exec(); })
{
}

StackholdStartup::~StackholdStartup()
{
    // The body runs before main_ is destroyed, so the status display lets go of the window while
    // it still exists. After takeMainWindow main_ is null, and the display stays with the window's
    // new keeper.
    if (main_)
        setStatusDisplay(nullptr);
}

std::unique_ptr<shell::MDIParent> StackholdStartup::takeMainWindow()
{
    return std::move(main_);
}

bool StackholdStartup::connect(const QString& commandLine, const QString& workingFolder)
{
    try {
        OpenMainDatabase(commandLine, workingFolder);
    } catch (const db::DbError& e) {
        failure(e.text());
        refused_ = true;
        return false;
    }
    OpenPhotosDatabase(workingFolder);
    return true;
}

bool StackholdStartup::checkVersion()
{
    const SchemaVersion version = readSchemaVersion(g().gDB);
    if (version.isCurrent())
        return true;
    const QString refusal = upgradeRefusal(version, g().gODBC);
    if (!refusal.isEmpty()) {
        dialogs::msgBox(QStringLiteral("The Version of the program and database differ.  \r") + refusal, dialogs::Buttons::Ok,
                        dialogs::Icon::Exclamation);
        refused_ = true;
        return false;
    }
    const dialogs::Answer answer = dialogs::msgBox(
        QStringLiteral("The Version of the program and database differ.  \rThe Database version will be upgraded. \r"
                       "Please make sure that everyone is out of Folivar."),
        dialogs::Buttons::OkCancel, dialogs::Icon::None, dialogs::Answer::Cancel, QStringLiteral("Upgrading"));
    // Cancelling leaves refused_ false, so exitStatus gives 0.
    if (answer != dialogs::Answer::Ok)
        return false;
    UpgradeStatus status(main_.get());
    const UpgradeResult result = runUpgradeChain(g().gDB, g().gODBC, &status);
    // The connection is closed whether or not the chain finished, so nothing after this may use
    // g().gDB; that is why even a completed upgrade gives false and asks for a restart.
    g().gDB.close();
    showUpgradeOutcome(result);
    refused_ = !result.complete;
    return false;
}

void StackholdStartup::buildFrame()
{
    RecordWorkstation();
    main_->setWindowState(Qt::WindowMaximized);
    ShowBusy(QStringLiteral("Loading Menus"));
    QString caption = main_->windowTitle();
    if (g().gODBC)
        caption += QStringLiteral("- Professional");
    caption += QStringLiteral(": ") + TrimNull(GlobalValue(QStringLiteral("CompanyName")));
    main_->setWindowTitle(caption);
    shell::BuildMenuPages(g().gPhotosAvailable);
    ShowBusy(QStringLiteral("Loading GLOBAL parameters"));
    ReadGlobalRow();
    if (SearchEngine* engine = gSearchEngine()) {
        engine->seNewSearch = true;
        engine->seUseNewSearchButton = true;
    }
    ResetMARCTables();
    ShowReady();
}

void StackholdStartup::waitSinceStart(int seconds)
{
    // Measured to the millisecond: rounding the start to a whole second could
    // cut the wait to barely two.
    while (startTime_.msecsTo(clock().now()) < seconds * 1000) {
        // With 2,250 ms of a 3-second wait already gone, the loop sleeps eight times, to about
        // 3,050 ms; the short naps let window events through in between.
        clock().sleep(100);
        YieldToWindows();
    }
}

bool StackholdStartup::run(const QString& commandLine, const QString& workingFolder)
{
    // Taken before connecting, so the time spent on the connection, the splash window and the
    // menus counts towards the three seconds.
    startTime_ = clock().now();
    if (!connect(commandLine, workingFolder))
        return false;
    try {
        main_ = std::make_unique<shell::MDIParent>();
        setStatusDisplay(main_.get());
        SetStatus(QStringLiteral("Connecting to ") + (g().gODBC ? g().gDSN : QString()), 0);
        YieldToWindows();
        // These calls come before checkVersion, so they also meet databases with an older schema.
        ReadGlobalRow();
        LoadSettings();
        SaveSettings();
        {
            // The inner block destroys the splash window before checkVersion can put its question.
            StartUp splash(main_.get());
            showSplash(splash);
        }
        if (!checkVersion())
            return false;
        buildFrame();
        waitSinceStart(3);
        shell::MenuMain* page0 = shell::gMenuPages(0);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(page0->parentWidget())) {
            frame->move(0, 0);
            frame->show();
            main_->area()->setActiveSubWindow(frame);
        }
        main_->show();
        return true;
    } catch (const db::DbError& e) {
        failure(e.text());
    } catch (const std::exception& e) {
        failure(QString::fromUtf8(e.what()));
    }
    refused_ = true;
    return false;
}

} // namespace folivar::startup

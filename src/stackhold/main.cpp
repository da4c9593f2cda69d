// Stackhold, the staff program: wires the program's parts together and runs
// its start-up; everything else lives in the libraries.
#include "platform/camera/program_camera.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/test_script.h"
#include "platform/dialogs/widget_responder.h"
#include "platform/report/report_form.h"
#include "platform/report/show_report.h"
#include "search/engine/windows/catalogue_search.h"
#include "stackhold/authorities/windows/register_authority_windows.h"
#include "stackhold/editors/register_editor_windows.h"
#include "stackhold/fastcat/windows/register_fastcat_windows.h"
#include "stackhold/fastcat/windows/widget_record_dialogs.h"
#include "stackhold/members/register_member_windows.h"
#include "stackhold/parameters/register_parameter_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/shell_hooks.h"
#include "stackhold/shell/shell_reports.h"
#include "stackhold/startup/stackhold_startup.h"
#include "stackhold/stock/register_stock_windows.h"
#include "stackhold/tools/windows/register_tool_windows.h"
#include "shared/program_start.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QDir>

using namespace folivar;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Everything below goes before the application object, in reverse order:
    // the windows, the search engine and at last the program's values with
    // their connections.
    ProgramScope values;
    QApplication::setApplicationName(QStringLiteral("Stackhold"));
    // Qt would otherwise leave the event loop once the last visible window closes; with this off,
    // exec() below returns after an explicit quit or exit call.
    QApplication::setQuitOnLastWindowClosed(false);
    dialogs::WidgetResponder responder;
    // Passes the address of a local, so the responder has to be declared ahead of the search, the
    // start-up object and the main window, which are destroyed before it.
    dialogs::setResponder(&responder);
    const auto script = dialogs::TestScript::fromEnvironment();
    dialogs::setProgramTitle(QStringLiteral("Stackhold"));
    const std::unique_ptr<camera::FrameDevice> camera = camera::makeProgramCamera();
    // The unique_ptr keeps ownership and the bare pointer is passed on; the device lives until
    // main returns.
    camera::setMciDevice(camera.get());

    parameters::registerParameterWindows();
    // newARN() returns nothing, so the heading's number is picked up from g().gCreatedARN once the
    // call is back.
    authorities::registerAuthorityWindows([](const QString& heading) {
        fastcat::WidgetRecordDialogs().newARN(heading);
        return g().gCreatedARN;
    });
    members::registerMemberWindows();
    tools::registerToolWindows();
    stock::registerStockWindows();
    fastcat::registerFastCatWindows();
    editors::registerEditorWindows();
    // Passes a function rather than the present value: gDB is read at the time of the call, so a
    // database set during start-up is the one used.
    report::setReportDatabase([] { return g().gDB; });
    shell::hooks().showReport = report::ShowReport;
    shell::registerReportWindows();
    shell::hooks().menuReport = shell::menuReportLauncher;
    ProgramSearch search;
    // The main window is looked up when the hook is called, because it is handed over further
    // down, after the hook is set.
    shell::hooks().catalogueSearch = [] { runCatalogueSearch(shell::MDIParent::instance()); };

    startup::StackholdStartup startup;
    if (!startup.run(commandLineOf(QApplication::arguments()), QDir::currentPath()))
        return startup.exitStatus();
    // Declared last and so destroyed first, while the start-up object, the search and the
    // responder still exist.
    const std::unique_ptr<shell::MDIParent> main = startup.takeMainWindow();
    return QApplication::exec();
}

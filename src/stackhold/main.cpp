// Stackhold, the staff program: wires the program's parts together and runs
// its start-up; everything else lives in the libraries.
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/widget_responder.h"
#include "platform/report/show_report.h"
#include "search/engine/windows/catalogue_search.h"
#include "stackhold/parameters/register_parameter_windows.h"
#include "stackhold/shell/mdi_parent.h"
#include "stackhold/shell/shell_hooks.h"
#include "stackhold/shell/shell_reports.h"
#include "stackhold/startup/stackhold_startup.h"
#include "stackhold/tools/windows/register_tool_windows.h"
#include "shared/program_start.h"

#include <QApplication>
#include <QDir>

using namespace folivar;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stackhold"));
    QApplication::setQuitOnLastWindowClosed(false);
    dialogs::WidgetResponder responder;
    dialogs::setResponder(&responder);
    dialogs::setProgramTitle(QStringLiteral("Stackhold"));

    parameters::registerParameterWindows();
    tools::registerToolWindows();
    shell::hooks().showReport = report::ShowReport;
    shell::registerReportWindows();
    shell::hooks().menuReport = shell::menuReportLauncher;
    ProgramSearchEngine();
    shell::hooks().catalogueSearch = [] { runCatalogueSearch(shell::MDIParent::instance()); };

    startup::StackholdStartup startup;
    if (!startup.run(commandLineOf(QApplication::arguments()), QDir::currentPath()))
        return 0;
    const std::unique_ptr<shell::MDIParent> main = startup.takeMainWindow();
    return QApplication::exec();
}

// Loanhall, the circulation desk: wires the program's parts together and
// runs its start-up.
#include "loanhall_startup.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/test_script.h"
#include "platform/dialogs/widget_responder.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/program_start.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QDir>

using namespace folivar;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Goes before the application object, and with it the connections.
    ProgramScope values;
    QApplication::setApplicationName(QStringLiteral("Loanhall"));
    QApplication::setQuitOnLastWindowClosed(false);
    dialogs::WidgetResponder responder;
    dialogs::setResponder(&responder);
    const auto script = dialogs::TestScript::fromEnvironment();
    dialogs::setProgramTitle(QStringLiteral("Loanhall"));

    ProgramSearch search;
    loanhall::LoanhallStartup startup;
    if (!startup.run(commandLineOf(QApplication::arguments()), QDir::currentPath()))
        return kRefusedStart;
    return QApplication::exec();
}

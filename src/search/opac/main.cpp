// opac, the public catalogue for reader terminals: wires the program's parts
// together and runs its start-up.
#include "opac_startup.h"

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
    // Everything below goes before the application object, in reverse order:
    // the window, the search engine and at last the program's values with
    // their connections.
    ProgramScope values;
    QApplication::setApplicationName(QStringLiteral("opac"));
    QApplication::setQuitOnLastWindowClosed(false);
    dialogs::WidgetResponder responder;
    dialogs::setResponder(&responder);
    const auto script = dialogs::TestScript::fromEnvironment();
    dialogs::setProgramTitle(QStringLiteral("opac"));

    ProgramSearch search;
    opac::OpacStartup startup(search.engine());
    if (!startup.run(commandLineOf(QApplication::arguments()), QDir::currentPath()))
        return kRefusedStart;
    return QApplication::exec();
}

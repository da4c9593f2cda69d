// opac, the public catalogue for reader terminals: wires the program's parts
// together and runs its start-up.
#include "opac_startup.h"

#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/widget_responder.h"
#include "search/engine/windows/catalogue_search.h"
#include "shared/program_start.h"

#include <QApplication>
#include <QDir>

using namespace folivar;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("opac"));
    QApplication::setQuitOnLastWindowClosed(false);
    dialogs::WidgetResponder responder;
    dialogs::setResponder(&responder);
    dialogs::setProgramTitle(QStringLiteral("opac"));

    opac::OpacStartup startup(ProgramSearchEngine());
    if (!startup.run(commandLineOf(QApplication::arguments()), QDir::currentPath()))
        return 0;
    return QApplication::exec();
}

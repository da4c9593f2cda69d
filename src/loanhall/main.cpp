#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/test_script.h"
#include "platform/dialogs/widget_responder.h"
#include "shared/connection.h"
#include "shared/program_start.h"
#include "shared/program_values.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

using namespace folivar;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Goes before the application object, and with it the connections.
    ProgramScope values;
    QApplication::setApplicationName(QStringLiteral("Loanhall"));
    dialogs::WidgetResponder responder;
    dialogs::setResponder(&responder);
    const auto script = dialogs::TestScript::fromEnvironment();
    dialogs::setProgramTitle(QStringLiteral("Loanhall"));

    const QString working = QDir::currentPath();
    try {
        OpenMainDatabase(commandLineOf(QApplication::arguments()), working);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return 1;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("Loanhall"));
    window.setWindowTitle(QStringLiteral("Folivar - Loanhall"));
    window.showMaximized();
    return QApplication::exec();
}

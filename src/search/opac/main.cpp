#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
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
    QApplication::setApplicationName(QStringLiteral("opac"));
    dialogs::WidgetResponder responder;
    dialogs::setResponder(&responder);
    dialogs::setProgramTitle(QStringLiteral("opac"));

    try {
        OpenMainDatabase(commandLineOf(QApplication::arguments()), QDir::currentPath(), true);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Folivar OPAC - (Online Public Access Catalogue)"));
    window.showMaximized();
    return QApplication::exec();
}

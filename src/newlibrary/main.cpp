// new-library DIR [--demo] [--titles N] [--connect "DSN=…;UID=…;PWD=…;DATABASE=…"]
//
// Creates a new, empty library at schema 2.1 in DIR/data (file mode), or in the
// PostgreSQL database a connect string names (server mode; the photos file
// stays in DIR/data). --demo adds the demo collection.
#include "new_library.h"

#include "platform/db/db_error.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace folivar;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("new-library"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a new Folivar library."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The working folder; the databases go to its data folder."));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Add the demo collection."));
    const QCommandLineOption titles(QStringLiteral("titles"), QStringLiteral("Titles of the demo collection."),
                                    QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption members(QStringLiteral("members"), QStringLiteral("Members of the demo collection."),
                                     QStringLiteral("n"), QStringLiteral("60"));
    const QCommandLineOption connect(QStringLiteral("connect"), QStringLiteral("Create the library in this PostgreSQL database."),
                                     QStringLiteral("connect-string"));
    parser.addOptions({demo, titles, members, connect});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    std::optional<DemoSize> size;
    if (parser.isSet(demo))
        size = DemoSize{parser.value(titles).toInt(), parser.value(members).toInt()};
    const QString folder = parser.positionalArguments().front();
    try {
        if (parser.isSet(connect))
            createServerLibrary(parser.value(connect), folder, size);
        else
            createFileLibrary(folder, size);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "new-library: %s\n", e.what());
        return 1;
    }
    return 0;
}

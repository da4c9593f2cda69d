#include "connection.h"

#include "program_values.h"

#include "platform/db/connect_string.h"
#include "platform/db/system_path.h"

namespace folivar {

void OpenMainDatabase(const QString& commandLine, const QString& workingFolder, bool readOnly, DirectConnection direct)
{
    ProgramValues& v = g();
    if (commandLine.trimmed().isEmpty()) {
        v.gDB = db::Database::openFile(db::resolveDatabaseFile(workingFolder, QStringLiteral("data\\Folivar")), readOnly);
        v.gODBC = false;
        return;
    }
    const db::ConnectValues values = db::parseConnectString(commandLine);
    v.gDB = db::Database::openServer(db::serverAddress(values));
    v.gConnect = commandLine;
    v.gPWD = values.pwd;
    v.gDSN = values.dsn;
    v.gUID = values.uid;
    v.gDatabaseName = values.databaseName;
    v.gODBC = true;
    try {
        v.gDBDirect = db::Database::openServer(db::serverAddress(values));
    } catch (const db::DbError&) {
        v.gDBDirect = db::Database();
        if (direct == DirectConnection::Required)
            throw;
    }
}

void OpenPhotosDatabase(const QString& workingFolder)
{
    ProgramValues& v = g();
    try {
        v.gPhotosDB = db::Database::openFile(db::resolveDatabaseFile(workingFolder, QStringLiteral("data\\Photos")));
        v.gPhotosAvailable = true;
    } catch (const db::DbError&) {
        v.gPhotosDB = db::Database();
        v.gPhotosAvailable = false;
    }
}

} // namespace folivar

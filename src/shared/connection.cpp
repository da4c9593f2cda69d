#include "connection.h"

#include "program_values.h"

#include "platform/db/connect_string.h"
#include "platform/db/sql.h"
#include "platform/db/system_path.h"

#include <QFileInfo>

namespace folivar {

namespace {

// Reads the file through a read-only connection first, so that nothing is
// written to it and its journal is left alone unless it is a library: a
// GLOBAL table with its version columns. A missing file is left to the
// opening's own message.
void checkIsLibrary(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    QString engineText;
    try {
        const db::Database probe = db::Database::openFile(path, true);
        db::scalar(probe, QStringLiteral("SELECT count(*) FROM (SELECT dbmajor, dbminor FROM GLOBAL) AS versions"));
        return;
    } catch (const db::DbError& e) {
        engineText = e.text();
    }
    throw db::DbError(db::ErrorClass::Other, QStringLiteral("%1 is not a Folivar library.").arg(QFileInfo(path).absoluteFilePath())
                                                 + (engineText.isEmpty() ? QString() : u'\n' + engineText));
}

} // namespace

void OpenMainDatabase(const QString& commandLine, const QString& workingFolder, bool readOnly, DirectConnection direct)
{
    ProgramValues& v = g();
    if (commandLine.trimmed().isEmpty()) {
        const QString path = db::resolveDatabaseFile(workingFolder, QStringLiteral("data\\Folivar"));
        checkIsLibrary(path);
        v.gDB = db::Database::openFile(path, readOnly);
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

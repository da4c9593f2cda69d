#pragma once

#include "platform/db/database.h"
#include "platform/settings/settings_store.h"

#include <QSqlRecord>
#include <QString>

#include <memory>

namespace folivar {

// The program-wide values of one program, under the system's own names. A
// program's main owns them through a ProgramScope for the whole run; a value
// starts empty, false or 0 until its writer sets it. Each test gets a fresh
// set.
struct ProgramValues {
    // Database name handed to the member windows' grids; nothing assigns it.
    QString gDataDatabaseName;
    db::Database gDB;
    // Server mode only: the second connection the search engine uses.
    db::Database gDBDirect;
    db::Database gPhotosDB;
    bool gPhotosAvailable = false;
    QString gUID;
    QString gPWD;  // kept in memory only; never shown, logged or written
    QString gDSN;
    QString gDatabaseName;
    QString gConnect;  // holds the password too: never shown
    bool gODBC = false;
    QString gNewPassword;
    QString gCurrentBRN;
    QString gCurrentARN;
    QString gCreatedARN;
    QString gLinkedARN;
    QString gCurrentARNType;
    QString gCreatedAccNo;
    // The GLOBAL row as last read; changes go to the table, never through it.
    QSqlRecord gGlobalRS;
    bool gCounter = false;
    bool gOPACPrintButton = false;
    qint16 gTextSize = 0;
    bool gShowIssues = false;
    bool gSearchBRNFirst = false;
    bool gInstalled = false;
    QString gExplorer;
    QString gLocation;
    bool gShowMember = false;
    bool gSortByShelf = false;
    QString gComputerName;
    QString gUserName;
    QString gCurrentReportFile;
    QString gCurrentReportSelection;
    // Loanhall: the member on the desk (every MEMBERS column and the member
    // type's Description), empty while there is none.
    QSqlRecord gMemberRS;
    // Loanhall: the member number the fines and loan history windows show.
    QString gSelectedMember;
    // Stackhold: the handheld stock take's totals since the program started,
    // kept when the stock-take window closes.
    qint32 gHandheldUpdated = 0;
    qint32 gHandheldNotFound = 0;

    // The settings store LoadSettings and SaveSettings use; the user's own
    // store unless a test or the program put another in.
    std::shared_ptr<SettingsStore> settings;
};

// The running program's values: those of the innermost ProgramScope. Ends
// the program with a fatal error when there is none.
ProgramValues& g();

// Installs a fresh set of program values for as long as it lives. A
// program's main creates one after its application object and lets it go
// before that object goes, so the connections it holds are closed and
// removed while Qt's SQL layer still stands; the test runner installs one
// for every test. Scopes nest: the previous set comes back at the end.
class ProgramScope {
public:
    ProgramScope();
    ~ProgramScope();
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;
    ProgramValues& values() { return *values_; }

private:
    std::unique_ptr<ProgramValues> values_;
    ProgramValues* previous_;
};

// Reads the GLOBAL row into gGlobalRS (an empty record when there is none).
void ReadGlobalRow();
// A column of gGlobalRS, Null when absent.
QVariant GlobalValue(const QString& column);

} // namespace folivar

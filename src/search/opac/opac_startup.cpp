/*
 * Takes the catalogue from command line to visible window in a fixed order: database, engine
 * flags, global row, splash, version check, settings, window. Each step relies on the database
 * opened first. A database error or a refused version shows a message and makes run() return
 * false, before a window exists.
 */
#include "opac_startup.h"

#include "opac_window.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "search/engine/engine.h"
#include "search/splash/startup_window.h"
#include "shared/connection.h"
#include "shared/program_values.h"
#include "shared/program_version.h"
#include "shared/schema_version.h"
#include "shared/settings.h"
#include "shared/text_helpers.h"

namespace folivar::opac {

namespace {

// The catalogue reads a database of its own major version whose minor
// version is not newer than its own.
bool acceptedVersion(const SchemaVersion& version)
{
    // If the program were 5.3, databases 5.2 and 5.3 would pass, while 5.4, 4.3 and a 5 without a
    // minor number would not. The test for a minor number must come before it is read.
    return version.major == ProgramMajor && version.minor && *version.minor <= ProgramMinor;
}

} // namespace

// The engine is held by reference, so it must outlive this object.
OpacStartup::OpacStartup(cSearchEngine& engine) : showSplash([](QDialog& splash) { splash.exec(); }), engine_(engine) {}

OpacStartup::~OpacStartup() = default;

bool OpacStartup::run(const QString& commandLine, const QString& workingFolder)
{
    try {
        OpenMainDatabase(commandLine, workingFolder, true, DirectConnection::Required);
        engine_.seNewSearch = true;
        engine_.seUseNewSearchButton = true;
        ReadGlobalRow();
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
    {
        // The braces destroy the splash before the version check can show its message.
        StartUp splash;
        showSplash(splash);
    }
    SchemaVersion version;
    try {
        ReadGlobalRow();
        version = readSchemaVersion(g().gDB);
    } catch (const db::DbError& e) {
        dialogs::msgBox(e.text(), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return false;
    }
    if (!acceptedVersion(version)) {
        dialogs::msgBox(QStringLiteral("The Version of the program and database differ.  The Database version must be upgraded "
                                       "using the Stackhold or OPAC must be upgraded"));
        g().gDB.close();
        return false;
    }
    LoadSettings();
    SaveSettings();
    window_ = std::make_unique<OPAC>(engine_);
    window_->show();
    window_->setWindowTitle(window_->windowTitle() + QStringLiteral(": ") + TrimNull(GlobalValue(QStringLiteral("CompanyName"))));
    return true;
}

} // namespace folivar::opac

#pragma once

#include "old_library.h"
#include "recording_progress.h"
#include "schema_shape.h"

#include "platform/clock/clock.h"
#include "platform/dialogs/scripted_responder.h"
#include "stackhold/startup/upgrade_chain.h"
#include "support/test_database.h"

namespace folivar::test {

// What an upgrade test works with: a database of an older library at the
// given version with its rows, a fixed clock (so the pauses of the upgrade
// take no time), scripted answers and the progress the blocks show. Server
// mode goes with PostgreSQL.
class UpgradeScene {
public:
    UpgradeScene(db::Engine engine, int major, int minor);
    ~UpgradeScene();
    UpgradeScene(const UpgradeScene&) = delete;
    UpgradeScene& operator=(const UpgradeScene&) = delete;

    const db::Database& db() const { return database.db(); }
    bool serverMode() const { return database.engine() == db::Engine::PostgreSQL; }
    startup::UpgradeResult upgrade() { return startup::runUpgradeChain(db(), serverMode(), &progress); }
    void stampVersion(int major, int minor) const;

    static const QDateTime startTime;
    FixedClock clock{startTime};
    dialogs::ScriptedResponder responder;
    RecordingProgress progress;
    TestDatabase database;
};

// The first version the chain takes: 1.2 in file mode, 1.4 in server mode.
inline int oldestMinor(db::Engine engine)
{
    return engine == db::Engine::SQLite ? 2 : 4;
}

// The schema of a new library in this engine.
SchemaShape freshSchemaShape(db::Engine engine);

} // namespace folivar::test

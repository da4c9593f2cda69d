#pragma once

#include "upgrade_progress.h"

#include "platform/db/database.h"
#include "shared/schema_version.h"

#include <QString>

#include <optional>

namespace folivar::startup {

// Why the upgrade chain cannot bring a database of this version to the
// program's version; empty when it can, or when the version is the program's
// own. The chain takes 1.2 to 2.0 in file mode and 1.4 to 2.0 in server mode.
QString upgradeRefusal(const SchemaVersion& version, bool serverMode);

struct UpgradeResult {
    SchemaVersion reached;  // the version the database holds after the chain
    bool complete = false;  // it is the program's version
    bool refused = false;   // the chain ran no block: it cannot take this version
    QString failure;        // the refusal, or the engine's words for the failure that stopped the chain
};

// Brings the database step by step to the program's version. Each block runs
// in one transaction and stamps its version when all its work succeeded; a
// failure undoes that block, stops the chain and leaves the database at the
// last version it fully reached. Blocks that show progress report to
// `progress` (none when null); notices and the messages of the steps go
// through the dialog layer. A version the chain cannot take is refused with
// no change.
UpgradeResult runUpgradeChain(const db::Database& db, bool serverMode, UpgradeProgress* progress);

// Tells the user how the upgrade ended: "Upgrade Complete.  Please restart
// Stackhold", the refusal, or where and why the chain stopped.
void showUpgradeOutcome(const UpgradeResult& result);

} // namespace folivar::startup

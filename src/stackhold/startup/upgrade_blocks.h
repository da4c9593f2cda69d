#pragma once

#include "upgrade_run.h"

namespace folivar::startup {

// The blocks of the upgrade chain, each taking the database from one schema
// version to the next; the chain runs each in its own transaction and stamps
// the new version after it.

// 1.2 to 1.3 and 1.3 to 1.4: file mode only.
void upgradeTo13(const UpgradeRun& run);
void upgradeTo14(const UpgradeRun& run);
// 1.4 to 1.5 and 1.5 to 1.6: both modes.
void upgradeTo15(const UpgradeRun& run);
void upgradeTo16(const UpgradeRun& run);
// 1.6 to 2.0 and 2.0 to 2.1 show their progress in UpgradeStatus.
void upgradeTo20(const UpgradeRun& run);
void upgradeTo21(const UpgradeRun& run);

} // namespace folivar::startup

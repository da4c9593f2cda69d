/*
 * Walks a database up a fixed table of version steps, one transaction per step. runUpgradeChain
 * reads the stored version, asks upgradeRefusal whether the table has a way in, then runs each row
 * whose start matches the version just reached; showUpgradeOutcome turns the result into a
 * message. The start-up code also calls upgradeRefusal by itself beforehand, so that it can refuse
 * before asking the user to agree.
 */
#include "upgrade_chain.h"

#include "upgrade_blocks.h"

#include "platform/db/sql.h"
#include "platform/dialogs/dialogs.h"

namespace folivar::startup {

namespace {

struct Block {
    int fromMajor, fromMinor;
    int toMajor, toMinor;
    bool fileModeOnly;
    void (*run)(const UpgradeRun&);
};

// In ascending order; each block's test follows the stamp of the one before.
constexpr Block blocks[] = {
    {1, 2, 1, 3, true, upgradeTo13},
    {1, 3, 1, 4, true, upgradeTo14},
    {1, 4, 1, 5, false, upgradeTo15},
    {1, 5, 1, 6, false, upgradeTo16},
    {1, 6, 2, 0, false, upgradeTo20},
    {2, 0, 2, 1, false, upgradeTo21},
};

bool startsAt(const Block& block, const SchemaVersion& version)
{
    return version.major == block.fromMajor && version.minor == block.fromMinor;
}

// What the blocks report to when the caller shows no progress.
class NoProgress final : public UpgradeProgress {
public:
    void beginBlock(const QString&) override {}
    void beginTask(const QString&, float) override {}
    void showStep(const QString&) override {}
    void showItemCounter(bool) override {}
    void showItem(float, const QString&) override {}
};

} // namespace

QString upgradeRefusal(const SchemaVersion& version, bool serverMode)
{
    if (version.isCurrent())
        return {};
    for (const Block& block : blocks) {
        if (!startsAt(block, version))
            continue;
        // Only the row where the database enters is tested: a server database at 1.3 is refused,
        // while one at 1.4 enters at a row for both modes and meets no file-only row after it.
        if (block.fileModeOnly && serverMode)
            return QStringLiteral("A server database must be at version 1.4 before it can be upgraded.");
        return {};
    }
    return QStringLiteral("This database (version %1) cannot be upgraded by this program.").arg(version.text());
}

UpgradeResult runUpgradeChain(const db::Database& db, bool serverMode, UpgradeProgress* progress)
{
    NoProgress noProgress;
    const UpgradeRun run{db, serverMode, progress ? *progress : noProgress};
    UpgradeResult result;
    try {
        result.reached = readSchemaVersion(db);
    } catch (const db::DbError& e) {
        result.failure = e.text();
        return result;
    }
    result.failure = upgradeRefusal(result.reached, serverMode);
    if (!result.failure.isEmpty()) {
        result.refused = true;
        return result;
    }
    // One pass is enough because the rows ascend: from 1.4 the first two rows are skipped, the
    // third sets reached to 1.5, which makes the fourth match, and so on up to 2.1.
    for (const Block& block : blocks) {
        if (!startsAt(block, result.reached))
            continue;
        try {
            db::Transaction transaction(db);
            block.run(run);
            // The stamp shares the block's transaction, so the schema work and its version number
            // are committed or undone together.
            db::execute(db, QStringLiteral("UPDATE GLOBAL SET dbmajor = ?, dbminor = ?"), {block.toMajor, block.toMinor});
            transaction.commit();
        } catch (const db::DbError& e) {
            result.failure = e.text();
            return result;
        }
        result.reached = {block.toMajor, block.toMinor};
    }
    result.complete = result.reached.isCurrent();
    return result;
}

void showUpgradeOutcome(const UpgradeResult& result)
{
    if (result.complete)
        dialogs::msgBox(QStringLiteral("Upgrade Complete.  Please restart Stackhold"));
    else if (result.refused)
        dialogs::msgBox(result.failure, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
    else
        dialogs::msgBox(QStringLiteral("The upgrade stopped at version %1.\n%2").arg(result.reached.text(), result.failure),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

} // namespace folivar::startup

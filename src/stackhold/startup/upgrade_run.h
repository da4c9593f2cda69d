#pragma once

#include "upgrade_progress.h"

#include "platform/db/database.h"

#include <QString>

#include <initializer_list>

namespace folivar::startup {

// What every upgrade block works with.
struct UpgradeRun {
    const db::Database& db;
    bool serverMode;
    UpgradeProgress& progress;
};

// A column an upgrade block adds: name, db::ColumnType code, width of text.
struct NewColumn {
    const char* name;
    int typeCode;
    int size = 0;
};

// Adds the columns in order through AddField.
void addFields(const db::Database& db, const QString& table, std::initializer_list<NewColumn> columns);

// A plain notice (OK only, no icon, the program's title); the upgrade waits
// until the user has closed it.
void notice(const QString& text);

// The engine's words for a table or column that exists already, with the
// critical icon; the upgrade then goes on.
void reportExisting(const QString& engineText);

// The tasks of a block that shows its progress in UpgradeStatus.
class BlockTasks {
public:
    // Shows the block's version line ("Upgrading to version 2.0").
    BlockTasks(UpgradeProgress& progress, int taskCount, const QString& versionLine);
    // Begins the next task: its label, the share of the tasks begun so far,
    // then a pause of up to one second.
    void begin(const QString& label);

private:
    UpgradeProgress& progress_;
    int taskCount_;
    int begun_ = 0;
};

} // namespace folivar::startup

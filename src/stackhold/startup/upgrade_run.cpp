/*
 * Small steps the upgrade blocks share: adding columns, telling the user in message boxes, and
 * counting off tasks for the progress display.
 */
#include "upgrade_run.h"

#include "schema_helpers.h"

#include "platform/dialogs/dialogs.h"
#include "shared/small_services.h"

namespace folivar::startup {

void addFields(const db::Database& db, const QString& table, std::initializer_list<NewColumn> columns)
{
    for (const NewColumn& c : columns)
        AddField(db, table, QString::fromLatin1(c.name), c.typeCode, c.size);
}

void notice(const QString& text)
{
    dialogs::msgBox(text);
}

void reportExisting(const QString& engineText)
{
    dialogs::msgBox(engineText, dialogs::Buttons::Ok, dialogs::Icon::Critical);
}

BlockTasks::BlockTasks(UpgradeProgress& progress, int taskCount, const QString& versionLine)
    : progress_(progress), taskCount_(taskCount)
{
    progress_.beginBlock(versionLine);
}

void BlockTasks::begin(const QString& label)
{
    // Counted before the share is worked out, so the first of four tasks shows 25 and the last
    // shows 100 as it begins; the task count must not be zero.
    ++begun_;
    progress_.beginTask(label, float(begun_) / float(taskCount_) * 100.0f);
    WaitSeconds(1);
}

} // namespace folivar::startup

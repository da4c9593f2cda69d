#pragma once

#include <QString>

namespace folivar::startup {

// What the later upgrade blocks show while they work; the window
// UpgradeStatus implements it. The first blocks announce their steps in
// message boxes instead.
class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;

    // A block begins: the window shows itself with this version line
    // ("Upgrading to version 2.0"); the item counter is hidden.
    virtual void beginBlock(const QString& versionLine) = 0;
    // A task begins: its label, and the share of the block's tasks begun so
    // far, from 0 to 100.
    virtual void beginTask(const QString& label, float tasksShare) = 0;
    // A step inside a task shows its own label in place of the task's.
    virtual void showStep(const QString& label) = 0;
    virtual void showItemCounter(bool visible) = 0;
    // Progress over the items of a step: the share done, from 0 to 100, and
    // the counter text (" 3/ 57").
    virtual void showItem(float share, const QString& counter) = 0;
};

} // namespace folivar::startup

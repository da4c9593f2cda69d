#pragma once

#include "stackhold/startup/upgrade_progress.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace folivar::test {

// Keeps what the upgrade blocks show, in order.
class RecordingProgress final : public startup::UpgradeProgress {
public:
    struct Shown {
        enum class Kind { Block, Task, Step, Counter, Item } kind;
        QString text;       // version line, label, or counter text
        float share = 0;    // tasks or items done, 0 to 100
        bool visible = false;
    };

    void beginBlock(const QString& versionLine) override { shown.push_back({Shown::Kind::Block, versionLine}); }
    void beginTask(const QString& label, float share) override { shown.push_back({Shown::Kind::Task, label, share}); }
    void showStep(const QString& label) override { shown.push_back({Shown::Kind::Step, label}); }
    void showItemCounter(bool visible) override { shown.push_back({Shown::Kind::Counter, {}, 0, visible}); }
    void showItem(float share, const QString& counter) override { shown.push_back({Shown::Kind::Item, counter, share}); }

    // The texts of one kind, in order.
    QStringList texts(Shown::Kind kind) const
    {
        QStringList result;
        for (const Shown& s : shown)
            if (s.kind == kind)
                result << s.text;
        return result;
    }

    std::vector<Shown> shown;
};

} // namespace folivar::test

#pragma once

#include "upgrade_progress.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace folivar::startup {

// The window "Upgrade Status" in which the later upgrade blocks show their
// version line (Label3), the current task (Text1), the share of tasks begun
// (ProgressBar1) and the progress over the items of a step (ProgressBar2 and
// the counter Text2). It has no behaviour of its own; it appears with the
// first block that reports to it and repaints after every change.
class UpgradeStatus final : public QWidget, public UpgradeProgress {
    Q_OBJECT
public:
    explicit UpgradeStatus(QWidget* parent = nullptr);

    void beginBlock(const QString& versionLine) override;
    void beginTask(const QString& label, float tasksShare) override;
    void showStep(const QString& label) override;
    void showItemCounter(bool visible) override;
    void showItem(float share, const QString& counter) override;

private:
    QLabel* versionLine_;
    QLineEdit* task_;
    QProgressBar* tasks_;
    QProgressBar* items_;
    QLineEdit* counter_;
};

} // namespace folivar::startup

#pragma once

#include "stackhold/authorities/duplicate_merger.h"
#include "stackhold/shell/child_window.h"

#include <array>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace folivar::authorities {

// The window "Merge Duplicate ARNs": the master and the secondary panel,
// each with its number, type name, heading and Find, and Exit, Merge and
// Find (duplicates) below. Its work is done by DuplicateMerger.
class ToolDupARNs : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit ToolDupARNs(QWidget* parent = nullptr);

    DuplicateMerger& merger() { return merger_; }

private:
    struct SidePanel {
        QLineEdit* number = nullptr;
        QLineEdit* typeName = nullptr;
        QPlainTextEdit* heading = nullptr;
    };
    QWidget* makeSidePanel(DuplicateMerger::Side side, const QString& label, const QString& tooltip,
                           const QString& findCaption);
    void run(const std::function<void()>& command);
    void pull();
    void push();

    DuplicateMerger merger_;
    std::array<SidePanel, 2> panels_;
    QLineEdit* pairType_ = nullptr;
};

} // namespace folivar::authorities

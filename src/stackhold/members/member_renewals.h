#pragma once

#include "stackhold/shell/grid_window.h"

class QAction;
class QPushButton;

namespace folivar {
class CodeComboBox;
}

namespace folivar::members {

// "Member Renewals": the members whose fee has fallen due (or who have no
// due date yet), renewed one at a time by the renewal service. The list is
// the members due on or before today, or under one member type; "Select All"
// lists those due strictly before today.
class MemberRenewals : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MemberRenewals(QWidget* parent = nullptr);

    // Renews the member of the current row, then re-reads the list.
    void renewCurrent();
    void selectAll();
    void selectMemberType(const QString& memberType);

private:
    void readMemberTypes();
    void readStatuses();
    void showCurrentStatus();
    void storeStatus();

    QAction* selectAll_ = nullptr;
    QMenu* byType_ = nullptr;
    CodeComboBox* status_ = nullptr;
};

} // namespace folivar::members

#pragma once

#include "shared/editable_grid_model.h"
#include "shared/grid/grid_layout.h"

#include <QDialog>

class QTableView;

namespace folivar::members {

// "Member Borrowing Details": one member's loans, returned and open, newest
// first, for reading only. As wide as the screen and 0.8 of its height; "E&xit"
// is its only way out. Shows the main toolbar's Preview and Print.
class MemberDetails : public QDialog {
    Q_OBJECT
public:
    explicit MemberDetails(QWidget* parent = nullptr);

    // Reads the member's loans into the list; false when they cannot be read.
    bool showLoans(const QString& memberNo);

    EditableGridModel& loans() { return *loans_; }
    QTableView* grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    EditableGridModel* loans_ = nullptr;
    QTableView* grid_ = nullptr;
    GridLayout layout_;
};

} // namespace folivar::members

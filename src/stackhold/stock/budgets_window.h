#pragma once

#include "stackhold/shell/grid_window.h"

namespace folivar {
class DateBox;
}

namespace folivar::stock {

// "Maintain Budgets": the budgets per publication type and location for the
// previous and the current period, with the spend "&Calc" works out from the
// two period starts below the grid, and the two budget reports.
class MaintBudgets : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MaintBudgets(QWidget* parent = nullptr);

private:
    void calculate();

    DateBox* previous_;
    DateBox* current_;
};

} // namespace folivar::stock

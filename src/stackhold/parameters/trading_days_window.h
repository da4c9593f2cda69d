#pragma once

#include "stackhold/shell/grid_window.h"

class QDataWidgetMapper;
class QLabel;
class QLineEdit;

namespace folivar {
class DateBox;
}

namespace folivar::parameters {

// "Maintain System Dates": the holidays in the grid; below it the working
// week and the system dates of the one WORKINGDAYS row, stored when the
// window closes, and the range panel that adds or deletes one holiday per
// day.
class MaintTradingDays : public shell::GridWindow {
    Q_OBJECT
public:
    explicit MaintTradingDays(QWidget* parent = nullptr);

    void addRange();
    void deleteRange();
    // Stores the working days and dates; false (after the engine's text)
    // when they cannot be stored.
    bool storeWorkingDays();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The two range dates; false after the message of the one that is empty.
    bool rangeDates(QDate& first, QDate& last) const;

    EditableGridModel* days_ = nullptr;
    QDataWidgetMapper* mapper_ = nullptr;
    QLabel* label_ = nullptr;
    QList<QWidget*> dayFields_;
    DateBox* first_ = nullptr;
    DateBox* last_ = nullptr;
    QLineEdit* description_ = nullptr;
    bool daysLoaded_ = false;
};

} // namespace folivar::parameters

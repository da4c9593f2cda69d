#pragma once

#include "shared/grid/grid_layout.h"

#include <QWidget>

class QLineEdit;

namespace folivar {
class DateBox;
}

namespace folivar::loanhall {

// "History of Issues": every loan of the member the desk handed over
// (gSelectedMember), newest first, and the member's loan report since the
// picker's day. The window keeps the member and rows it was opened with; its
// member box changes the report's member only.
class IssuesAndReturnsHistory : public QWidget {
    Q_OBJECT
public:
    explicit IssuesAndReturnsHistory(QWidget* parent = nullptr);

protected:
    // The grid's columns share the window's width as shown.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showReport();

    GridLayout layout_;
    QLineEdit* memberNumber_ = nullptr;
    DateBox* since_ = nullptr;
};

} // namespace folivar::loanhall

#pragma once

#include "shared/grid/grid_layout.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace folivar {
class EditableGridModel;
}

namespace folivar::loanhall {

// "Fines": the unpaid fines of the member the desk handed over
// (gSelectedMember), marked paid in full, in part or not at all, and closed
// under a receipt (desk/fine_receipt.h). The window keeps the member it was
// opened with; "Print" shows the member's statement, or the last receipt's.
class IssuesAndReturnsFines : public QWidget {
    Q_OBJECT
public:
    explicit IssuesAndReturnsFines(QWidget* parent = nullptr);

protected:
    // The grid's columns share the window's width as shown.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the fines again (FineLeft follows what is marked paid) and
    // shows their totals.
    void readFinesAgain();
    void showTotals();
    // Pay All (0), Switch (1), Clear All (2).
    void markFines(int index);
    void switchRow(int row);
    // Marks one fine paid (or not, with Null) and stores it at once.
    void markRow(int row, const QVariant& paid);
    void takeReceipt();
    void printStatement();

    QString memberNo_;
    EditableGridModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    GridLayout layout_;
    QLineEdit* fineDue_ = nullptr;
    QLineEdit* finePaid_ = nullptr;
    QLineEdit* receiptNumber_ = nullptr;
    bool marking_ = false;  // the window itself is storing marked rows
};

} // namespace folivar::loanhall

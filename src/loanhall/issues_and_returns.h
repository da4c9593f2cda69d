#pragma once

#include "shared/grid/grid_layout.h"

#include <QWidget>

#include <functional>

class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTextEdit;

namespace folivar::loanhall {

// "Issues and Returns", the circulation desk: the member half (member box and
// details, photograph), the item half (StockFrame), the member's loans, the
// button row and the status strip. Closing it closes the database and ends
// the program.
class IssuesandReturns : public QWidget {
    Q_OBJECT
public:
    explicit IssuesandReturns(QWidget* parent = nullptr);

    // Called when the window unloads, after the database is closed.
    std::function<void()> endProgram;

    QLineEdit* memberNumber() const { return memberNumber_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildMemberBand();
    QWidget* buildButtonRow();
    QWidget* buildStatusStrip();
    void fitPhotoBox();
    void showClock();

    QLineEdit* memberNumber_ = nullptr;
    QFrame* stockFrame_ = nullptr;
    QLabel* photo_ = nullptr;
    QTableView* grid_ = nullptr;
    GridLayout loansLayout_;
    QStatusBar* statusBar2_ = nullptr;
    QList<QLabel*> panels_;
};

} // namespace folivar::loanhall

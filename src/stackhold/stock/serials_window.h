#pragma once

#include "stock_window_services.h"

#include "serial_checkin.h"

#include "stackhold/shell/grid_window.h"

#include <memory>

class QDataWidgetMapper;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace folivar::fastcat {
class RecordDialogs;
}

namespace folivar::stock {

// The subscription of a serial title and its issues: the boxes edit the
// title's SERIALS row, the grid its copies (the latest issue first), and
// Recvd and Skip check the issue due in.
class Serials : public shell::GridWindow {
    Q_OBJECT
public:
    explicit Serials(StockWindowServices services, QWidget* parent = nullptr);
    ~Serials() override;

    bool loadSerialBRN(const QString& brn);
    void resolveKeyBox();
    bool findSerialBRN();
    void checkIn(CheckIn kind);
    void next();
    void openStock();
    // Stores the pending edits of the subscription and of the current issue.
    // False when a box refused its text: the caller stops.
    bool storePending();

    void activated() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool hook(GridAction action, int row);
    // Stores the pending edits of the subscription; false when a box refused
    // its text.
    bool storeSubscription();
    void showGrid(bool shown);
    void enableIssueButtons(bool enabled);

    StockWindowServices services_;
    EditableGridModel* serial_ = nullptr;
    QDataWidgetMapper* mapper_ = nullptr;
    QLineEdit* keyBox_ = nullptr;
    QPlainTextEdit* titleBox_ = nullptr;
    QList<QPushButton*> issueButtons_;
    QString previousKey_;
    QString loadedBrn_;
    bool activating_ = false;
};

} // namespace folivar::stock

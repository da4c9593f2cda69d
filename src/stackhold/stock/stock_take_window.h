#pragma once

#include "platform/handheld/handheld_link.h"

#include <QDir>
#include <QWidget>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace folivar {
class DateBox;
}

namespace folivar::stock {

// "Stock Take": stamps copies seen on the shelves, one scanned at a time,
// from the working folder's "StockTake.TXT", or from the handheld's table as
// the handheld link synchronises; a window of its own beside the main window.
// The link is enabled while the window is open.
class StockTake : public QWidget {
    Q_OBJECT
public:
    StockTake(std::unique_ptr<handheld::HandheldLink> link, const QString& workingFolder = QDir::currentPath(),
              QWidget* parent = nullptr);
    ~StockTake() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void takeItem();
    // A stock-take date that is no date: said, and today's date in the box.
    QDate refuseDate();
    void runFile();
    void handheldStatus(int code, int result);
    void showLine(int line, const QString& text);
    QString tablePath() const;

    std::unique_ptr<handheld::HandheldLink> link_;
    QString folder_;
    DateBox* date_;
    QLineEdit* barCode_;
    QLineEdit* lastBarCode_;
    QPlainTextEdit* isbd_;
    QCheckBox* debug_;
    QGroupBox* frame_;
    QLineEdit* text1_;
    QLineEdit* text2_;
};

// The handheld link a real Stackhold uses: the folder exchange over
// "data\handheld" below the working folder, with the settle time of the
// settings store.
std::unique_ptr<handheld::HandheldLink> siteHandheld(const QString& workingFolder);

} // namespace folivar::stock

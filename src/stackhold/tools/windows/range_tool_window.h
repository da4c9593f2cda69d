#pragma once

#include "stackhold/tools/staged_import.h"

#include <QDialog>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace folivar::tools {

// The frame the BRN range tools share: "Starting BRN" (Text1, 00000000) and
// "Ending BRN" (Text2, 99999999), Ok (Command1) and Cancel (Command2, the
// default and the cancel button, so Enter and Esc press it), the hidden
// Text3 and the hidden staging buttons Command3-Command7. One run at a time;
// closing the window during a run stops the run after the record in hand and
// closes the window when it has ended. The window keeps to the middle of the
// screen whenever its size changes.
class RangeToolWindow : public QDialog {
    Q_OBJECT
public:
    explicit RangeToolWindow(const QString& caption, QWidget* parent = nullptr);

    bool isRunning() const { return busy_; }

protected:
    // One run of the tool, started by Ok.
    virtual void runOnce() = 0;
    // Cancel pressed during a run.
    virtual void cancelRun() = 0;

    // Runs one command as a run of the window: Ok does nothing meanwhile and
    // closing the window waits for its end.
    void runGuarded(const std::function<void()>& command);
    // The hidden staging button Command<number> (3 to 7).
    QPushButton* stagingButton(int number) const;
    // The staged import's progress in Text1 and Text2.
    StagedHooks stagedHooks();

    // Ends the run under way after the record in hand.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QBoxLayout* lower_;  // where a tool adds its own controls

private:
    void onOk();

    bool busy_ = false;
    bool stopRequested_ = false;
    bool closeAfterRun_ = false;
};

} // namespace folivar::tools

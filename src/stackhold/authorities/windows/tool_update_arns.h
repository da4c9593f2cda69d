#pragma once

#include "stackhold/authorities/authority_renumbering.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace folivar::authorities {

// The window "Update ARNs": "Starting ARN" and "Ending ARN", the progress
// box, "&O&k" to run and "&Cancel" (default and cancel button) to stop a run
// or close the window. Its work is done by RenumberRun; the window stays
// usable during a run, between authorities.
class ToolUpdateARNs : public QDialog {
    Q_OBJECT
public:
    explicit ToolUpdateARNs(QWidget* parent = nullptr);

    RenumberRun& renumbering() { return run_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onOk();
    void push();

    RenumberRun run_;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLineEdit* progress_ = nullptr;
    bool inRun_ = false;
    bool closeAfterRun_ = false;
};

} // namespace folivar::authorities

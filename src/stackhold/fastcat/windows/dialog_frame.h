#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace folivar::fastcat {

// What the four record dialogs share: modal, fixed size, no close box, the
// steps as labelled boxes from the top, "&OK" (Command1(0), the default
// button) and "&Cancel" (Command1(1)) at the bottom. OK always closes the
// dialog after confirmed() ran; any other close (Cancel, Esc) runs
// cancelled().
class RecordDialogFrame : public QDialog {
public:
    void reject() override;

protected:
    RecordDialogFrame(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent);

    QLabel* addLabel(const QString& name, const QString& text);
    QLineEdit* addBox(const QString& name, int maxLength);
    // Adds the two buttons below the steps; call once, after the steps.
    void addButtons();
    QPushButton* okButton() const { return ok_; }

    virtual void confirmed() = 0;
    virtual void cancelled() = 0;

    QVBoxLayout* steps_;

private:
    QPushButton* ok_ = nullptr;
};

} // namespace folivar::fastcat

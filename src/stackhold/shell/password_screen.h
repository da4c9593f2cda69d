#pragma once

#include <QDialog>

#include <optional>

namespace folivar::shell {

// "Change Password": a new password typed twice. gNewPassword receives the
// confirmed password, or "failed" when the dialog is cancelled.
class PassWordScreen : public QDialog {
    Q_OBJECT
public:
    explicit PassWordScreen(QWidget* parent = nullptr);

    // The confirmed password when the two entries agree (letter case aside).
    static std::optional<QString> confirmedPassword(const QString& first, const QString& second);

    // Esc and the close box count as Cancel.
    void reject() override;

private:
    void buttonClicked(int index);
};

} // namespace folivar::shell

#pragma once

#include <QDialog>

namespace folivar::shell {

// "User Settings": the workstation's settings, shown and saved.
class UserSettings : public QDialog {
    Q_OBJECT
public:
    explicit UserSettings(QWidget* parent = nullptr);

private:
    void save();
};

} // namespace folivar::shell

#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace folivar {

// The splash window: the system's name, the edition (Professional in server
// mode, Standard in file mode), the version and the library's name. A click
// on "Ok", on the bare background or on the close box closes it; clicks on
// its texts and pictures do not.
class StartUp : public QDialog {
    Q_OBJECT
public:
    explicit StartUp(QWidget* parent = nullptr);

    // "Version 2.1.12", the version as the main window's status bar shows it.
    static QString versionLabel();
    static QString editionLabel(bool serverMode);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace folivar

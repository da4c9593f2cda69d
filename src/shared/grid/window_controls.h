#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace folivar {

// A text box known by its control name; a locked one only shows.
QLineEdit* namedBox(QWidget* parent, const QString& name, bool locked = false);

// A button known by its control name that Enter in another control never presses.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});

// The hourglass pointer while it lives.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace folivar

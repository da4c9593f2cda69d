#pragma once

#include <QString>

class QPushButton;

namespace folivar::shell {
class GridWindow;
}

namespace folivar::parameters {

// Adds a button of the window's own to the panel at the bottom of a grid
// window, after the buttons already there.
QPushButton* addPanelButton(shell::GridWindow& window, const QString& caption, const QString& objectName);

} // namespace folivar::parameters

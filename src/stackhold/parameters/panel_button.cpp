/*
 * Creates a button as a child of the window's panel, so that Qt deletes it together with the
 * panel.
 */
#include "panel_button.h"

#include "stackhold/shell/grid_window.h"

#include <QLayout>
#include <QPushButton>

namespace folivar::parameters {

QPushButton* addPanelButton(shell::GridWindow& window, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, window.buttonPanel());
    button->setObjectName(objectName);
    button->setMinimumWidth(100);
    // The panel must have its layout by now; the button goes in behind the widgets already there.
    window.buttonPanel()->layout()->addWidget(button);
    return button;
}

} // namespace folivar::parameters

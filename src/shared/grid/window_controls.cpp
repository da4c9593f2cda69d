/*
 * Builds named child controls owned by their parent, and ties a wait cursor to an object's
 * lifetime.
 */
#include "window_controls.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace folivar {

QLineEdit* namedBox(QWidget* parent, const QString& name, bool locked)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(locked);
    return line;
}

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

Hourglass::Hourglass()
{
    // Qt stacks override cursors, so a nested object takes back only its own and the outer one
    // stays.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace folivar

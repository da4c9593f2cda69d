#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace folivar::shell {

// Working windows are created by their system names. Each subsystem registers
// its windows when the program starts; the menu opens them through here.
enum class WindowKind {
    Child,     // a window inside the main window
    Separate,  // a window of its own beside it
};

using WindowFactory = std::function<QWidget*()>;

void registerWindow(const QString& systemName, WindowKind kind, WindowFactory factory);
WindowKind windowKind(const QString& systemName);
// A new window of that name; nullptr when none is registered.
QWidget* createWindow(const QString& systemName);
// Forgets every registration (tests).
void clearRegistry();

} // namespace folivar::shell

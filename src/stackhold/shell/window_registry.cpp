/*
 * Maps window names to a kind and a factory in one table shared by the whole program. Registration
 * must come before the lookup; each createWindow() call runs the factory again.
 */
#include "window_registry.h"

#include <QHash>

namespace folivar::shell {

namespace {
struct Registration {
    WindowKind kind;
    WindowFactory factory;
};
QHash<QString, Registration>& registry()
{
    static QHash<QString, Registration> windows;
    return windows;
}
} // namespace

void registerWindow(const QString& systemName, WindowKind kind, WindowFactory factory)
{
    // Registering a name a second time replaces the earlier entry.
    registry().insert(systemName, {kind, std::move(factory)});
}

WindowKind windowKind(const QString& systemName)
{
    // An unknown name counts as Child.
    return registry().value(systemName, {WindowKind::Child, {}}).kind;
}

QWidget* createWindow(const QString& systemName)
{
    const auto it = registry().constFind(systemName);
    if (it == registry().constEnd())
        return nullptr;
    QWidget* window = it->factory();
    // A factory may return null; otherwise the registered name replaces any object name it set.
    if (window)
        window->setObjectName(systemName);
    return window;
}

void clearRegistry()
{
    registry().clear();
}

} // namespace folivar::shell

/*
 * Passes status texts and colours to the one installed display and lets pending window events run.
 */
#include "status_label.h"

#include <QCoreApplication>

namespace folivar {

namespace {
// Not owned here: clear it with setStatusDisplay(nullptr) before the display is destroyed, or
// later calls reach a dead object.
StatusDisplay* current = nullptr;
}

void SetStatus(const QString& text, int colour)
{
    if (current)
        current->showStatus(text, colour);
}

void ShowBusy(const QString& text)
{
    SetStatus(text, StatusRed);
}

void ShowReady()
{
    SetStatus(QStringLiteral("Ready"), StatusGreen);
}

QString StatusText()
{
    return current ? current->statusText() : QString();
}

int StatusColour()
{
    return current ? current->statusColour() : 0;
}

void YieldToWindows()
{
    QCoreApplication::processEvents();
}

void RepaintWindows()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setStatusDisplay(StatusDisplay* display)
{
    current = display;
}

} // namespace folivar

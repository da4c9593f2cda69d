#pragma once

#include <QString>

namespace folivar {

// The program-wide busy indicator: Stackhold's status label. Working code
// writes red texts naming its work and green "Ready" when done; the main
// window shows them. Colour values as the system gives them: 255 is red,
// 65280 green.
constexpr int StatusRed = 255;
constexpr int StatusGreen = 65280;

class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    virtual void showStatus(const QString& text, int colour) = 0;
    virtual QString statusText() const = 0;
    virtual int statusColour() const = 0;
};

// Writes the status label (does nothing while no display is installed).
void SetStatus(const QString& text, int colour);
void ShowBusy(const QString& text);  // red text
void ShowReady();                    // green "Ready"
QString StatusText();
int StatusColour();

// Lets the window system process pending events once, so that a status
// change repaints.
void YieldToWindows();

// Lets the windows repaint once without taking clicks or keys, which wait
// until the work is done: for long runs that show their progress but must
// not let the user start a second run meanwhile.
void RepaintWindows();

void setStatusDisplay(StatusDisplay* display);

} // namespace folivar

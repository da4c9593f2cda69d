#pragma once

#include <QDate>
#include <QDateTime>

namespace folivar {

// Where the programs get the time from. Tests put in a FixedClock, so that
// "today" is fixed and waits take no time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Pauses the program for the given time (the window system is not served).
    virtual void sleep(int milliseconds) = 0;

    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    void sleep(int milliseconds) override;
};

// A clock that stands still until moved; sleep() moves it instead of waiting.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const QDateTime& now) : now_(now) {}
    QDateTime now() const override { return now_; }
    void sleep(int milliseconds) override { now_ = now_.addMSecs(milliseconds); }
    void set(const QDateTime& now) { now_ = now; }
    void advance(int seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
};

// The program's clock (the system clock unless one was installed).
Clock& clock();
// Installs a clock for tests; nullptr puts the system clock back.
void setClock(Clock* clock);

} // namespace folivar

/*
 * Gives the program one replaceable clock: clock() prefers the installed one, which setClock does
 * not own and which must therefore outlive its use.
 */
#include "clock.h"

#include <QThread>

namespace folivar {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

void SystemClock::sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

namespace {
Clock* installed = nullptr;
}

Clock& clock()
{
    static SystemClock system;
    return installed ? *installed : system;
}

void setClock(Clock* clock)
{
    installed = clock;
}

} // namespace folivar

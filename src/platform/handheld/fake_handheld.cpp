/*
 * Plays a device by queuing status signals on the event loop. playSynchronisation signals the
 * start, after which the receive, send and end calls made in reply queue the steps that follow;
 * outside such a run they are only noted.
 */
#include "fake_handheld.h"

#include <QTimer>

namespace folivar::handheld {

void FakeHandheld::signalLater(const Step& step)
{
    QTimer::singleShot(0, this, [this, step] {
        // A step with operation 0 leaves lastOperation_ alone. Another operation is recorded even
        // while disabled, when only the signal is held back.
        if (step.operation != 0)
            lastOperation_ = step.operation;
        if (enabled_)
            emit status(step.code, step.result);
    });
}

void FakeHandheld::play(const QList<Step>& steps)
{
    for (const Step& step : steps)
        signalLater(step);
}

void FakeHandheld::playSynchronisation(int receiveResult, int sendResult)
{
    receiveResult_ = receiveResult;
    sendResult_ = sendResult;
    answerCalls_ = true;
    signalLater({SyncBegun});
}

void FakeHandheld::setEnabled(bool enabled)
{
    enabled_ = enabled;
    calls_.append(enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

void FakeHandheld::receiveTable(const QString& path)
{
    calls_.append(QStringLiteral("receive ") + path);
    if (!answerCalls_)
        return;
    signalLater({OperationEnded, receiveResult_, ReceiveTable});
}

void FakeHandheld::sendTable(const QString& path)
{
    calls_.append(QStringLiteral("send ") + path);
    if (!answerCalls_)
        return;
    // The run ends here: later calls are noted but not answered until playSynchronisation is
    // called again.
    answerCalls_ = false;
    signalLater({OperationEnded, sendResult_, SendTable});
    signalLater({SyncComplete});
}

void FakeHandheld::endWithoutSending()
{
    calls_.append(QStringLiteral("end without sending"));
    if (!answerCalls_)
        return;
    answerCalls_ = false;
    signalLater({SyncComplete});
}

} // namespace folivar::handheld

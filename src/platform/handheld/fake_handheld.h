#pragma once

#include "handheld_link.h"

#include <QList>
#include <QStringList>

namespace folivar::handheld {

// A handheld for tests: plays the status signals it is given, in order,
// through the event loop, and notes every call made on it.
class FakeHandheld : public HandheldLink {
    Q_OBJECT
public:
    struct Step {
        int code = 0;
        int result = Succeeded;
        int operation = 0;  // what lastOperation() gives from this step on
    };

    using HandheldLink::HandheldLink;

    // Queues the steps; each is signalled in a later turn of the event loop.
    void play(const QList<Step>& steps);
    // A whole synchronisation: begun, received (with that result), sent and
    // complete, each step played when the window's call asks for it.
    void playSynchronisation(int receiveResult = Succeeded, int sendResult = Succeeded);

    void setCreatorId(const QString& id) override { calls_.append(QStringLiteral("creator ") + id); }
    void setEnabled(bool enabled) override;
    QString statusText() const override { return QStringLiteral("Synchronising QTK7"); }
    int lastOperation() const override { return lastOperation_; }
    void receiveTable(const QString& path) override;
    void sendTable(const QString& path) override;
    void endWithoutSending() override;

    bool enabled() const { return enabled_; }
    const QStringList& calls() const { return calls_; }

private:
    void signalLater(const Step& step);

    bool enabled_ = false;
    int lastOperation_ = 0;
    int receiveResult_ = Succeeded;
    int sendResult_ = Succeeded;
    bool answerCalls_ = false;
    QStringList calls_;
};

} // namespace folivar::handheld

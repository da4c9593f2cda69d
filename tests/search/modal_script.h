#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace folivar::test {

// Drives modal windows from a script: each step waits until the window with
// its object name is the active modal window in a showing not acted on yet
// (a window hidden and shown again is a new showing), then acts on it. Steps
// left over when the code under test returns can be read from pending().
class ModalScript final : public QObject {
public:
    using Action = std::function<void(QDialog&)>;

    ModalScript()
    {
        qApp->installEventFilter(this);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    ~ModalScript() override { qApp->removeEventFilter(this); }

    ModalScript& on(const QString& window, Action action)
    {
        steps_.push_back({window, std::move(action)});
        return *this;
    }

    int pending() const { return int(steps_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            watched->setProperty(kShowing, watched->property(kShowing).toInt() + 1);
        return false;
    }

private:
    static constexpr const char* kShowing = "modalScriptShowing";

    struct Step {
        QString window;
        Action action;
    };

    void poll()
    {
        auto* active = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (steps_.empty() || !active || !active->isVisible() || active->objectName() != steps_.front().window)
            return;
        const int showing = active->property(kShowing).toInt();
        if (active == acted_ && showing == actedShowing_)
            return;  // this showing has had its step
        Step step = std::move(steps_.front());
        steps_.pop_front();
        acted_ = active;
        actedShowing_ = showing;
        step.action(*active);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QDialog> acted_;
    int actedShowing_ = 0;
};

} // namespace folivar::test

#include "focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace folivar::dialogs {

// The control that had the keys and its parents, up to its window; lives on
// the window until the window is active again.
class FocusReturn::Holders final : public QObject {
public:
    explicit Holders(QWidget* focus) : QObject(focus->window())
    {
        // A box asked after another one left keys to give back takes over.
        for (QObject* sibling : parent()->children())
            if (auto* older = dynamic_cast<Holders*>(sibling); older && older != this)
                older->deleteLater();
        for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
            chain_.append(w);
    }

    void giveBack() const
    {
        for (const QPointer<QWidget>& w : chain_) {
            if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    // Once more as the window becomes active, when the control the window
    // last gave the keys to has gone by then (a cell's editor closes once
    // its value is handed over); one the caller chose since keeps them.
    void giveBackOnActivation()
    {
        auto* window = static_cast<QWidget*>(parent());
        if (window->isActiveWindow()) {
            deleteLater();
            return;
        }
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::WindowActivate) {
            const QWidget* last = static_cast<QWidget*>(watched)->focusWidget();
            if (!last || !last->isVisible())
                giveBack();
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> chain_;
};

FocusReturn::FocusReturn()
{
    if (QWidget* focus = QApplication::focusWidget())
        holders_ = new Holders(focus);
}

FocusReturn::~FocusReturn()
{
    if (!holders_)
        return;
    holders_->giveBack();
    holders_->giveBackOnActivation();
}

} // namespace folivar::dialogs

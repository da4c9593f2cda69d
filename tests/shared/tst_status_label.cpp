#include "shared/status_label.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>

using namespace folivar;

namespace {

// A button that counts how often it was painted.
class CountingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QPushButton::paintEvent(event);
    }
};

// Runs turn until the button has been painted again; false when it never is.
bool paintedAgainBy(CountingButton& button, void (*turn)())
{
    const int before = button.paints;
    button.setText(button.text() + QStringLiteral("."));
    QDeadlineTimer deadline(5000);
    while (button.paints == before && !deadline.hasExpired()) {
        turn();
        QThread::msleep(1);
    }
    return button.paints > before;
}

} // namespace

TEST(BusyTurns, BothTurnsRepaintAProgressText)
{
    CountingButton button(QStringLiteral("Loading"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    EXPECT_TRUE(paintedAgainBy(button, RepaintWindows));
    EXPECT_TRUE(paintedAgainBy(button, YieldToWindows));
}
